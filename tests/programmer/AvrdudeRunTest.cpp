// SPDX-License-Identifier: GPL-3.0-or-later
// The avrdude way to the ringer without a window: the settings file, the argument list, the
// progress read from avrdude's bar, what each failure means, and the real avrdude run against
// the programmer emulator: written and read back byte-exact, each failure it can show, the
// stall timeout and the stop.
#include "programmer/AvrdudeRun.h"
#include "melody/RingerImage.h"
#include "programmer/AvrdudeCatalog.h"
#include "programmer/AvrdudeCommand.h"
#include "programmer/AvrdudeSession.h"
#include "programmer/AvrdudeSettings.h"
#include "tests/support/Stk500Emulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <unistd.h>

using programmer::AvrdudeFailure;
using programmer::AvrdudeOutcome;
using programmer::AvrdudeSettings;
using testing_support::Stk500Emulator;

Q_DECLARE_METATYPE(programmer::AvrdudeSettings)

namespace {

Stk500Emulator::Eeprom Pattern(uint8_t seed) {
    Stk500Emulator::Eeprom bytes;
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(seed + i * 37);
    return bytes;
}

QByteArray Bytes(const Stk500Emulator::Eeprom &eeprom) {
    return QByteArray(reinterpret_cast<const char *>(eeprom.data()), qsizetype(eeprom.size()));
}

AvrdudeSettings EmulatorSettings(const Stk500Emulator &emulator,
                                 const QString &programmer = QStringLiteral("stk500v1")) {
    AvrdudeSettings settings;
    settings.Programmer = programmer;
    settings.Port = QString::fromStdString(emulator.Port());
    settings.Baud = QStringLiteral("19200");
    settings.BitClock.clear();
    return settings;
}

} // namespace

class AvrdudeRunTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString Path(const QString &name) const { return dir.filePath(name); }

    // One of avrdude's lists, read as the dialog reads it; whether it ran out of time is
    // checked against timesOut.
    static QList<programmer::AvrdudeEntry> ReadList(const QString &program, const char *option,
                                                    int timeout = 5000, bool timesOut = false) {
        programmer::AvrdudeListReader reader;
        reader.SetTimeout(timeout);
        QList<programmer::AvrdudeEntry> read;
        int finished = 0;
        bool timedOut = false;
        QObject::connect(&reader, &programmer::AvrdudeListReader::Finished,
                         [&](const QList<programmer::AvrdudeEntry> &entries, bool late) {
                             read = entries;
                             timedOut = late;
                             ++finished;
                         });
        reader.Start(program, QLatin1String(option));
        [&] { QTRY_COMPARE_WITH_TIMEOUT(finished, 1, timeout + 10000); }();
        [&] { QCOMPARE(timedOut, timesOut); }();
        if (QTest::currentTestFailed())
            return {programmer::AvrdudeEntry{QStringLiteral("failed"), QString()}};
        return read;
    }

    void Write(const QString &name, const QByteArray &bytes) const {
        QFile f(Path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray Read(const QString &name) const {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Runs avrdude to its end and returns what the window would be told.
    static AvrdudeOutcome Run(programmer::AvrdudeRun &run, const AvrdudeSettings &settings,
                              const QStringList &operations, bool reading = false) {
        QSignalSpy finished(&run, &programmer::AvrdudeRun::Finished);
        run.Start(settings, operations, reading);
        if (!finished.wait(60000) && finished.isEmpty())
            return {AvrdudeFailure::Failed, QStringLiteral("<no end>"), run.Output(), {}, {}};
        return finished.first().first().value<AvrdudeOutcome>();
    }

private slots:
    void initTestCase() {
        qRegisterMetaType<programmer::AvrdudeOutcome>();
        qRegisterMetaType<programmer::AvrdudeProgress::Phase>();
        QVERIFY(dir.isValid());
    }

    // --- The settings file ---

    void settingsMissingOrUnreadableMeanTheCable() {
        const programmer::RingerSettings missing =
            programmer::LoadRingerSettings(Path("none/zelvaro.conf"));
        QCOMPARE(missing.Cable, programmer::RingerCable::Parallel);
        QCOMPARE(missing.Avrdude, programmer::RingerSettings::DefaultAvrdude());
        QCOMPARE(missing.Avrdude.Part, QStringLiteral("t2313"));
        QCOMPARE(missing.Avrdude.BitClock, QStringLiteral("8"));
        // A folder where the file should be, and a file without read permission.
        QVERIFY(QDir().mkpath(Path("folder.conf")));
        QCOMPARE(programmer::LoadRingerSettings(Path("folder.conf")).Cable,
                 programmer::RingerCable::Parallel);
        Write("locked.conf", "[Ringer]\nCable=avrdude\n");
        QFile::setPermissions(Path("locked.conf"), QFileDevice::Permissions());
        if (geteuid() != 0)
            QCOMPARE(programmer::LoadRingerSettings(Path("locked.conf")).Cable,
                     programmer::RingerCable::Parallel);
        Write("other.conf", "[Ringer]\nCable=usb\n");
        QCOMPARE(programmer::LoadRingerSettings(Path("other.conf")).Cable,
                 programmer::RingerCable::Parallel);
    }

    void settingsAreWrittenAndReadByTheirNames() {
        programmer::RingerSettings settings;
        settings.Cable = programmer::RingerCable::Avrdude;
        settings.Avrdude = {QStringLiteral("/opt/avrdude/bin/avrdude"),
                            QStringLiteral("arduino"),
                            QStringLiteral("/dev/ttyACM0"),
                            QStringLiteral("t2313"),
                            QStringLiteral("19200"),
                            QString()};
        QVERIFY(programmer::SaveRingerSettings(settings, Path("cfg/zelvaro/zelvaro.conf")));
        const QString text = QString::fromUtf8(Read("cfg/zelvaro/zelvaro.conf"));
        QVERIFY2(text.contains("[Ringer]\nCable=avrdude\n"), qPrintable(text));
        for (const char *line :
             {"[Avrdude]\n", "Program=/opt/avrdude/bin/avrdude\n", "Programmer=arduino\n",
              "Port=/dev/ttyACM0\n", "Part=t2313\n", "Baud=19200\n", "BitClock=\n"})
            QVERIFY2(text.contains(QLatin1String(line)), line);
        const programmer::RingerSettings back =
            programmer::LoadRingerSettings(Path("cfg/zelvaro/zelvaro.conf"));
        QCOMPARE(back.Cable, programmer::RingerCable::Avrdude);
        QCOMPARE(back.Avrdude, settings.Avrdude);

        // Written by hand: the keys left out take what suits the programmer named.
        Write("hand.conf", "[Ringer]\nCable=avrdude\n[Avrdude]\nProgrammer=arduino\n");
        const AvrdudeSettings hand = programmer::LoadRingerSettings(Path("hand.conf")).Avrdude;
        QCOMPARE(hand.Program, QStringLiteral("avrdude"));
        QCOMPARE(hand.Port, QStringLiteral("/dev/ttyACM0"));
        QCOMPARE(hand.Baud, QStringLiteral("19200"));
        QCOMPARE(hand.BitClock, QString());
    }

    // Each value is read whole, as written: an unquoted comma is no list, and bytes that are
    // not UTF-8 are not dropped; what then cannot be passed to avrdude is refused by name.
    void settingsAreReadWhole() {
        const QByteArray longPort = "/dev/" + QByteArray(4091, 'x');
        const struct {
            QByteArray line;
            QString port, clock, refusal;
        } rows[] = {
            {"Port=usb,x", "usb,x", "8", ""},
            {"Port = usb, 1 ,x", "usb, 1 ,x", "8", ""},
            {"BitClock=1,5", "usb", "1,5",
             "Zegar ISP „1,5” nie jest okresem w mikrosekundach ani częstotliwością (np. 8 albo "
             "125kHz)."},
            {"Port=/dev/ttyUSB\xe9", "/dev/ttyUSB\uFFFD", "8",
             "Nazwa portu „/dev/ttyUSB\uFFFD” zawiera znak, który nie jest tekstem: wpisz ją "
             "jeszcze raz."},
            {"Port=" + longPort, QString::fromLatin1(longPort), "8",
             "Nazwa portu jest za długa: ma 4096 znaków, a może mieć najwyżej 255."},
        };
        for (const auto &row : rows) {
            Write("whole.conf", "[Ringer]\nCable=avrdude\n[Avrdude]\n" + row.line + "\n");
            const AvrdudeSettings read = programmer::LoadRingerSettings(Path("whole.conf")).Avrdude;
            QCOMPARE(read.Port, row.port);
            QCOMPARE(read.BitClock, row.clock);
            QCOMPARE(programmer::CheckAvrdudeSettings(read), row.refusal);
        }
    }

    void settingsPathFollowsXdgConfigHome() {
        const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", Path("xdg").toUtf8());
        QCOMPARE(programmer::RingerSettingsPath(), Path("xdg/zelvaro/zelvaro.conf"));
        qputenv("XDG_CONFIG_HOME", "relative/ignored");
        QCOMPARE(programmer::RingerSettingsPath(),
                 QDir::homePath() + "/.config/zelvaro/zelvaro.conf");
        qputenv("XDG_CONFIG_HOME", saved);
    }

    // --- The argument list ---

    void argumentsAreTheSettingsAndTheOperations_data() {
        QTest::addColumn<AvrdudeSettings>("settings");
        QTest::addColumn<QStringList>("operations");
        QTest::addColumn<QStringList>("expected");
        const AvrdudeSettings usbasp = programmer::RingerSettings::DefaultAvrdude();
        QTest::newRow("usbasp write")
            << usbasp << QStringList{programmer::EepromWrite("/tmp/a b:c.bin")}
            << QStringList{"-c",  "usbasp", "-p", "t2313", "-P",
                           "usb", "-B",     "8",  "-U",    "eeprom:w:/tmp/a b:c.bin:r"};
        AvrdudeSettings arduino{"avrdude", "arduino", "/dev/ttyACM0", "t2313", "19200", ""};
        QTest::newRow("arduino read")
            << arduino << QStringList{programmer::EepromRead("/tmp/x")}
            << QStringList{"-c",           "arduino", "-p",    "t2313", "-P",
                           "/dev/ttyACM0", "-b",      "19200", "-U",    "eeprom:r:/tmp/x:r"};
        AvrdudeSettings bare{"avrdude", "avrisp2", "", "t2313", "", ""};
        QTest::newRow("signature only, no port")
            << bare << QStringList() << QStringList{"-c", "avrisp2", "-p", "t2313"};
    }

    void argumentsAreTheSettingsAndTheOperations() {
        QFETCH(AvrdudeSettings, settings);
        QFETCH(QStringList, operations);
        QFETCH(QStringList, expected);
        QCOMPARE(programmer::CheckAvrdudeSettings(settings), QString());
        QCOMPARE(programmer::AvrdudeArguments(settings, operations), expected);
    }

    void settingsAvrdudeWouldMisreadAreRefused_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("programmer as option") << "Programmer"
                                              << "-e";
        QTest::newRow("programmer listing") << "Programmer"
                                            << "?";
        QTest::newRow("part wildcard") << "Part"
                                       << "*/s";
        QTest::newRow("part with space") << "Part"
                                         << "t2313 -e";
        QTest::newRow("baud letters") << "Baud"
                                      << "19200x";
        QTest::newRow("clock words") << "BitClock"
                                     << "slow";
        QTest::newRow("no program") << "Program"
                                    << " ";
        QTest::newRow("program path too long") << "Program"
                                               << "/" + QString(4095, 'a');
        QTest::newRow("part too long") << "Part" << QString(65, 'a');
        QTest::newRow("program with a control character") << "Program"
                                                          << "avr\tdude";
    }

    void settingsAvrdudeWouldMisreadAreRefused() {
        QFETCH(QString, field);
        QFETCH(QString, value);
        AvrdudeSettings settings = programmer::RingerSettings::DefaultAvrdude();
        QString *target = field == "Programmer" ? &settings.Programmer
                          : field == "Part"     ? &settings.Part
                          : field == "Baud"     ? &settings.Baud
                          : field == "BitClock" ? &settings.BitClock
                                                : &settings.Program;
        *target = value;
        QVERIFY(!programmer::CheckAvrdudeSettings(settings).isEmpty());
    }

    // --- The lists the dialog offers ---

    void listsAreReadFromTheInstalledAvrdude() {
        const QList<programmer::AvrdudeEntry> programmers =
            ReadList(QStringLiteral("avrdude"), "-c");
        const QList<programmer::AvrdudeEntry> parts = ReadList(QStringLiteral("avrdude"), "-p");
        const auto has = [](const QList<programmer::AvrdudeEntry> &list, const QString &id) {
            return std::any_of(list.begin(), list.end(),
                               [&](const programmer::AvrdudeEntry &e) { return e.Id == id; });
        };
        for (const char *id : {"usbasp", "arduino", "stk500v1", "avrisp2", "ft232r"})
            QVERIFY2(has(programmers, QLatin1String(id)), id);
        QVERIFY(has(parts, QStringLiteral("t2313")));
        QVERIFY(!has(parts, QStringLiteral("Valid")));
        QVERIFY(ReadList(Path("no-avrdude"), "-c").isEmpty());
    }

    void serialPortsAreFoundByIdAndByName() {
        const QString dev = Path("dev");
        QVERIFY(QDir().mkpath(dev + "/serial/by-id"));
        for (const char *name : {"ttyUSB0", "ttyACM1", "ttyS0", "sda"})
            Write(QStringLiteral("dev/") + QLatin1String(name), QByteArray());
        QVERIFY(QFile::link(dev + "/ttyUSB0", dev + "/serial/by-id/usb-FTDI_FT232R-if00-port0"));
        QCOMPARE(programmer::SerialPorts(dev),
                 QStringList({dev + "/serial/by-id/usb-FTDI_FT232R-if00-port0", dev + "/ttyACM1",
                              dev + "/ttyUSB0"}));
    }

    // --- The progress avrdude writes into a pipe ---

    void progressFollowsTheBarAndTheVerification() {
        const QString output = QStringLiteral(
            "avrdude: writing 128 bytes eeprom ...\n\nWriting | ##########"
            "######################################## | 100% 0.01s\n\navrdude: 128 bytes of "
            "eeprom written\navrdude: verifying eeprom memory against x\n\nReading | ####"
            "#### | 16% 0.01s\n");
        // In pieces of every size, as a pipe may deliver them.
        for (int piece : {1, 3, 7, 1000}) {
            programmer::AvrdudeProgress progress;
            QList<programmer::AvrdudeProgress::Phase> phases;
            QList<int> percents;
            progress.PhaseStarted = [&](programmer::AvrdudeProgress::Phase p) { phases << p; };
            progress.PercentChanged = [&](int p) { percents << p; };
            for (int i = 0; i < output.size(); i += piece)
                progress.Feed(output.mid(i, piece));
            QCOMPARE(phases, (QList<programmer::AvrdudeProgress::Phase>{
                                 programmer::AvrdudeProgress::Phase::Writing,
                                 programmer::AvrdudeProgress::Phase::Verifying}));
            QCOMPARE(percents.size(), 50 + 8);
            QCOMPARE(percents.at(49), 100);
            QCOMPARE(percents.last(), 16);
            QVERIFY(progress.WriteBegun());
        }
        programmer::AvrdudeProgress read;
        QList<programmer::AvrdudeProgress::Phase> phases;
        read.PhaseStarted = [&](programmer::AvrdudeProgress::Phase p) { phases << p; };
        read.Feed(QStringLiteral("avrdude: reading eeprom memory ...\n\nReading | ##--- | 4%"));
        QCOMPARE(phases, QList<programmer::AvrdudeProgress::Phase>{
                             programmer::AvrdudeProgress::Phase::Reading});
        QVERIFY(!read.WriteBegun());
    }

    // --- What avrdude's messages mean, where the emulator cannot show them ---

    void failuresAreToldByTheirMessages_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("says");
        QTest::newRow("serial permission")
            << "/dev/ttyUSB0"
            << "avrdude OS error: cannot open port /dev/ttyUSB0: Permission denied\n"
               "avrdude error: unable to open programmer stk500v1 on port /dev/ttyUSB0\n"
            << int(AvrdudeFailure::PermissionDenied) << "dialout";
        // As avrdude 7.1's USBasp code reports a device it may not open: a warning, then the
        // device not found, since its name could not be read to match it.
        QTest::newRow("usb permission")
            << "usb"
            << "avrdude warning: cannot open USB device: Permission denied\n"
               "avrdude error: cannot find USB device with vid=0x16c0 pid=0x5dc "
               "vendor='www.fischl.de' product='USBasp'\n"
               "avrdude error: unable to open programmer usbasp on port usb\n"
            << int(AvrdudeFailure::PermissionDenied) << "udev";
        QTest::newRow("usbasp missing")
            << "usb"
            << "avrdude error: cannot find USB device with vid=0x16c0 pid=0x5dc "
               "vendor='www.fischl.de' product='USBasp'\n"
               "avrdude error: unable to open programmer usbasp on port usb\n"
            << int(AvrdudeFailure::ProgrammerNotFound) << "plugdev";
        // A serial programmer that does not answer: its port is the dialout group's.
        QTest::newRow("serial programmer missing")
            << "/dev/ttyUSB0"
            << "avrdude error: ser_recv(): programmer is not responding\n"
            << int(AvrdudeFailure::ProgrammerNotFound) << "grupy dialout";
        QTest::newRow("usbasp, chip silent")
            << "usb"
            << "avrdude error: program enable: target does not answer (0x01)\n"
            << int(AvrdudeFailure::NoAnswer) << "-B 8";
        QTest::newRow("unknown programmer")
            << "usb"
            << "\navrdude error: cannot find programmer id usbsap\n\nValid programmers"
            << int(AvrdudeFailure::ProgrammerNotFound) << "nie zna programatora";
        QTest::newRow("spi port missing")
            << ""
            // The end of avrdude's line for a port linuxspi cannot read, which is what tells it.
            << "avrdude error: ..., please use the format /dev/spidev:/dev/gpiochip[:resetno]\n"
            << int(AvrdudeFailure::PortMissing) << "Nie ma portu";
        QTest::newRow("anything else") << "usb"
                                       << "avrdude error: something new\n"
                                       << int(AvrdudeFailure::Failed) << "szczegóły";
    }

    void failuresAreToldByTheirMessages() {
        QFETCH(QString, port);
        QFETCH(QString, output);
        QFETCH(int, failure);
        QFETCH(QString, says);
        AvrdudeSettings settings = programmer::RingerSettings::DefaultAvrdude();
        settings.Port = port;
        programmer::AvrdudeRunEnd end;
        end.exitCode = 1;
        end.output = output;
        const AvrdudeOutcome outcome = programmer::ClassifyAvrdudeRun(end, settings);
        QCOMPARE(int(outcome.failure), failure);
        QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
        // A package comes without the README: the message says the words itself, and the
        // group of the other kind of port is not what to join.
        QVERIFY2(!outcome.message.contains("README"), qPrintable(outcome.message));
        QVERIFY2(!outcome.message.contains(port.startsWith("/dev/") ? "plugdev" : "dialout"),
                 qPrintable(outcome.message));
        QCOMPARE(outcome.output, output);
    }

    // A run that writes the program memory erases the chip first: once it has, a failure of
    // any kind leaves the bell without its program, and says so.
    void failedFirmwareRunSaysTheProgramIsLost() {
        const QString lost = QStringLiteral(
            "Program dzwonka został wymazany albo zapisany tylko częściowo: dzwonek nie "
            "zadzwoni, dopóki nie uruchomisz jeszcze raz „Zaprogramuj firmware dzwonka...”.");
        const QString eepromOnly = QStringLiteral("EEPROM dzwonka może być zapisany tylko "
                                                  "częściowo");
        const QStringList firmware{programmer::FlashWrite("/x/bell.hex"),
                                   programmer::EepromWrite("/x/e.bin")};
        const QString erased = QStringLiteral("avrdude: erasing chip\n");
        const struct {
            programmer::AvrdudeRunEnd::Exit exit;
            QStringList operations;
            QString output;
            bool wrote;
            bool lost, eeprom;
        } rows[] = {
            // A stall after the erase, before the first bar.
            {programmer::AvrdudeRunEnd::Stalled, firmware, erased, false, true, false},
            {programmer::AvrdudeRunEnd::Stalled, firmware, erased + "Writing | ###", true, true,
             false},
            {programmer::AvrdudeRunEnd::Stopped, firmware, erased + "Writing | #", true, true,
             false},
            {programmer::AvrdudeRunEnd::Normal, firmware,
             erased + "avrdude error: verification mismatch\n", true, true, false},
            // Nothing erased yet: the programmer never answered, or the user stopped first.
            {programmer::AvrdudeRunEnd::Stalled, firmware, QString(), false, false, false},
            {programmer::AvrdudeRunEnd::Stopped, firmware, QString(), false, false, false},
            {programmer::AvrdudeRunEnd::Stopped,
             {programmer::EepromWrite("/x/e.bin")},
             "Writing | #",
             true,
             false,
             true},
        };
        for (const auto &row : rows) {
            programmer::AvrdudeRunEnd end;
            end.exit = row.exit;
            end.exitCode = row.exit == programmer::AvrdudeRunEnd::Normal ? 1 : 0;
            end.operations = row.operations;
            end.output = row.output;
            end.wrote = row.wrote;
            const AvrdudeOutcome outcome =
                programmer::ClassifyAvrdudeRun(end, programmer::RingerSettings::DefaultAvrdude());
            QVERIFY(!outcome.Succeeded());
            QVERIFY2(outcome.message.contains(lost) == row.lost, qPrintable(outcome.message));
            QVERIFY2(outcome.message.contains(eepromOnly) == row.eeprom,
                     qPrintable(outcome.message));
        }
    }

    // A program that prints without end: a line of 50 MB, a bar that never ends. What is kept
    // is bounded and says what was left out; the end of the output is still read; the bar is
    // no progress past its end, so the stall timeout stops the run.
    void outputWithoutEndIsBounded() {
        Write("flood", "#!/bin/sh\necho 'avrdude: the start'\n"
                       "head -c 50000000 /dev/zero | tr '\\0' x\n"
                       "yes 'avrdude: again' | head -n 100000\n"
                       "printf '\\navrdude error: the end\\n'\nexit 1\n");
        Write("endless-bar", "#!/bin/sh\nprintf 'Writing | '\n"
                             "while :; do printf '##########'; done\n");
        for (const char *name : {"flood", "endless-bar"})
            QFile::setPermissions(Path(name), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        AvrdudeSettings settings = programmer::RingerSettings::DefaultAvrdude();
        settings.Program = Path("flood");
        programmer::AvrdudeRun run;
        const AvrdudeOutcome flood = Run(run, settings, {programmer::EepromWrite(Path("e.bin"))});
        QCOMPARE(flood.failure, AvrdudeFailure::Failed);
        QVERIFY2(flood.output.size() < 4 * programmer::AvrdudeOutput::MaxHead,
                 qPrintable(flood.message));
        QVERIFY(flood.output.startsWith(
            "avrdude: the start\n" + QString(programmer::AvrdudeOutput::MaxLine, 'x') + " […]\n"));
        QVERIFY(flood.output.endsWith("\navrdude error: the end\n"));
        QVERIFY2(flood.output.contains(
                     QRegularExpression("\\[… pominięta część wyjścia, znaków: [0-9]+ …\\]")),
                 qPrintable(flood.output.left(200)));

        settings.Program = Path("endless-bar");
        run.SetStallTimeout(1000);
        const AvrdudeOutcome bar = Run(run, settings, {programmer::EepromWrite(Path("e.bin"))});
        QCOMPARE(bar.failure, AvrdudeFailure::ProgrammerStopped);
        QVERIFY(bar.output.size() < 4 * programmer::AvrdudeOutput::MaxHead);
    }

    // A program in the settings may be a script that runs avrdude: a stop, a stall or a hang
    // of the list ends the script's children too, one that takes no SIGTERM included.
    void stopsEndTheProgramsChildren() {
        const auto wrapper = [this](const char *name) {
            Write(name, QStringLiteral("#!/bin/sh\nsh -c 'trap \"\" TERM; echo $$ >%1; "
                                       "while :; do sleep 0.05; done' &\nwait\n")
                            .arg(Path(QString::fromLatin1(name) + ".pid"))
                            .toUtf8());
            QFile::setPermissions(Path(name), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return Path(name);
        };
        // The child the script started, once it is there; whether it is still alive.
        const auto child = [this](const char *name) {
            QFile file(Path(QString::fromLatin1(name) + ".pid"));
            return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
        };
        const auto alive = [](int pid) { return pid > 0 && ::kill(pid, 0) == 0; };

        AvrdudeSettings settings = programmer::RingerSettings::DefaultAvrdude();
        for (const char *name : {"stopped", "stalled"}) {
            settings.Program = wrapper(name);
            programmer::AvrdudeRun run;
            run.SetStallTimeout(QByteArray(name) == "stalled" ? 500 : 60000);
            QSignalSpy finished(&run, &programmer::AvrdudeRun::Finished);
            run.Start(settings, {programmer::EepromWrite(Path("e.bin"))}, false);
            QTRY_VERIFY(alive(child(name)));
            if (QByteArray(name) == "stopped")
                run.Stop();
            QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
            QTRY_VERIFY2(!alive(child(name)), name);
        }
        // The lists the dialog offers, from a program that hangs.
        QVERIFY(ReadList(wrapper("list"), "-c", 500, true).isEmpty());
        QTRY_VERIFY(!alive(child("list")));
    }

    // Two windows, one programmer: while one runs, the other is told so and starts nothing;
    // once the first has ended, the port is free again.
    void onePortIsOneWindowsAtATime() {
        Write("busy", "#!/bin/sh\nexec sleep 30\n");
        QFile::setPermissions(Path("busy"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        AvrdudeSettings settings = programmer::RingerSettings::DefaultAvrdude();
        settings.Program = Path("busy");
        programmer::AvrdudeSession first, second;
        first.SetSettings(settings);
        second.SetSettings(settings);
        QList<programmer::RingerOutcome> ends;
        programmer::RingerRun run;
        run.finished = [&](const programmer::RingerOutcome &outcome) { ends << outcome; };
        first.Write(RingerImage{}, run);
        QVERIFY(first.Busy());
        second.Write(RingerImage{}, run);
        QVERIFY(!second.Busy());
        QCOMPARE(ends.size(), 1);
        QCOMPARE(ends[0].result, programmer::RingerOutcome::Result::Failed);
        QCOMPARE(ends[0].message,
                 QStringLiteral("Programator na porcie usb jest zajęty: programuje "
                                "albo odczytuje dzwonek inne okno programu. "
                                "Spróbuj ponownie, gdy tamto skończy."));
        // Another port is another programmer.
        AvrdudeSettings other = settings;
        other.Port = QStringLiteral("/dev/ttyUSB7");
        second.SetSettings(other);
        second.Read(run);
        QVERIFY(second.Busy());
        second.Stop();
        first.Stop();
        QTRY_COMPARE(ends.size(), 3);
        second.SetSettings(settings);
        second.Read(run);
        QVERIFY(second.Busy());
        second.Stop();
        QTRY_COMPARE(ends.size(), 4);
    }

    // The window ended in the middle of a run, by the session's end or a kill: the run ends as
    // a stop ends it, its process group with it, and its temporary image is gone; the image
    // was in the user's runtime folder.
    void programsEndEndsTheRun() {
        for (const int signal : {SIGTERM, SIGHUP}) {
            QTemporaryDir runtime;
            // Names its child and the image it was given, then waits with it.
            const QString wrapper = runtime.filePath("wrapper");
            QFile script(wrapper);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\nfor a; do echo \"$a\"; done >%1/args\n"
                                        "sh -c 'trap \"\" TERM HUP; echo $$ >%1/child; "
                                        "while :; do sleep 0.05; done' &\nwait\n")
                             .arg(runtime.path())
                             .toUtf8());
            script.close();
            QFile::setPermissions(wrapper, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("ZELVARO_HOLD_RUN", wrapper);
            environment.insert("XDG_RUNTIME_DIR", runtime.path());
            program.setProcessEnvironment(environment);
            program.start(QCoreApplication::applicationFilePath(), {});
            const auto read = [&](const char *name) {
                QFile file(runtime.filePath(QString::fromLatin1(name)));
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            };
            QTRY_VERIFY(read("child").endsWith('\n'));
            const int child = read("child").trimmed().toInt();
            const QString image = QString::fromLocal8Bit(read("args"))
                                      .section("eeprom:w:", 1)
                                      .section('\n', 0, 0)
                                      .chopped(2);
            QVERIFY2(image.startsWith(runtime.path() + "/zelvaro-eeprom-"), qPrintable(image));
            QVERIFY(QFile::exists(image));
            // A write going on in another program is no interrupted one.
            const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
            qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
            QVERIFY(!programmer::AvrdudeSession::TakeInterruptedRun());
            ::kill(pid_t(program.processId()), signal);
            QVERIFY(program.waitForFinished(5000));
            QTRY_VERIFY2(::kill(child, 0) != 0, qPrintable(QString::number(signal)));
            QVERIFY2(!QFile::exists(image), qPrintable(image));
            // Nobody was told that the write was cut off: the next start is, once.
            QVERIFY(programmer::AvrdudeSession::TakeInterruptedRun());
            QVERIFY(!programmer::AvrdudeSession::TakeInterruptedRun());
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        }
    }

    // --- The real avrdude against the emulator ---

    void writtenAndReadBackByteExact() {
        Stk500Emulator emulator;
        emulator.SetEepromContents(Pattern(1)); // what an earlier melody left
        const Stk500Emulator::Eeprom image = [] {
            Stk500Emulator::Eeprom bytes = Pattern(5);
            std::fill(bytes.begin() + 40, bytes.end(), 0xFF); // a short melody's erased tail
            return bytes;
        }();
        Write("image.bin", Bytes(image));
        programmer::AvrdudeRun run;
        QList<programmer::AvrdudeProgress::Phase> phases;
        int lastPercent = -1;
        connect(&run, &programmer::AvrdudeRun::PhaseStarted, this,
                [&](programmer::AvrdudeProgress::Phase phase) { phases << phase; });
        connect(&run, &programmer::AvrdudeRun::PercentChanged, this,
                [&](int p) { lastPercent = p; });
        const AvrdudeOutcome written =
            Run(run, EmulatorSettings(emulator), {programmer::EepromWrite(Path("image.bin"))});
        QVERIFY2(written.Succeeded(), qPrintable(written.message + "\n" + written.output));
        QCOMPARE(Bytes(emulator.EepromContents()), Bytes(image));
        QCOMPARE(phases, (QList<programmer::AvrdudeProgress::Phase>{
                             programmer::AvrdudeProgress::Phase::Writing,
                             programmer::AvrdudeProgress::Phase::Verifying}));
        QCOMPARE(lastPercent, 100);
        QCOMPARE(written.foundPart, QStringLiteral("t2313"));
        QCOMPARE(emulator.ChipErases(), 0);

        const AvrdudeOutcome read =
            Run(run, EmulatorSettings(emulator), {programmer::EepromRead(Path("read.bin"))}, true);
        QVERIFY2(read.Succeeded(), qPrintable(read.message + "\n" + read.output));
        QCOMPARE(Read("read.bin"), Bytes(image));
        QCOMPARE(phases.last(), programmer::AvrdudeProgress::Phase::Reading);
    }

    // The Arduino ISP sketch doubles the EEPROM address it is given. avrdude 7.1 sends word
    // addresses to it only as "arduino"; "stk500v1" sends byte addresses, so the blocks land
    // at twice their address, the upper half wrapping round over the lower.
    void arduinoIspSketchTakesTheArduinoId() {
        Stk500Emulator emulator;
        emulator.SetEepromAddress(Stk500Emulator::EepromAddress::Words);
        Write("image.bin", Bytes(Pattern(9)));
        programmer::AvrdudeRun run;
        const AvrdudeOutcome arduino = Run(run, EmulatorSettings(emulator, "arduino"),
                                           {programmer::EepromWrite(Path("image.bin"))});
        QVERIFY2(arduino.Succeeded(), qPrintable(arduino.message + "\n" + arduino.output));
        QCOMPARE(Bytes(emulator.EepromContents()), Bytes(Pattern(9)));

        emulator.SetEepromContents(Pattern(0));
        const AvrdudeOutcome stk500v1 =
            Run(run, EmulatorSettings(emulator), {programmer::EepromWrite(Path("image.bin"))});
        QCOMPARE(stk500v1.failure, AvrdudeFailure::VerificationMismatch);
        QVERIFY(Bytes(emulator.EepromContents()) != Bytes(Pattern(9)));
    }

    void eachFailureHasItsMessage_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("no chip") << int(Stk500Emulator::Fault::NoTarget)
                                 << int(AvrdudeFailure::NoAnswer)
                                 << QStringList{"nie odpowiada", "zasilanie", "-B"};
        QTest::newRow("another part")
            << int(Stk500Emulator::Fault::WrongSignature) << int(AvrdudeFailure::WrongSignature)
            << QStringList{"układ m8", "1E 93 07", "t2313", "ATtiny2313", "1E 91 0A"};
        // avrdude 7.1 reports this run as written and verified, with status 0.
        QTest::newRow("pages refused")
            << int(Stk500Emulator::Fault::RefusePages) << int(AvrdudeFailure::Failed)
            << QStringList{"nie przyjął", "częściowo"};
        QTest::newRow("reads corrupted")
            << int(Stk500Emulator::Fault::CorruptReads) << int(AvrdudeFailure::VerificationMismatch)
            << QStringList{"Bład weryfikacji!", "0x0002"};
    }

    void eachFailureHasItsMessage() {
        QFETCH(int, fault);
        QFETCH(int, failure);
        QFETCH(QStringList, says);
        Stk500Emulator emulator;
        emulator.SetFault(Stk500Emulator::Fault(fault));
        emulator.SetSignature(0x1E, 0x93, 0x07);
        if (Stk500Emulator::Fault(fault) != Stk500Emulator::Fault::WrongSignature)
            emulator.SetSignature(0x1E, 0x91, 0x0A);
        Write("image.bin", Bytes(Pattern(3)));
        programmer::AvrdudeRun run;
        const AvrdudeOutcome outcome =
            Run(run, EmulatorSettings(emulator), {programmer::EepromWrite(Path("image.bin"))});
        QCOMPARE(int(outcome.failure), failure);
        for (const QString &text : says)
            QVERIFY2(outcome.message.contains(text), qPrintable(outcome.message));
        QVERIFY(outcome.output.contains("avrdude"));
    }

    void missingProgramAndPortAreTold() {
        Stk500Emulator emulator;
        programmer::AvrdudeRun run;
        AvrdudeSettings settings = EmulatorSettings(emulator);
        settings.Program = Path("bin/avrdude");
        const AvrdudeOutcome noProgram = Run(run, settings, {});
        QCOMPARE(noProgram.failure, AvrdudeFailure::NotInstalled);
        QVERIFY(noProgram.message.contains(Path("bin/avrdude")));

        settings = EmulatorSettings(emulator);
        settings.Port = Path("ttyUSB9");
        const AvrdudeOutcome noPort = Run(run, settings, {});
        QCOMPARE(noPort.failure, AvrdudeFailure::PortMissing);
        QVERIFY(noPort.message.contains(Path("ttyUSB9")));
    }

    // The port is not the user's: avrdude run as a user without rights to it.
    void portWithoutPermissionNamesTheGroup() {
        Stk500Emulator emulator;
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        const QString avrdude = QStandardPaths::findExecutable(QStringLiteral("avrdude"));
        QVERIFY(!avrdude.isEmpty());
        AvrdudeSettings settings = EmulatorSettings(emulator);
        if (geteuid() == 0) {
            if (setpriv.isEmpty())
                QSKIP("setpriv is needed to run avrdude as another user");
            Write("as-nobody", QStringLiteral("#!/bin/sh\nexec %1 --reuid=65534 --regid=65534 "
                                              "--clear-groups %2 \"$@\"\n")
                                   .arg(setpriv, avrdude)
                                   .toUtf8());
            QFile::setPermissions(Path("as-nobody"),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            settings.Program = Path("as-nobody");
        } else {
            QVERIFY(QFile::setPermissions(settings.Port, QFileDevice::Permissions()));
        }
        QFile::setPermissions(settings.Port, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        programmer::AvrdudeRun run;
        const AvrdudeOutcome outcome = Run(run, settings, {});
        QCOMPARE(outcome.failure, AvrdudeFailure::PermissionDenied);
        QVERIFY2(outcome.message.contains("dialout"), qPrintable(outcome.message));
    }

    // avrdude alone retries a programmer that stopped answering for minutes.
    void stalledRunIsStopped_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("says");
        QTest::newRow("silent from the start")
            << int(Stk500Emulator::Fault::NoAnswer) << int(AvrdudeFailure::ProgrammerNotFound)
            << "Nie znaleziono programatora";
        QTest::newRow("silent after 10 pages")
            << int(Stk500Emulator::Fault::StopAfterPages) << int(AvrdudeFailure::ProgrammerStopped)
            << "częściowo";
    }

    void stalledRunIsStopped() {
        QFETCH(int, fault);
        QFETCH(int, failure);
        QFETCH(QString, says);
        Stk500Emulator emulator;
        emulator.SetFault(Stk500Emulator::Fault(fault), 10);
        Write("image.bin", Bytes(Pattern(3)));
        programmer::AvrdudeRun run;
        run.SetStallTimeout(1500);
        QElapsedTimer clock;
        clock.start();
        const AvrdudeOutcome outcome =
            Run(run, EmulatorSettings(emulator), {programmer::EepromWrite(Path("image.bin"))});
        QCOMPARE(int(outcome.failure), failure);
        QVERIFY2(outcome.message.contains(says), qPrintable(outcome.message));
        // Stopped by the stall timeout, not by avrdude giving up on its own.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!run.Running());
    }

    void stopEndsTheRun() {
        Stk500Emulator emulator;
        emulator.SetFault(Stk500Emulator::Fault::StopAfterPages, 8);
        Write("image.bin", Bytes(Pattern(3)));
        programmer::AvrdudeRun run;
        QSignalSpy finished(&run, &programmer::AvrdudeRun::Finished);
        connect(&run, &programmer::AvrdudeRun::PercentChanged, this, [&](int percent) {
            if (percent >= 20)
                run.Stop();
        });
        run.Start(EmulatorSettings(emulator), {programmer::EepromWrite(Path("image.bin"))}, false);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 15000);
        const auto outcome = finished.first().first().value<AvrdudeOutcome>();
        QCOMPARE(outcome.failure, AvrdudeFailure::Stopped);
        QVERIFY2(outcome.message.contains("częściowo"), qPrintable(outcome.message));
        QVERIFY(!run.Running());
    }
};

// The program with a write in progress, for the test of its end by a signal: the program in
// the settings is the one named by ZELVARO_HOLD_RUN.
int HoldARun(int argc, char *argv[]) {
    QCoreApplication application(argc, argv);
    AvrdudeSettings settings = programmer::RingerSettings::DefaultAvrdude();
    settings.Program = qEnvironmentVariable("ZELVARO_HOLD_RUN");
    programmer::AvrdudeSession session;
    session.SetSettings(settings);
    session.Write(RingerImage{}, programmer::RingerRun{});
    return QCoreApplication::exec();
}

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsSet("ZELVARO_HOLD_RUN"))
        return HoldARun(argc, argv);
    QCoreApplication application(argc, argv);
    AvrdudeRunTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "AvrdudeRunTest.moc"
