// The program's start as the programs make it (RunProgram), on the offscreen platform: the
// first screen comes up without any of Qt's image-format plugins, which only images the user
// asks for later (a box's icon, a file dialog) need.
#include "app/Program.h"
#include "ui/MainForm.h"

#include <QFile>
#include <QTest>
#include <QTimer>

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

TEST(Start, FirstScreenLoadsNoImagePlugin) {
    bool shown = false;
    QStringList plugins;
    const int result =
        RunProgram("StartTest", QStringLiteral("Syntezator dzwonków Zelvaro"), {}, {}, [&] {
            QTimer::singleShot(0, [&] {
                shown = QTest::qWaitForWindowExposed(Form1);
                QTest::qWait(200); // painted, idle
                plugins = ImagePluginsMapped();
                Form1->close();
            });
        });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(plugins.isEmpty()) << plugins.join(QLatin1Char('\n')).toStdString();
}
