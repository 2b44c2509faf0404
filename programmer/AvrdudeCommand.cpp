// SPDX-License-Identifier: GPL-3.0-or-later
#include "programmer/AvrdudeCommand.h"

#include "programmer/AvrdudeCatalog.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

namespace programmer {

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    // The tr() this macro declares looks texts up under the context "AvrdudeCommand". The
    // QT_TRANSLATE_NOOP marks in CheckAvrdudeSettings must name the same context, or their phrases
    // stay untranslated.
    Q_DECLARE_TR_FUNCTIONS(AvrdudeCommand)
};

} // namespace

namespace {

// Compiled on the first call and shared by the programmer and part checks. The first character
// class needs one character, so an empty id fails, as do "?" and "-c", while "t2313" passes.
const QRegularExpression &IdPattern() {
    // avrdude's programmer and part ids: letters, digits and a few joiners, never a leading
    // dash or a wildcard (which would ask for its developer listings).
    static const QRegularExpression id(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_.+-]*$"));
    return id;
}

// Searches the whole output, not line by line, and ignores case, so two calls joined with && may
// be satisfied by words on different lines.
bool Has(const QString &output, const QString &text) {
    return output.contains(text, Qt::CaseInsensitive);
}

// Turns "1e910a" into "1E 91 0A", the form in which a signature is shown to the user.
QString UpperHexBytes(const QString &hex) {
    QStringList bytes;
    // The bound i + 1 < size keeps each step on a full pair; a lone last digit would be dropped.
    // ReadSignature passes exactly six digits.
    for (int i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(hex.mid(i, 2).toUpper());
    return bytes.join(QLatin1Char(' '));
}

// The part avrdude said it found, and the signature it read (the last reading counts).
void ReadSignature(const QString &output, AvrdudeOutcome &outcome) {
    // Group 1 is the six hex digits. The "(probably ...)" part is optional, so group 2 comes back
    // empty when avrdude names no part.
    static const QRegularExpression line(
        QStringLiteral("device signature = 0x([0-9a-fA-F]{6})(?: \\(probably ([^)\\s]+)\\))?"));
    QRegularExpressionMatch last;
    for (auto it = line.globalMatch(output); it.hasNext();)
        last = it.next();
    // Without a signature line both fields keep their empty defaults, and ClassifyRun then speaks
    // of an unknown part.
    if (last.hasMatch()) {
        outcome.signature = UpperHexBytes(last.captured(1));
        outcome.foundPart = last.captured(2);
    }
}

// A run that writes the program memory erases the whole chip first: once the erase began, a
// run that fails has left the bell without its program, or with part of it.
bool ProgramErased(const AvrdudeRunEnd &end) {
    // The prefix is the one FlashWrite builds; change both together. A run with only EEPROM or
    // fuse operations never counts as having erased the program.
    const bool flash =
        std::any_of(end.operations.begin(), end.operations.end(), [](const QString &operation) {
            return operation.startsWith(QLatin1String("flash:w:"));
        });
    // Either sign is enough: a write had begun, or avrdude announced the erase and ended before
    // its first write.
    return flash && (end.wrote || end.output.contains(QLatin1String("erasing chip")));
}

// ClassifyAvrdudeRun searches messages for this exact text to avoid saying it twice, and chops its
// last character, so the text must keep its closing line break.
QString FirmwareLost() {
    return Texts::tr("Program dzwonka został wymazany albo zapisany tylko częściowo: dzwonek nie "
                     "zadzwoni, dopóki nie uruchomisz jeszcze raz „Zaprogramuj firmware "
                     "dzwonka...”.\n");
}

// Gives one of three texts: the firmware is lost, the EEPROM may be partly written, or nothing
// when no write had begun. The two warnings end with a line break, so callers can append their
// advice directly.
QString AfterPartialWrite(const AvrdudeRunEnd &end) {
    if (ProgramErased(end))
        return FirmwareLost();
    return end.wrote ? Texts::tr("EEPROM dzwonka może być zapisany tylko częściowo: "
                                 "zaprogramuj go jeszcze raz.\n")
                     : QString();
}

bool IsSerialPort(const QString &port) {
    return port.startsWith(QLatin1String("/dev/"));
}

// A programmer on a serial line: its port is a device, or the programmer is one whose usual
// port is a serial device, whatever port it was given.
bool IsSerialProgrammer(const AvrdudeSettings &settings) {
    // The port's path decides first. With "usb" or an empty port the answer comes from the
    // programmer's usual port in SuggestedProgrammer, so the advice still names the right group.
    return IsSerialPort(settings.Port) ||
           SuggestedProgrammer(settings.Programmer).Port.startsWith(QLatin1String("/dev/tty"));
}

// What gives a user the USB device of a programmer, in words: no README goes with a package.
QString UdevRule() {
    // A fragment, not a sentence: it starts in lower case and ends without a full stop, because
    // both callers set it after "potrzebna jest" and go on with a comma.
    return Texts::tr(
        "reguła udev w pliku /etc/udev/rules.d/60-zelvaro-programmers.rules, na przykład dla "
        "USBasp:\n"
        "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"16c0\", ATTR{idProduct}==\"05dc\", MODE=\"0660\", "
        "GROUP=\"plugdev\"\n(identyfikatory innego programatora pokazuje lsusb), potem sudo "
        "udevadm control --reload-rules");
}

QString ProgrammerNotFound(const AvrdudeSettings &settings) {
    // Both values go into one arg() call, which fills the places in a single pass, so a "%1"
    // inside a port name is not taken for a placeholder.
    QString text = Texts::tr("Nie znaleziono programatora %1 na porcie %2.\n"
                             "Podłącz go i sprawdź w oknie Układ → „Programator...” wybrany "
                             "programator i port (dla portu szeregowego także prędkość).")
                       .arg(settings.Programmer,
                            settings.Port.isEmpty() ? Texts::tr("domyślnym") : settings.Port);
    // A USB device the user may not open is not even found by some programmers' code: it
    // cannot read the device's name to match it. A serial port is the dialout group's.
    if (IsSerialProgrammer(settings))
        text += Texts::tr("\nJeśli jest podłączony, sprawdź uprawnienia do portu "
                          "szeregowego: konto musi należeć do grupy dialout (sudo usermod "
                          "-aG dialout $USER, potem wyloguj się i zaloguj ponownie).");
    else
        text += Texts::tr("\nJeśli jest podłączony, sprawdź uprawnienia do niego: potrzebna "
                          "jest ") +
                UdevRule() +
                Texts::tr(", a konto musi należeć do grupy plugdev (sudo usermod -aG "
                          "plugdev $USER, potem wyloguj się i zaloguj ponownie).");
    return text;
}

// What each operation would have said had avrdude carried it out, as the phrase that tells the
// user what was not seen; empty when every one said it.
QString UnconfirmedOperation(const QStringList &operations, const QString &output) {
    // Stops at the first operation that lacks its confirmation, so the message names one memory
    // even when several are unconfirmed.
    for (const QString &operation : operations) {
        // For "eeprom:w:/tmp/a:b:r" the first two sections are "eeprom" and "w". Nothing after the
        // second colon is read, so colons in the file name do no harm.
        const QString memory = operation.section(QLatin1Char(':'), 0, 0);
        const QString mode = operation.section(QLatin1Char(':'), 1, 1);
        // Looks for a line such as "avrdude: 128 bytes of eeprom written". The memory's name is
        // part of the pattern, so a flash line cannot confirm an EEPROM write.
        const auto said = [&](const char *done) {
            const QRegularExpression line(
                QStringLiteral("^avrdude: [0-9]+ bytes? of %1 %2$")
                    .arg(QRegularExpression::escape(memory), QLatin1String(done)),
                QRegularExpression::MultilineOption);
            return line.match(output).hasMatch();
        };
        // A write needs both lines: "written" alone says only that the data was sent, "verified"
        // that it was read back and compared.
        if (mode == QLatin1String("w") && !(said("written") && said("verified")))
            return Texts::tr("że zapisał i zweryfikował pamięć %1").arg(memory);
        if (mode == QLatin1String("v") && !said("verified"))
            return Texts::tr("że zweryfikował pamięć %1").arg(memory);
        // A read is confirmed by avrdude's announcement that it saves its output file, not by a
        // byte count.
        if (mode == QLatin1String("r") &&
            !Has(output, QStringLiteral("avrdude: writing output file ")))
            return Texts::tr("że odczytał pamięć %1").arg(memory);
    }
    // Also reached with no operations at all, so a run that was asked for nothing passes on its
    // status and error lines alone.
    return QString();
}

} // namespace

// Returns the first problem found. Lengths are checked before the rest, so the later messages that
// quote the program, an id or the port repeat a text of bounded size.
QString CheckAvrdudeSettings(const AvrdudeSettings &settings) {
    // Longer than any path or id can be; avrdude itself aborts on a port of a few thousand.
    const struct {
        // Refers to the caller's setting instead of copying it, so the table must not outlive
        // settings.
        const QString &value;
        qsizetype most;
        // Holds the untranslated source text; QT_TRANSLATE_NOOP only marks it for the translators,
        // and Texts::tr looks it up when a message is built.
        const char *what;
    } bounds[] = {
        {settings.Program, MaxProgramLength,
         QT_TRANSLATE_NOOP("AvrdudeCommand", "Nazwa programu avrdude")},
        {settings.Programmer, MaxIdLength,
         QT_TRANSLATE_NOOP("AvrdudeCommand", "Nazwa programatora")},
        {settings.Part, MaxIdLength, QT_TRANSLATE_NOOP("AvrdudeCommand", "Nazwa układu")},
        {settings.Port, MaxPortLength, QT_TRANSLATE_NOOP("AvrdudeCommand", "Nazwa portu")},
    };
    // The limit itself is allowed: an id of 64 characters passes, one of 65 is refused. Sizes are
    // counted in QChar units, not bytes.
    for (const auto &bound : bounds)
        if (bound.value.size() > bound.most)
            return Texts::tr("%1 jest za długa: ma %2 znaków, a może mieć najwyżej %3.")
                .arg(Texts::tr(bound.what))
                .arg(bound.value.size())
                .arg(bound.most);
    // Trimmed only for the test, so a name made of blanks is refused; the setting itself stays as
    // it was given.
    if (settings.Program.trimmed().isEmpty())
        return Texts::tr("Nie podano programu avrdude.");
    if (!IdPattern().match(settings.Programmer).hasMatch())
        return Texts::tr("„%1” nie jest nazwą programatora avrdude.").arg(settings.Programmer);
    if (!IdPattern().match(settings.Part).hasMatch())
        return Texts::tr("„%1” nie jest nazwą układu avrdude.").arg(settings.Part);
    // A line break is a control character too, so the loop below would also refuse it. Testing it
    // here gives the port a message that says exactly what is wrong.
    if (settings.Port.contains(QLatin1Char('\n')))
        return Texts::tr("Nazwa portu zawiera znak nowego wiersza.");
    // Bytes of the settings file that are not text, or a control character: no device has
    // such a name, and dropping them would name another.
    for (const QString *value : {&settings.Program, &settings.Port})
        for (const QChar c : *value)
            if (c == QChar::ReplacementCharacter || c.category() == QChar::Other_Control)
                return Texts::tr("%1 „%2” zawiera znak, który nie jest tekstem: wpisz ją "
                                 "jeszcze raz.")
                    .arg(value == &settings.Port ? Texts::tr("Nazwa portu")
                                                 : Texts::tr("Nazwa programu avrdude"),
                         *value);
    // Nine digits at most, so the largest rate is 999999999, which still fits a 32-bit int.
    static const QRegularExpression baud(QStringLiteral("^[0-9]{1,9}$"));
    // Empty is valid here and for the clock below: AvrdudeArguments then leaves the option out.
    if (!settings.Baud.isEmpty() && !baud.match(settings.Baud).hasMatch())
        return Texts::tr("Prędkość „%1” nie jest liczbą bodów.").arg(settings.Baud);
    // A period in microseconds, or a frequency with its unit, as avrdude takes it.
    static const QRegularExpression clock(
        QStringLiteral("^[0-9]{1,6}(\\.[0-9]{1,6})?(us|Hz|kHz|MHz)?$"));
    // "8", "0.5us" and "125kHz" pass. "8 us" fails for the space and "125khz" for the case of its
    // unit.
    if (!settings.BitClock.isEmpty() && !clock.match(settings.BitClock).hasMatch())
        return Texts::tr("Zegar ISP „%1” nie jest okresem w mikrosekundach ani "
                         "częstotliwością (np. 8 albo 125kHz).")
            .arg(settings.BitClock);
    return QString();
}

// Each option and each value is a list element of its own, so a blank in a port needs no quoting.
// The program's name is not in the list. Programmer usbasp, part t2313 and clock 8 give -c usbasp
// -p t2313 -B 8, followed by the operations.
QStringList AvrdudeArguments(const AvrdudeSettings &settings, const QStringList &operations) {
    QStringList arguments{QStringLiteral("-c"), settings.Programmer, QStringLiteral("-p"),
                          settings.Part};
    if (!settings.Port.isEmpty())
        arguments << QStringLiteral("-P") << settings.Port;
    if (!settings.Baud.isEmpty())
        arguments << QStringLiteral("-b") << settings.Baud;
    if (!settings.BitClock.isEmpty())
        arguments << QStringLiteral("-B") << settings.BitClock;
    // avrdude carries out its -U options in the order given, so the order of the caller's list is
    // kept.
    for (const QString &operation : operations)
        arguments << QStringLiteral("-U") << operation;
    return arguments;
}

// The format is always named: avrdude then reads the file name up to the last colon, so a
// colon inside the name stays part of it.
QString EepromWrite(const QString &file) {
    // The closing "r" stands for raw binary: "/tmp/a:b.bin" becomes "eeprom:w:/tmp/a:b.bin:r".
    return QStringLiteral("eeprom:w:") + file + QStringLiteral(":r");
}

QString EepromRead(const QString &file) {
    return QStringLiteral("eeprom:r:") + file + QStringLiteral(":r");
}

QString FlashWrite(const QString &file) {
    return QStringLiteral("flash:w:") + file + QStringLiteral(":i");
}

QString LowFuseRead(const QString &file) {
    // The "h" format writes the value as hexadecimal text with a 0x prefix, which LowFuseProblem
    // parses.
    return QStringLiteral("lfuse:r:") + file + QStringLiteral(":h");
}

// Only judges the text and words the answer; it runs nothing. The caller must read the fuse first
// and hold back the firmware while the result is not empty.
QString LowFuseProblem(const QString &read, const AvrdudeSettings &settings) {
    bool ok = false;
    // Base 0 lets the prefix choose the number base, so "0x64" is read as hexadecimal; trimming
    // drops the file's line end. Empty or unreadable text leaves ok false and counts as a problem.
    const int fuse = read.trimmed().toInt(&ok, 0);
    // The mask 0x4F keeps CKOUT and the four CKSEL bits. 0x64 and 0xE4 both give 0x44 and pass;
    // 0x62 gives 0x42 and 0x24 gives 0x04, so both are refused.
    if (ok && fuse >= 0 && fuse <= 0xFF && (fuse & LowFuseClockMask) == LowFuseClock)
        return QString();
    const QString hex = QStringLiteral("0x%1");
    // Keeps the bits outside the mask and sets those inside it. For 0x62 that is 0x20 | 0x44 =
    // 0x64, for 0xFF it is 0xB0 | 0x44 = 0xF4. With no readable value there is nothing to keep,
    // and 0x64 is proposed.
    const int fixed = ok ? (fuse & ~LowFuseClockMask & 0xFF) | LowFuseClock : 0x64;
    return Texts::tr("Bezpiecznik lfuse układu to %1, a firmware dzwonka potrzebuje "
                     "wewnętrznego zegara 8 MHz (bity CKSEL 0100) i wyłączonego wyjścia "
                     "zegara CKOUT, które zajęłoby nóżkę przycisku. Podział zegara (CKDIV8) "
                     "nie ma znaczenia: firmware ustawia go samo.\n"
                     "Nic nie zapisano. Ustaw bezpiecznik poleceniem:\n%2")
        .arg(ok ? hex.arg(fuse, 2, 16, QLatin1Char('0')) : Texts::tr("nieznany"))
        .arg(QStringLiteral("avrdude ") +
             AvrdudeArguments(settings,
                              {QStringLiteral("lfuse:w:") +
                               hex.arg(fixed, 2, 16, QLatin1Char('0')) + QStringLiteral(":m")})
                 .join(QLatin1Char(' ')));
}

namespace {

// The first matching test wins, so their order is part of the result: how the process ended, then
// success, then avrdude's words from the specific to the general. Moving a general test up would
// hide the more useful message.
AvrdudeOutcome ClassifyRun(const AvrdudeRunEnd &end, const AvrdudeSettings &settings) {
    AvrdudeOutcome outcome;
    outcome.output = end.output;
    const QString &out = end.output;
    // Read before any test, so the signature and the found part reach the caller with every
    // outcome, success included.
    ReadSignature(out, outcome);
    // Fills in the shared outcome and returns a copy, so the output and signature set above stay
    // in each failure.
    const auto fail = [&outcome](AvrdudeFailure failure, const QString &message) {
        outcome.failure = failure;
        outcome.message = message;
        return outcome;
    };

    if (end.exit == AvrdudeRunEnd::FailedToStart)
        return fail(AvrdudeFailure::NotInstalled,
                    Texts::tr("Nie można uruchomić programu %1.\n"
                              "Zainstaluj avrdude (pakiet avrdude) albo podaj ścieżkę do "
                              "niego w oknie Układ → „Programator...”.")
                        .arg(settings.Program));
    if (end.exit == AvrdudeRunEnd::Stopped) {
        // A read-back changes nothing on the bell, so its message carries no warning about a
        // partial write.
        if (end.reading)
            return fail(AvrdudeFailure::Stopped, Texts::tr("Przerwano odczyt dzwonka."));
        return fail(AvrdudeFailure::Stopped,
                    Texts::tr("Przerwano programowanie dzwonka.\n") + AfterPartialWrite(end));
    }

    // Its own errors, not its OS errors: a serial adapter without modem lines makes it report
    // one at every open and close of a run that went well.
    static const QRegularExpression errorLine(QStringLiteral("^avrdude error:"),
                                              QRegularExpression::MultilineOption);
    // The pattern is anchored to the start of a line and matches "avrdude error:" but not "avrdude
    // OS error:".
    const bool reportedError = errorLine.match(out).hasMatch();
    // avrdude's progress bars, or a write already noted by the runner, show that the programmer
    // had answered. This separates one that went quiet midway from one that was never there.
    const bool started = Has(out, QStringLiteral("Writing | ")) ||
                         Has(out, QStringLiteral("Reading | ")) || end.wrote;
    const bool silent = Has(out, QStringLiteral("not in sync")) ||
                        Has(out, QStringLiteral("programmer is not responding")) ||
                        Has(out, QStringLiteral("cannot get into sync"));

    if (end.exit == AvrdudeRunEnd::Stalled) {
        // Nothing began: the programmer never answered.
        if (!started && !ProgramErased(end))
            return fail(AvrdudeFailure::ProgrammerNotFound, ProgrammerNotFound(settings));
        // An erase also leads here, even without a progress bar, so that AfterPartialWrite can
        // tell the user that the program is gone.
        return fail(AvrdudeFailure::ProgrammerStopped,
                    Texts::tr("Programator przestał odpowiadać: przez %1 s nie było "
                              "postępu, więc avrdude został zatrzymany.\n")
                            .arg(end.stallSeconds) +
                        AfterPartialWrite(end) +
                        Texts::tr("Sprawdź połączenie z programatorem i spróbuj ponownie."));
    }
    // The only way to success: a normal end, status 0, no error line of avrdude's own, and then a
    // confirmation for each operation.
    if (end.exit == AvrdudeRunEnd::Normal && end.exitCode == 0 && !reportedError) {
        const QString unconfirmed = UnconfirmedOperation(end.operations, out);
        if (unconfirmed.isEmpty())
            return outcome;
        return fail(AvrdudeFailure::NotLikeAvrdude,
                    Texts::tr("Program %1 zakończył pracę bez błędu, ale nie napisał, %2, "
                              "jak pisze to avrdude: nie wiadomo, co zrobił z dzwonkiem.\n")
                            .arg(settings.Program, unconfirmed) +
                        AfterPartialWrite(end) +
                        Texts::tr("Podaj program avrdude w oknie Układ → „Programator...”."));
    }

    // Names something in the missing port message even when no port is set: the programmer's id
    // takes its place.
    const QString port = settings.Port.isEmpty() ? settings.Programmer : settings.Port;
    // Tested before the port and programmer checks, because a refused open can also bring general
    // words such as "unable to open programmer", which would send the user looking for a cable.
    if (Has(out, QStringLiteral("Permission denied")) ||
        Has(out, QStringLiteral("Access denied")) ||
        Has(out, QStringLiteral("insufficient permissions")) ||
        Has(out, QStringLiteral("LIBUSB_ERROR_ACCESS"))) {
        // The port's path alone chooses between the dialout advice and the udev rule.
        if (IsSerialPort(settings.Port))
            return fail(AvrdudeFailure::PermissionDenied,
                        Texts::tr("Brak uprawnień do portu %1.\n"
                                  "Dodaj swoje konto do grupy dialout (sudo usermod -aG "
                                  "dialout $USER), wyloguj się i zaloguj ponownie.")
                            .arg(settings.Port));
        return fail(AvrdudeFailure::PermissionDenied,
                    Texts::tr("Brak uprawnień do urządzenia USB programatora %1.\n"
                              "Potrzebna jest ")
                            .arg(settings.Programmer) +
                        UdevRule() +
                        Texts::tr(", i konto w grupie plugdev (sudo usermod -aG plugdev "
                                  "$USER); potem podłącz programator na nowo, wyloguj się "
                                  "i zaloguj ponownie."));
    }
    // "cannot open port" is not enough by itself, since a port can fail to open for other reasons;
    // one of the listed causes must appear too.
    if ((Has(out, QStringLiteral("cannot open port")) &&
         (Has(out, QStringLiteral("No such file or directory")) ||
          Has(out, QStringLiteral("No such device")) ||
          Has(out, QStringLiteral("Is a directory")) ||
          Has(out, QStringLiteral("Not a directory")))) ||
        // linuxspi's words for a port it cannot read as its device pair.
        Has(out, QStringLiteral("please use the format /dev/spidev")))
        return fail(AvrdudeFailure::PortMissing,
                    Texts::tr("Nie ma portu %1.\n"
                              "Podłącz programator i wybierz jego port w oknie Układ → "
                              "„Programator...”.")
                        .arg(port));
    if (Has(out, QStringLiteral("cannot find programmer id")))
        return fail(AvrdudeFailure::ProgrammerNotFound,
                    Texts::tr("avrdude nie zna programatora %1.\n"
                              "Wybierz programator z listy w oknie Układ → "
                              "„Programator...”.")
                        .arg(settings.Programmer));
    // Group 1 is avrdude's description of the chosen part, group 2 its three signature bytes, such
    // as "1E 91 0A".
    static const QRegularExpression expected(
        QStringLiteral("expected signature for (.+) is ([0-9A-Fa-f]{2} [0-9A-Fa-f]{2} "
                       "[0-9A-Fa-f]{2})"));
    const QRegularExpressionMatch wanted = expected.match(out);
    // Comes before the wrong part test although the match is already made: output that holds both
    // an invalid signature and the expected one is reported as a chip that does not answer.
    if (Has(out, QStringLiteral("Invalid device signature")) ||
        Has(out, QStringLiteral("initialization failed")) ||
        Has(out, QStringLiteral("target does not answer")) ||
        Has(out, QStringLiteral("error: no device")) || Has(out, QStringLiteral("program enable")))
        return fail(AvrdudeFailure::NoAnswer,
                    Texts::tr("Dzwonek nie odpowiada programatorowi.\n"
                              "Sprawdź kabel ISP i jego ułożenie na złączu, zasilanie "
                              "dzwonka i zegar ISP: dla układu 1 MHz -B 8 albo wolniej."));
    if (wanted.hasMatch()) {
        const QString found = outcome.foundPart.isEmpty()
                                  ? Texts::tr("nieznany układ")
                                  : Texts::tr("układ %1").arg(outcome.foundPart);
        // The expected bytes are put in upper case to look like outcome.signature, so the user can
        // compare the two at a glance.
        return fail(AvrdudeFailure::WrongSignature,
                    Texts::tr("Programator znalazł inny układ: %1 (sygnatura %2), a wybrano "
                              "%3 (%4, sygnatura %5).\n"
                              "Sprawdź, czy programator jest dołączony do dzwonka, albo "
                              "wybierz właściwy układ w oknie Układ → „Programator...”.")
                        .arg(found, outcome.signature, settings.Part, wanted.captured(1),
                             wanted.captured(2).toUpper()));
    }
    static const QRegularExpression first(
        QStringLiteral("device (0x[0-9a-fA-F]+) != input (0x[0-9a-fA-F]+) at addr "
                       "(0x[0-9a-fA-F]+)"));
    // match() stops at the first mismatch in the output, so the message shows one address even
    // when many bytes differ.
    const QRegularExpressionMatch where = first.match(out);
    if (Has(out, QStringLiteral("verification mismatch")) ||
        Has(out, QStringLiteral("verification error"))) {
        // The captures are reordered for the sentence. "device 0xff != input 0x3c at addr 0x0010"
        // is told as address 0x0010 holding 0xff instead of 0x3c. Without such a line the message
        // simply omits the detail.
        const QString detail =
            where.hasMatch() ? Texts::tr(" (pod adresem %1 jest %2 zamiast %3)")
                                   .arg(where.captured(3), where.captured(1), where.captured(2))
                             : QString();
        return fail(AvrdudeFailure::VerificationMismatch,
                    Texts::tr("Bład weryfikacji!\n"
                              "Dzwonek oddał co innego, niż zapisano%1. Zaprogramuj go "
                              "jeszcze raz; gdy błąd wraca, sprawdź zasilanie i kabel.")
                        .arg(detail));
    }
    // The programmer still answers but did not take the data. When the output also shows lost
    // contact, the next test decides instead.
    if (Has(out, QStringLiteral("protocol expects")) && !silent)
        return fail(AvrdudeFailure::Failed,
                    Texts::tr("Programator nie przyjął danych, choć avrdude pisze, że je "
                              "zapisał.\n") +
                        AfterPartialWrite(end) +
                        Texts::tr("Sprawdź, czy wybrany programator (-c) to ten, który jest "
                                  "podłączony."));
    if (silent || Has(out, QStringLiteral("protocol expects"))) {
        // With work under way the programmer was lost midway and memory may be half written;
        // otherwise it never answered and counts as not found.
        if (started)
            return fail(AvrdudeFailure::ProgrammerStopped,
                        Texts::tr("Programator przestał odpowiadać w trakcie pracy.\n") +
                            AfterPartialWrite(end) +
                            Texts::tr("Sprawdź połączenie z programatorem i spróbuj ponownie."));
        return fail(AvrdudeFailure::ProgrammerNotFound, ProgrammerNotFound(settings));
    }
    if (Has(out, QStringLiteral("cannot find USB device")) ||
        Has(out, QStringLiteral("did not find any USB device")) ||
        Has(out, QStringLiteral("cannot open ftdi device")) ||
        Has(out, QStringLiteral("unable to open programmer")))
        return fail(AvrdudeFailure::ProgrammerNotFound, ProgrammerNotFound(settings));
    // Reached only when the output named no known cause, so a crash that follows a recognised
    // error is reported by that error.
    if (end.exit == AvrdudeRunEnd::Crashed)
        return fail(AvrdudeFailure::Failed,
                    Texts::tr("avrdude zakończył się nieoczekiwanie.\n") + AfterPartialWrite(end));
    // The last resort. The status shown can be 0, when only an error line made the run a failure.
    return fail(AvrdudeFailure::Failed,
                Texts::tr("avrdude zgłosił błąd (kod wyjścia %1).\n").arg(end.exitCode) +
                    AfterPartialWrite(end) + Texts::tr("Co się stało, mówią szczegóły."));
}

} // namespace

// Wraps ClassifyRun so that a lost program is mentioned whichever branch was taken. Branches such
// as the verification mismatch do not call AfterPartialWrite; for those the warning is added here,
// and the search for its text keeps it from appearing twice in the others.
AvrdudeOutcome ClassifyAvrdudeRun(const AvrdudeRunEnd &end, const AvrdudeSettings &settings) {
    AvrdudeOutcome outcome = ClassifyRun(end, settings);
    // Whatever else went wrong, the user must know that the bell has lost its program.
    if (!outcome.Succeeded() && ProgramErased(end) && !outcome.message.contains(FirmwareLost()))
        outcome.message += QLatin1Char('\n') + FirmwareLost().chopped(1);
    return outcome;
}

} // namespace programmer
