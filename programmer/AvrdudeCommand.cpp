#include "programmer/AvrdudeCommand.h"

#include <QRegularExpression>

namespace ui {

namespace {

const QRegularExpression &IdPattern() {
    // avrdude's programmer and part ids: letters, digits and a few joiners, never a leading
    // dash or a wildcard (which would ask for its developer listings).
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.+-]*$"));
    return id;
}

bool Has(const QString &output, const QString &text) {
    return output.contains(text, Qt::CaseInsensitive);
}

QString UpperHexBytes(const QString &hex) {
    QStringList bytes;
    for (int i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(hex.mid(i, 2).toUpper());
    return bytes.join(QLatin1Char(' '));
}

// The part avrdude said it found, and the signature it read (the last reading counts).
void ReadSignature(const QString &output, AvrdudeOutcome &outcome) {
    static const QRegularExpression line(
        QStringLiteral("device signature = 0x([0-9a-fA-F]{6})(?: \\(probably ([^)\\s]+)\\))?"));
    QRegularExpressionMatch last;
    for (auto it = line.globalMatch(output); it.hasNext();)
        last = it.next();
    if (last.hasMatch()) {
        outcome.signature = UpperHexBytes(last.captured(1));
        outcome.foundPart = last.captured(2);
    }
}

QString AfterPartialWrite(const AvrdudeRunEnd &end) {
    return end.wrote ? QStringLiteral("EEPROM dzwonka może być zapisany tylko częściowo: "
                                      "zaprogramuj go jeszcze raz.\n")
                     : QString();
}

bool IsSerialPort(const QString &port) {
    return port.startsWith(QLatin1String("/dev/"));
}

QString ProgrammerNotFound(const AvrdudeSettings &settings) {
    QString text = QStringLiteral("Nie znaleziono programatora %1 na porcie %2.\n"
                                  "Podłącz go i sprawdź w oknie Układ → „Programator...” wybrany "
                                  "programator i port (dla portu szeregowego także prędkość).")
                       .arg(settings.Programmer,
                            settings.Port.isEmpty() ? QStringLiteral("domyślnym") : settings.Port);
    // A USB device the user may not open is not even found by some programmers' code: it
    // cannot read the device's name to match it.
    if (!IsSerialPort(settings.Port))
        text += QStringLiteral("\nJeśli jest podłączony, sprawdź uprawnienia do niego (grupa "
                               "plugdev i reguła udev, opisane w README).");
    return text;
}

} // namespace

QString CheckAvrdudeSettings(const AvrdudeSettings &settings) {
    if (settings.Program.trimmed().isEmpty())
        return QStringLiteral("Nie podano programu avrdude.");
    if (!IdPattern().match(settings.Programmer).hasMatch())
        return QStringLiteral("„%1” nie jest nazwą programatora avrdude.").arg(settings.Programmer);
    if (!IdPattern().match(settings.Part).hasMatch())
        return QStringLiteral("„%1” nie jest nazwą układu avrdude.").arg(settings.Part);
    if (settings.Port.contains(QLatin1Char('\n')))
        return QStringLiteral("Nazwa portu zawiera znak nowego wiersza.");
    static const QRegularExpression baud(QStringLiteral("^[0-9]{1,9}$"));
    if (!settings.Baud.isEmpty() && !baud.match(settings.Baud).hasMatch())
        return QStringLiteral("Prędkość „%1” nie jest liczbą bodów.").arg(settings.Baud);
    // A period in microseconds, or a frequency with its unit, as avrdude takes it.
    static const QRegularExpression clock(
        QStringLiteral("^[0-9]{1,6}(\\.[0-9]{1,6})?(us|Hz|kHz|MHz)?$"));
    if (!settings.BitClock.isEmpty() && !clock.match(settings.BitClock).hasMatch())
        return QStringLiteral("Zegar ISP „%1” nie jest okresem w mikrosekundach ani "
                              "częstotliwością (np. 8 albo 125kHz).")
            .arg(settings.BitClock);
    return QString();
}

QStringList AvrdudeArguments(const AvrdudeSettings &settings, const QStringList &operations) {
    QStringList arguments{QStringLiteral("-c"), settings.Programmer, QStringLiteral("-p"),
                          settings.Part};
    if (!settings.Port.isEmpty())
        arguments << QStringLiteral("-P") << settings.Port;
    if (!settings.Baud.isEmpty())
        arguments << QStringLiteral("-b") << settings.Baud;
    if (!settings.BitClock.isEmpty())
        arguments << QStringLiteral("-B") << settings.BitClock;
    for (const QString &operation : operations)
        arguments << QStringLiteral("-U") << operation;
    return arguments;
}

// The format is always named: avrdude then reads the file name up to the last colon, so a
// colon inside the name stays part of it.
QString EepromWrite(const QString &file) {
    return QStringLiteral("eeprom:w:") + file + QStringLiteral(":r");
}

QString EepromRead(const QString &file) {
    return QStringLiteral("eeprom:r:") + file + QStringLiteral(":r");
}

QString FlashWrite(const QString &file) {
    return QStringLiteral("flash:w:") + file + QStringLiteral(":i");
}

QString LowFuseRead(const QString &file) {
    return QStringLiteral("lfuse:r:") + file + QStringLiteral(":h");
}

QString LowFuseProblem(const QString &read, const AvrdudeSettings &settings) {
    bool ok = false;
    const int fuse = read.trimmed().toInt(&ok, 0);
    if (ok && fuse >= 0 && fuse <= 0xFF && (fuse & LowFuseClockMask) == LowFuseClock)
        return QString();
    const QString hex = QStringLiteral("0x%1");
    const int fixed = ok ? (fuse & ~LowFuseClockMask & 0xFF) | LowFuseClock : 0x64;
    return QStringLiteral("Bezpiecznik lfuse układu to %1, a firmware dzwonka potrzebuje "
                          "wewnętrznego zegara 8 MHz (bity CKSEL 0100) i wyłączonego wyjścia "
                          "zegara CKOUT, które zajęłoby nóżkę przycisku. Podział zegara (CKDIV8) "
                          "nie ma znaczenia: firmware ustawia go samo.\n"
                          "Nic nie zapisano. Ustaw bezpiecznik poleceniem:\n%2")
        .arg(ok ? hex.arg(fuse, 2, 16, QLatin1Char('0')) : QStringLiteral("nieznany"))
        .arg(QStringLiteral("avrdude ") +
             AvrdudeArguments(settings,
                              {QStringLiteral("lfuse:w:") +
                               hex.arg(fixed, 2, 16, QLatin1Char('0')) + QStringLiteral(":m")})
                 .join(QLatin1Char(' ')));
}

AvrdudeOutcome ClassifyAvrdudeRun(const AvrdudeRunEnd &end, const AvrdudeSettings &settings) {
    AvrdudeOutcome outcome;
    outcome.output = end.output;
    const QString &out = end.output;
    ReadSignature(out, outcome);
    const auto fail = [&outcome](AvrdudeFailure failure, const QString &message) {
        outcome.failure = failure;
        outcome.message = message;
        return outcome;
    };

    if (end.exit == AvrdudeRunEnd::FailedToStart)
        return fail(AvrdudeFailure::NotInstalled,
                    QStringLiteral("Nie można uruchomić programu %1.\n"
                                   "Zainstaluj avrdude (pakiet avrdude) albo podaj ścieżkę do "
                                   "niego w oknie Układ → „Programator...”.")
                        .arg(settings.Program));
    if (end.exit == AvrdudeRunEnd::Stopped) {
        if (end.reading)
            return fail(AvrdudeFailure::Stopped, QStringLiteral("Przerwano odczyt dzwonka."));
        return fail(AvrdudeFailure::Stopped,
                    QStringLiteral("Przerwano programowanie dzwonka.\n") + AfterPartialWrite(end));
    }

    // Its own errors, not its OS errors: a serial adapter without modem lines makes it report
    // one at every open and close of a run that went well.
    static const QRegularExpression errorLine(QStringLiteral("^avrdude error:"),
                                              QRegularExpression::MultilineOption);
    const bool reportedError = errorLine.match(out).hasMatch();
    const bool started = Has(out, QStringLiteral("Writing | ")) ||
                         Has(out, QStringLiteral("Reading | ")) || end.wrote;
    const bool silent = Has(out, QStringLiteral("not in sync")) ||
                        Has(out, QStringLiteral("programmer is not responding")) ||
                        Has(out, QStringLiteral("cannot get into sync"));

    if (end.exit == AvrdudeRunEnd::Stalled) {
        // Nothing began: the programmer never answered.
        if (!started)
            return fail(AvrdudeFailure::ProgrammerNotFound, ProgrammerNotFound(settings));
        return fail(AvrdudeFailure::ProgrammerStopped,
                    QStringLiteral("Programator przestał odpowiadać: przez %1 s nie było "
                                   "postępu, więc avrdude został zatrzymany.\n")
                            .arg(end.stallSeconds) +
                        AfterPartialWrite(end) +
                        QStringLiteral("Sprawdź połączenie z programatorem i spróbuj ponownie."));
    }
    if (end.exit == AvrdudeRunEnd::Normal && end.exitCode == 0 && !reportedError)
        return outcome;

    const QString port = settings.Port.isEmpty() ? settings.Programmer : settings.Port;
    if (Has(out, QStringLiteral("Permission denied")) ||
        Has(out, QStringLiteral("Access denied")) ||
        Has(out, QStringLiteral("insufficient permissions")) ||
        Has(out, QStringLiteral("LIBUSB_ERROR_ACCESS"))) {
        if (IsSerialPort(settings.Port))
            return fail(AvrdudeFailure::PermissionDenied,
                        QStringLiteral("Brak uprawnień do portu %1.\n"
                                       "Dodaj swoje konto do grupy dialout (sudo usermod -aG "
                                       "dialout $USER), wyloguj się i zaloguj ponownie.")
                            .arg(settings.Port));
        return fail(AvrdudeFailure::PermissionDenied,
                    QStringLiteral("Brak uprawnień do urządzenia USB programatora %1.\n"
                                   "Dodaj regułę udev, która daje je grupie plugdev (opisaną w "
                                   "README), i swoje konto do tej grupy (sudo usermod -aG "
                                   "plugdev $USER); potem podłącz programator na nowo, wyloguj "
                                   "się i zaloguj ponownie.")
                        .arg(settings.Programmer));
    }
    if ((Has(out, QStringLiteral("cannot open port")) &&
         (Has(out, QStringLiteral("No such file or directory")) ||
          Has(out, QStringLiteral("No such device")) ||
          Has(out, QStringLiteral("Is a directory")) ||
          Has(out, QStringLiteral("Not a directory")))) ||
        // linuxspi's words for a port it cannot read as its device pair.
        Has(out, QStringLiteral("please use the format /dev/spidev")))
        return fail(AvrdudeFailure::PortMissing,
                    QStringLiteral("Nie ma portu %1.\n"
                                   "Podłącz programator i wybierz jego port w oknie Układ → "
                                   "„Programator...”.")
                        .arg(port));
    if (Has(out, QStringLiteral("cannot find programmer id")))
        return fail(AvrdudeFailure::ProgrammerNotFound,
                    QStringLiteral("avrdude nie zna programatora %1.\n"
                                   "Wybierz programator z listy w oknie Układ → "
                                   "„Programator...”.")
                        .arg(settings.Programmer));
    static const QRegularExpression expected(
        QStringLiteral("expected signature for (.+) is ([0-9A-Fa-f]{2} [0-9A-Fa-f]{2} "
                       "[0-9A-Fa-f]{2})"));
    const QRegularExpressionMatch wanted = expected.match(out);
    if (Has(out, QStringLiteral("Invalid device signature")) ||
        Has(out, QStringLiteral("initialization failed")) ||
        Has(out, QStringLiteral("target does not answer")) ||
        Has(out, QStringLiteral("error: no device")) || Has(out, QStringLiteral("program enable")))
        return fail(AvrdudeFailure::NoAnswer,
                    QStringLiteral("Dzwonek nie odpowiada programatorowi.\n"
                                   "Sprawdź kabel ISP i jego ułożenie na złączu, zasilanie "
                                   "dzwonka i zegar ISP: dla układu 1 MHz -B 8 albo wolniej."));
    if (wanted.hasMatch()) {
        const QString found = outcome.foundPart.isEmpty()
                                  ? QStringLiteral("nieznany układ")
                                  : QStringLiteral("układ %1").arg(outcome.foundPart);
        return fail(AvrdudeFailure::WrongSignature,
                    QStringLiteral("Programator znalazł inny układ: %1 (sygnatura %2), a wybrano "
                                   "%3 (%4, sygnatura %5).\n"
                                   "Sprawdź, czy programator jest dołączony do dzwonka, albo "
                                   "wybierz właściwy układ w oknie Układ → „Programator...”.")
                        .arg(found, outcome.signature, settings.Part, wanted.captured(1),
                             wanted.captured(2).toUpper()));
    }
    static const QRegularExpression first(
        QStringLiteral("device (0x[0-9a-fA-F]+) != input (0x[0-9a-fA-F]+) at addr "
                       "(0x[0-9a-fA-F]+)"));
    const QRegularExpressionMatch where = first.match(out);
    if (Has(out, QStringLiteral("verification mismatch")) ||
        Has(out, QStringLiteral("verification error"))) {
        const QString detail =
            where.hasMatch() ? QStringLiteral(" (pod adresem %1 jest %2 zamiast %3)")
                                   .arg(where.captured(3), where.captured(1), where.captured(2))
                             : QString();
        return fail(AvrdudeFailure::VerificationMismatch,
                    QStringLiteral("Bład weryfikacji!\n"
                                   "Dzwonek oddał co innego, niż zapisano%1. Zaprogramuj go "
                                   "jeszcze raz; gdy błąd wraca, sprawdź zasilanie i kabel.")
                        .arg(detail));
    }
    if (Has(out, QStringLiteral("protocol expects")) && !silent)
        return fail(AvrdudeFailure::Failed,
                    QStringLiteral("Programator nie przyjął danych, choć avrdude pisze, że je "
                                   "zapisał.\n") +
                        AfterPartialWrite(end) +
                        QStringLiteral("Sprawdź, czy wybrany programator (-c) to ten, który jest "
                                       "podłączony."));
    if (silent || Has(out, QStringLiteral("protocol expects"))) {
        if (started)
            return fail(
                AvrdudeFailure::ProgrammerStopped,
                QStringLiteral("Programator przestał odpowiadać w trakcie pracy.\n") +
                    AfterPartialWrite(end) +
                    QStringLiteral("Sprawdź połączenie z programatorem i spróbuj ponownie."));
        return fail(AvrdudeFailure::ProgrammerNotFound, ProgrammerNotFound(settings));
    }
    if (Has(out, QStringLiteral("cannot find USB device")) ||
        Has(out, QStringLiteral("did not find any USB device")) ||
        Has(out, QStringLiteral("cannot open ftdi device")) ||
        Has(out, QStringLiteral("unable to open programmer")))
        return fail(AvrdudeFailure::ProgrammerNotFound, ProgrammerNotFound(settings));
    if (end.exit == AvrdudeRunEnd::Crashed)
        return fail(AvrdudeFailure::Failed,
                    QStringLiteral("avrdude zakończył się nieoczekiwanie.\n") +
                        AfterPartialWrite(end));
    return fail(AvrdudeFailure::Failed,
                QStringLiteral("avrdude zgłosił błąd (kod wyjścia %1).\n").arg(end.exitCode) +
                    AfterPartialWrite(end) + QStringLiteral("Co się stało, mówią szczegóły."));
}

} // namespace ui
