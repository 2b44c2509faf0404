// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers and counted words in each language's own form, as the window writes them once its
// language is installed: "1,9 s" and "1.9 s"; 1 bajt, 3 bajty, 5 bajtów and 1 byte, 3 bytes.
#include "editor/MelodyText.h"
#include "playback/TimeText.h"
#include "sound/RingerSound.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

#include "convert/MidiFile.h"
#include "convert/NotePairs.h"
#include "platform/ErrnoReason.h"
#include "tuning/CalibrationHex.h"

#include <cerrno>

#include <QTest>

using platform::Language;

// Installs Polish or English on the running application and compares the text that the editor, the
// player, the dialogs and the libraries then give with fixed strings. The installed translation is
// state of the application and outlives a test function, so each test installs its row's language
// before it asks for a text and does not depend on the row before it. The data functions pair a
// language with the wording expected, and cleanupTestCase ends the run in Polish.
class LanguageFormsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanupTestCase() { QVERIFY(ui::InstallTranslation(*qApp, Language::Polish)); }

    void fileSizes_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        // Polish picks the plural by the last digits: 2 and 22 take "bajty", but 12 takes "bajtów"
        // as 5 and 0 do. 1023 is the last count written in bytes; 1536 / 1024 gives 1.50 KiB,
        // where only the decimal sign differs between the languages.
        const struct {
            Language language;
            qint64 bytes;
            const char *shown;
        } rows[] = {
            {Language::Polish, 0, "0 bajtów"},     {Language::Polish, 1, "1 bajt"},
            {Language::Polish, 2, "2 bajty"},      {Language::Polish, 5, "5 bajtów"},
            {Language::Polish, 12, "12 bajtów"},   {Language::Polish, 22, "22 bajty"},
            {Language::Polish, 1536, "1,50 KiB"},  {Language::English, 0, "0 bytes"},
            {Language::English, 1, "1 byte"},      {Language::English, 2, "2 bytes"},
            {Language::English, 22, "22 bytes"},   {Language::English, 1023, "1023 bytes"},
            {Language::English, 1536, "1.50 KiB"},
        };
        // The name joins language and count, so that 22 in Polish and 22 in English are told apart
        // in a failure report.
        for (const auto &row : rows)
            QTest::addRow("%s %lld", platform::LanguageCode(row.language), row.bytes)
                << row.language << row.bytes << QString::fromUtf8(row.shown);
    }
    void fileSizes() {
        QFETCH(Language, language);
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QVERIFY(ui::InstallTranslation(*qApp, language));
        QCOMPARE(ui::FileSize(bytes), shown);
    }

    // The count line's length of the melody: 32 thirty-second notes at 125/min are 1.92 s.
    void seconds_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("shown");
        // The dot before and the spaces around the number pin the whole field, so "11,9 s" would
        // not pass for "1,9 s".
        QTest::newRow("pl") << Language::Polish << QStringLiteral(" · 1,9 s ");
        QTest::newRow("en") << Language::English << QStringLiteral(" · 1.9 s ");
    }
    void seconds() {
        QFETCH(Language, language);
        QFETCH(QString, shown);
        QVERIFY(ui::InstallTranslation(*qApp, language));
        // The braces zero the fields that are not set here. At 125 quarter notes a minute a
        // quarter lasts 480 ms and a thirty-second 60 ms; 32 of them make 1920 ms, shown as 1.9 s.
        MelodySummary summary{};
        summary.notes = 4;
        summary.thirtySeconds = 32;
        const QString line = editor::DescribeMelody(summary, 125);
        QVERIFY2(line.contains(shown), qPrintable(line));
    }

    // The player's time: 3.4 s of 7.25 s at the player's rate.
    void playedTime_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("shown");
        // 3.4 s needs no rounding, while 7.25 s must come out rounded up to 7.3.
        QTest::newRow("pl") << Language::Polish << QStringLiteral("0:03,4 / 0:07,3");
        QTest::newRow("en") << Language::English << QStringLiteral("0:03.4 / 0:07.3");
    }
    void playedTime() {
        QFETCH(Language, language);
        QFETCH(QString, shown);
        QVERIFY(ui::InstallTranslation(*qApp, language));
        // The rate is multiplied before it is divided: 34 / 10 on its own would be cut to 3 in
        // whole numbers.
        QCOMPARE(playback::TimeText(sound::SampleRate * 34 / 10, sound::SampleRate * 725 / 100),
                 shown);
    }

    // The libraries' messages come through the window's translators, numbers and all.
    void libraryMessages_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("midiRefusal");
        QTest::addColumn<QString>("hexRefusal");
        // At 400 a minute a quarter note would last 150 ms; the remark names 149.5 ms, and 60000 /
        // 149.5 is about 401.
        QTest::newRow("pl") << Language::Polish
                            << QStringLiteral("nie ma takiego pliku ani folderu")
                            << QStringLiteral("dzwonek zagra je z ćwierćnutą 149,5 ms (około 401 "
                                              "na minutę).")
                            << QStringLiteral("Plik MIDI, bajt 4: nagłówek ma 2 bajty, a powinien "
                                              "mieć co najmniej 6; nic nie zaimportowano.")
                            << QStringLiteral("wiersz 1 pliku HEX: to nie rekord Intel HEX");
        QTest::newRow("en") << Language::English << QStringLiteral("no such file or folder")
                            << QStringLiteral("the ringer will play it with a quarter note of "
                                              "149.5 ms (about 401 a minute).")
                            << QStringLiteral("MIDI file, byte 4: the header has 2 bytes, but it "
                                              "should have at least 6; nothing was imported.")
                            << QStringLiteral("line 1 of the HEX file: not an Intel HEX record");
    }
    void libraryMessages() {
        QFETCH(Language, language);
        QFETCH(QString, reason);
        QFETCH(QString, remark);
        QFETCH(QString, midiRefusal);
        QFETCH(QString, hexRefusal);
        QVERIFY(ui::InstallTranslation(*qApp, language));
        QCOMPARE(QString::fromStdString(platform::ErrnoReason(ENOENT)), reason);
        // Only the end of the remark is compared, so the words before it may change without
        // breaking this test.
        const QString said = QString::fromStdString(convert::TempoRemark(400));
        QVERIFY2(said.endsWith(remark), qPrintable(said));
        // A header that says it is two bytes long, and a firmware file that is no HEX at all.
        const auto refusal = [](const auto &read) {
            // A reader that accepts its input throws nothing and yields an empty string, which
            // then fails the comparison with the expected refusal.
            try {
                read();
            } catch (const std::exception &e) {
                return QString::fromStdString(e.what());
            }
            return QString();
        };
        // The length is passed because the bytes contain zeros: without it the string would end
        // after "MThd". Four letters, a four-byte length field holding 2 and two bytes of header
        // make 10, and the message's byte 4 is where the length field starts.
        QCOMPARE(refusal([] { convert::ReadMidi(std::string("MThd\0\0\0\2\0\0", 10)); }),
                 midiRefusal);
        QCOMPARE(refusal([] { tuning::PatchCalibration("no hex\n", 0x80); }), hexRefusal);
    }
};

// The macro creates the application object before the first slot runs, so qApp is valid in each of
// them.
QTEST_MAIN(LanguageFormsTest)
#include "LanguageFormsTest.moc"
