// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start as the programs make it (RunProgram), on the offscreen platform: its
// command line, the first screen without any of Qt's image-format plugins (which only images
// the user asks for later, a box's icon or a file dialog, need), and its exit status.
#include "app/Program.h"
#include "tests/support/AppTitle.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowChild.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

using testing_support::App;

namespace {

QStringList ImagePluginsMapped() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    QStringList found;
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no /proc/self/maps>")};
    for (const QByteArray &line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/"))
            found << QString::fromLocal8Bit(line.mid(line.indexOf('/')));
    found.removeDuplicates();
    return found;
}

int ThreadCount() {
    return int(QDir(QStringLiteral("/proc/self/task"))
                   .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                   .size());
}

// Starts the program as "StartTest ARGUMENTS..." (each argument's bytes as given); during runs
// while its window is up, then the window closes.
int StartWithBytes(std::vector<QByteArray> words, const std::function<void()> &during = {},
                   const std::function<void()> &prepare = {}) {
    words.insert(words.begin(), "StartTest");
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int argc = int(words.size());
    return RunProgram(argc, argv.data(), App, prepare, {}, [&](const ui::WindowSeams &) {
        QTimer::singleShot(0, [&] {
            if (during)
                during();
            Form1->close();
        });
    });
}

int StartWith(const QStringList &arguments, const std::function<void()> &during = {},
              const std::function<void()> &prepare = {}) {
    std::vector<QByteArray> words;
    for (const QString &a : arguments)
        words.push_back(a.toLocal8Bit());
    return StartWithBytes(std::move(words), during, prepare);
}

} // namespace

// Counts the paintings of the editor's text, the last thing the first screen draws.
class PaintCounter : public QObject {
public:
    int painted = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

// The first screen is painted without any image plugin, and on the program's own thread and
// at most one other: Qt's painter hands tall fills, the editor's scroll bar among them, to the
// threads of its pool, which by itself starts a dozen of them for the first paint.
TEST(Start, FirstScreenLoadsNoImagePluginAndPaintsOnOneThreadAtMost) {
    bool painted = false;
    QStringList plugins;
    const int threadsBefore = ThreadCount();
    int threadsPainted = 0;
    PaintCounter counter;
    int argc = 1;
    char name[] = "StartTest";
    char *argv[] = {name, nullptr};
    const int result = RunProgram(
        argc, argv, App, {},
        [&] {
            // After the loop: a plugin loaded at any time while the first screen stood, by
            // its painting or by what came after it, is still mapped here.
            plugins = ImagePluginsMapped();
        },
        [&](const ui::WindowSeams &) {
            Child<QPlainTextEdit>(*Form1, "Memo1")->viewport()->installEventFilter(&counter);
            QTimer::singleShot(0, [&] {
                painted = QTest::qWaitFor([&] { return counter.painted > 0; });
                threadsPainted = ThreadCount();
                Form1->close();
            });
        });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(plugins.isEmpty()) << plugins.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(threadsPainted - threadsBefore, 1) << threadsBefore << " -> " << threadsPainted;
}

// A start that fails shows its error and ends the program with a failure status.
TEST(Start, StartErrorEndsWithFailure) {
    ui::testing::Reset();
    ui::testing::SetNextAnswer(QMessageBox::Ok);
    const int result = StartWith(
        {}, {}, [] { throw std::runtime_error("Plik pamięci dzwonka jest uszkodzony."); });
    EXPECT_NE(result, 0);
    ASSERT_EQ(ui::testing::ShownBoxes().size(), 1);
    EXPECT_EQ(ui::testing::ShownBoxes()[0].text.toStdString(),
              "Plik pamięci dzwonka jest uszkodzony.");
    EXPECT_EQ(ui::testing::ShownBoxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Form1, nullptr);
}

// A file named on the command line is opened as Open opens it: the full path its name, the
// text in the editor, unmarked. "--" ends the options, so a name may start with "-".
TEST(CommandLine, OpensTheFileGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *name : {"m.txt", "-m.txt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4c2 8d2\r\n16e2");
    }
    const QString home = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    struct Row {
        QStringList arguments;
        QString opened;
    };
    for (const Row &row :
         {Row{{dir.filePath("m.txt")}, dir.filePath("m.txt")},
          Row{{"m.txt"}, dir.filePath("m.txt")}, Row{{"--", "-m.txt"}, dir.filePath("-m.txt")}}) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        QString text, fileName, caption;
        bool named = false, modified = true;
        EXPECT_EQ(StartWith(row.arguments,
                            [&] {
                                text = Child<QPlainTextEdit>(*Form1, "Memo1")->toPlainText();
                                fileName = Form1->DocumentName();
                                named = Form1->HasFile();
                                modified = Form1->Modified();
                                caption = Form1->windowTitle();
                            }),
                  0);
        EXPECT_EQ(text.toStdString(), "4c2 8d2\n16e2");
        EXPECT_EQ(fileName.toStdString(), row.opened.toStdString());
        EXPECT_TRUE(named);
        EXPECT_FALSE(modified);
        EXPECT_EQ(caption.toStdString(), (App + " - " + row.opened).toStdString());
    }
    QDir::setCurrent(home);
}

// A name that is not in the system's encoding (UTF-8 here) is opened by its bytes, as an untitled
// document named after it: no QString spells that name, and a save under the name shown would
// write another file.
TEST(CommandLine, OpensANameThatIsNotUtf8ByItsBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray path = QFile::encodeName(dir.path()) + "/n\xe9v.txt";
    QFile file;
    ASSERT_TRUE(file.open(std::fopen(path.constData(), "wb"), QIODevice::WriteOnly,
                          QFileDevice::AutoCloseHandle));
    file.write("4c2 8d2");
    file.close();
    ui::testing::Reset();
    QString text, fileName;
    bool named = true, modified = true;
    EXPECT_EQ(StartWithBytes({path},
                             [&] {
                                 text = Child<QPlainTextEdit>(*Form1, "Memo1")->toPlainText();
                                 fileName = Form1->DocumentName();
                                 named = Form1->HasFile();
                                 modified = Form1->Modified();
                             }),
              0);
    EXPECT_TRUE(ui::testing::ShownBoxes().isEmpty());
    EXPECT_EQ(text.toStdString(), "4c2 8d2");
    EXPECT_EQ(fileName, QStringLiteral("n\uFFFDv.txt"));
    EXPECT_FALSE(named);
    EXPECT_FALSE(modified);
}

// Each file past the first is a window of its own: past five, the user is asked first, and
// "Nie" opens the first file alone.
TEST(CommandLine, ManyFilesAskBeforeOpeningTheirWindows) {
    QTemporaryDir dir;
    QStringList files;
    for (int k = 0; k < 6; ++k) {
        files << dir.filePath(QStringLiteral("m%1.txt").arg(k));
        QFile file(files.last());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("4c2");
    }
    ui::testing::Reset();
    ui::testing::SetNextAnswer(QMessageBox::No);
    QString fileName;
    EXPECT_EQ(StartWith(files, [&] { fileName = Form1->DocumentName(); }), 0);
    ASSERT_EQ(ui::testing::ShownBoxes().size(), 1);
    EXPECT_EQ(ui::testing::ShownBoxes()[0].text.toStdString(),
              "Plików do otwarcia: 6, każdy w osobnym oknie.\nOtworzyć wszystkie? Przy „Nie” "
              "otwarty zostanie tylko pierwszy.");
    EXPECT_EQ(fileName.toStdString(), files[0].toStdString());
}

// A file that cannot be opened gives Open's error over the window, which stays.
TEST(CommandLine, FileThatCannotBeOpenedGivesOpensError) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("brak.txt");
    ui::testing::Reset();
    ui::testing::SetNextAnswer(QMessageBox::Ok);
    bool windowUp = false;
    EXPECT_EQ(StartWith({missing}, [&] { windowUp = Form1->isVisible() && !Form1->HasFile(); }), 0);
    EXPECT_TRUE(windowUp);
    ASSERT_EQ(ui::testing::ShownBoxes().size(), 1);
    const auto box = ui::testing::ShownBoxes()[0];
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.caption, App);
    EXPECT_EQ(box.text.toStdString(),
              ("Nie można otworzyć pliku „" + missing + "”: nie ma takiego pliku ani folderu.")
                  .toStdString());
}

// A further file, which the first window hands to a program of its own (--cascade=N), opens
// in a window N steps down and right of the first one's place; one that cannot be opened gives
// its error and no window at all, and that program ends.
TEST(CommandLine, FurtherFilesOpenInCascadedWindows) {
    QTemporaryDir dir;
    QFile melody(dir.filePath("m.txt"));
    ASSERT_TRUE(melody.open(QIODevice::WriteOnly));
    melody.write("4c2");
    melody.close();
    QPoint first, second;
    EXPECT_EQ(StartWith({melody.fileName()}, [&] { first = Form1->pos(); }), 0);
    bool named = false;
    EXPECT_EQ(StartWith({"--cascade=1", melody.fileName()},
                        [&] {
                            second = Form1->pos();
                            named = Form1->HasFile();
                        }),
              0);
    EXPECT_TRUE(named);
    EXPECT_EQ(second - first, QPoint(ui::CascadeStep, ui::CascadeStep));

    ui::testing::Reset();
    ui::testing::SetNextAnswer(QMessageBox::Ok);
    bool ran = false;
    EXPECT_EQ(StartWith({"--cascade=2", dir.filePath("brak.txt")}, [&] { ran = true; }), 1);
    EXPECT_FALSE(ran);
    ASSERT_EQ(ui::testing::ShownBoxes().size(), 1);
    EXPECT_EQ(ui::testing::ShownBoxes()[0].icon, QMessageBox::Critical);
    EXPECT_NE(ui::testing::ShownBoxes()[0].text.indexOf(dir.filePath("brak.txt")), -1);
}

// Qt's own options work and are no file names; the program's style draws on the one chosen.
TEST(CommandLine, QtsOptionsWork) {
    QString style;
    EXPECT_EQ(StartWith({"-style", "Fusion"},
                        [&] {
                            const auto *own = qobject_cast<QProxyStyle *>(QApplication::style());
                            style = own ? own->baseStyle()->name() : QStringLiteral("<none>");
                        }),
              0);
    EXPECT_EQ(style.toStdString(), "fusion");

    QTemporaryDir dir;
    QFile sheet(dir.filePath("styl.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("QPlainTextEdit { color: #123456; }");
    sheet.close();
    QString platform, styleSheet;
    bool named = true;
    EXPECT_EQ(StartWith({"-platform", "minimal", "-stylesheet", sheet.fileName()},
                        [&] {
                            platform = QGuiApplication::platformName();
                            styleSheet = qApp->styleSheet();
                            named = Form1->HasFile();
                            // Qt keeps a style sheet from one application object to the next.
                            qApp->setStyleSheet(QString());
                        }),
              0);
    EXPECT_EQ(platform.toStdString(), "minimal");
    EXPECT_EQ(styleSheet.toStdString(), "file:///" + sheet.fileName().toStdString());
    EXPECT_FALSE(named);
}

// An option neither Qt nor the program knows: the usage line on standard error, status 2, and
// no window.
TEST(CommandLine, UnknownOptionGivesTheUsageAndStatus2) {
    bool prepared = false;
    testing::internal::CaptureStderr();
    const int result = StartWith({"--tempo", "140"}, {}, [&] { prepared = true; });
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(prepared);
    // After whatever Qt itself said on the way.
    const std::string said = "StartTest: nieznana opcja „--tempo”\n"
                             "Użycie: StartTest [-style STYL] [-stylesheet PLIK] "
                             "[-platform PLATFORMA] [--] [PLIK...]\n";
    EXPECT_TRUE(err.size() >= said.size() &&
                err.compare(err.size() - said.size(), said.size(), said) == 0)
        << err;
}

TEST(CommandLine, HelpGivesTheUsage) {
    testing::internal::CaptureStdout();
    const int result = StartWith({"--help"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out.rfind("Użycie: StartTest ", 0), 0u) << out;
}

TEST(CommandLine, ShortHelpIsTheHelp) {
    testing::internal::CaptureStdout();
    const int longResult = StartWith({"--help"});
    const std::string help = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    const int result = StartWith({"-h"});
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(longResult, 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, help);
    EXPECT_NE(out.find("--version"), std::string::npos) << out;
}

// GNU style: the package and its version, then the licence line; no window, no file opened.
TEST(CommandLine, VersionNamesThePackageAndItsLicence) {
    bool prepared = false;
    testing::internal::CaptureStdout();
    const int result =
        StartWith({"--version", "nie-ma-takiego-pliku.txt"}, {}, [&] { prepared = true; });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(prepared);
    EXPECT_EQ(out.rfind("zelvaro " ZELVARO_VERSION "\nLicencja GPLv3+: GNU GPL wersja 3 albo "
                        "późniejsza <https://gnu.org/licenses/gpl.html>.\n",
                        0),
              0u)
        << out;
}

// After "--" everything is a file name, "--version" and "-h" included.
TEST(CommandLine, AfterTheEndOfOptionsNothingIsAnOption) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("-h")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("4c2");
    file.close();
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QString text;
    const int result = StartWith(
        {"--", "-h"}, [&] { text = Child<QPlainTextEdit>(*Form1, "Memo1")->toPlainText(); });
    QDir::setCurrent(before);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text.toStdString(), "4c2");
}
