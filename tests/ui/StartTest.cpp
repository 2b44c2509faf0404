// The program's start as the programs make it (RunProgram), on the offscreen platform: the
// first screen comes up without any of Qt's image-format plugins, which only images the user
// asks for later (a box's icon, a file dialog) need.
#include "app/Program.h"
#include "tests/ui/AnsweredDialogs.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include <gtest/gtest.h>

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

TEST(Start, FirstScreenLoadsNoImagePlugin) {
    bool painted = false;
    QStringList plugins;
    PaintCounter counter;
    const int result = RunProgram(
        "StartTest", QStringLiteral("Syntezator dzwonków Zelvaro"), {},
        [&] {
            // After the loop: a plugin loaded at any time while the first screen stood, by
            // its painting or by what came after it, is still mapped here.
            plugins = ImagePluginsMapped();
        },
        [&] {
            Form1->Memo1->viewport()->installEventFilter(&counter);
            QTimer::singleShot(0, [&] {
                painted = QTest::qWaitFor([&] { return counter.painted > 0; });
                Form1->close();
            });
        });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(painted);
    EXPECT_TRUE(plugins.isEmpty()) << plugins.join(QLatin1Char('\n')).toStdString();
}

// A start that fails shows its error and ends the program with a failure status.
TEST(Start, StartErrorEndsWithFailure) {
    ui::testing::Reset();
    ui::testing::SetNextAnswer(QMessageBox::Ok);
    const int result = RunProgram("StartTest", QStringLiteral("Syntezator dzwonków Zelvaro"), [] {
        throw std::runtime_error("Plik pamięci dzwonka jest uszkodzony.");
    });
    EXPECT_NE(result, 0);
    ASSERT_EQ(ui::testing::ShownBoxes().size(), 1);
    EXPECT_EQ(ui::testing::ShownBoxes()[0].text.toStdString(),
              "Plik pamięci dzwonka jest uszkodzony.");
    EXPECT_EQ(ui::testing::ShownBoxes()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(Form1, nullptr);
}
