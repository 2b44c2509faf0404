// SPDX-License-Identifier: GPL-3.0-or-later
// The program started as zelvaro starts (RunProgram), in each language its locale chooses, on the
// offscreen platform: every text it can be made to show is walked (the caption, the menus and
// their actions, the status texts, the count line and the editor's tips, every box a command
// brings up with its details, every dialog with its widgets), and under an English locale none
// of them is Polish, under a Polish or C one the same walk finds the Polish texts.
#include "app/Program.h"
#include "editor/CountLine.h"
#include "editor/MelodyText.h"
#include "tests/ui/AnsweredDialogs.h"
#include "tests/ui/WindowChild.h"
#include "ui/DocumentGate.h"
#include "ui/FirmwareCommand.h"
#include "ui/MainForm.h"
#include "ui/ProgrammerCommand.h"
#include "ui/StatusPanelWidget.h"
#include "ui/VirtualRingerInfo.h"
#include "ui/WindowSeams.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Polish by its letters, or by a word English does not have.
bool LooksPolish(const QString &text) {
    static const QRegularExpression polish(
        QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]|\\b(nie|jest|albo|się|lub|oraz|przez|dzwonek|"
                       "dzwonka|plik|pliku|nuta|nuty|Plik|Edycja|Układ|Nowy|Zapisz|Wyjście|"
                       "Gotów|Bez)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return polish.match(text).hasMatch();
}

// Every text a user reads of the widget and its children.
void WidgetTexts(const QWidget *widget, QStringList &texts) {
    texts << widget->windowTitle() << widget->toolTip() << widget->statusTip();
    for (const QObject *child : widget->findChildren<QObject *>()) {
        if (const auto *w = qobject_cast<const QWidget *>(child))
            texts << w->toolTip() << w->statusTip();
        if (const auto *label = qobject_cast<const QLabel *>(child))
            texts << label->text();
        if (const auto *button = qobject_cast<const QAbstractButton *>(child))
            texts << button->text();
        if (const auto *group = qobject_cast<const QGroupBox *>(child))
            texts << group->title();
        if (const auto *line = qobject_cast<const QLineEdit *>(child))
            texts << line->placeholderText();
        if (const auto *combo = qobject_cast<const QComboBox *>(child))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i) << combo->itemData(i, Qt::ToolTipRole).toString();
    }
}

void MenuTexts(const QMenu *menu, QStringList &texts, QList<QAction *> &commands) {
    texts << menu->title();
    for (QAction *action : menu->actions()) {
        texts << action->text() << action->toolTip() << action->statusTip();
        if (action->menu())
            MenuTexts(action->menu(), texts, commands);
        else if (!action->isSeparator())
            commands << action;
    }
}

struct Walk {
    QStringList texts;
    QStringList shown; // each text with where it was found, for the failure's message
    void Add(const QString &where, const QStringList &found) {
        for (const QString &text : found)
            if (!text.trimmed().isEmpty()) {
                texts << text;
                shown << where + QStringLiteral(": ") + text;
            }
    }
};

// Walks the window and everything its commands bring up. A modal dialog is read and rejected
// from a timer; every box and file dialog is answered by cancelling it.
Walk WalkTheWindow(TForm1 &window) {
    Walk walk;
    walk.Add(QStringLiteral("caption"), {window.windowTitle()});
    QStringList texts;
    QList<QAction *> commands;
    for (QAction *action : window.menuBar()->actions())
        if (action->menu())
            MenuTexts(action->menu(), texts, commands);
    walk.Add(QStringLiteral("menus"), texts);
    // Panel1 is the window's status panel (the class has no meta-object of its own to find it by).
    walk.Add(QStringLiteral("status texts"),
             static_cast<ui::StatusPanelWidget *>(Child<QWidget>(window, "Panel1"))->StatusTexts());

    // A melody with a broken note, a note past the end of what the ringer holds, and text that
    // is no note: the count line and the tips say something about each.
    QString melody = QStringLiteral("4c2 8 x 4h2 16.#f1 ");
    for (int k = 0; k < 64; ++k)
        melody += QStringLiteral("8c2 ");
    Child<QPlainTextEdit>(window, "Memo1")->setPlainText(melody);
    QStringList tips;
    for (int position = 0; position < 40; ++position)
        tips << editor::DescribePosition(melody, position, 125).text;
    tips << editor::DescribePosition(melody, melody.size() - 2, 125).text;
    walk.Add(QStringLiteral("tips"), tips);
    QStringList line;
    WidgetTexts(&window, line);
    // The count line draws its text itself.
    for (const QWidget *widget : window.findChildren<QWidget *>())
        if (const auto *count = dynamic_cast<const editor::CountLine *>(widget))
            line << count->text();
    walk.Add(QStringLiteral("window"), line);

    ui::testing::Reset();
    ui::testing::SetStrict(true);
    for (QAction *command : std::as_const(commands)) {
        // Exit ends the walk, and what is disabled cannot be reached.
        if (command->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_F4)) ||
            !command->isEnabled())
            continue;
        // Each dialog the command brings up is read, then closed; a second timer follows a
        // dialog that brings up another.
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                QStringList found;
                WidgetTexts(dialog, found);
                walk.Add(command->text() + QStringLiteral(" → dialog"), found);
                dialog->done(QDialog::Rejected);
            }
        });
        reader.start(20);
        command->trigger();
        QApplication::processEvents();
        reader.stop();
        // The cable's run fails on the machine's port: its box is one of those walked.
        Child<QPlainTextEdit>(window, "Memo1")->setPlainText(melody);
    }
    for (const ui::testing::ShownBox &box : ui::testing::ShownBoxes())
        walk.Add(QStringLiteral("box"), {box.caption, box.text, box.details});
    ui::testing::SetStrict(false);
    return walk;
}

// Runs zelvaro's window, with the virtual program's additions too, under the environment given.
Walk StartAndWalk(const std::vector<std::pair<const char *, const char *>> &environment) {
    QTemporaryDir config;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        ::unsetenv(name);
    ::setenv("XDG_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
    for (const auto &[name, value] : environment)
        ::setenv(name, value, 1);
    char name[] = "EnglishWindowTest";
    char *argv[] = {name, nullptr};
    int argc = 1;
    Walk walk;
    const int status = RunProgram(
        argc, argv, ui::ApplicationTitle, nullptr, nullptr, [&](const ui::WindowSeams &window) {
            auto *programmer =
                new ui::ProgrammerCommand(window.document, window.status, window.ringer);
            new ui::FirmwareCommand(window.document, window.ringer, *programmer);
            ui::AddVirtualRingerInfo(window.document, QStringLiteral("/nonexistent/ringer.eeprom"));
            QTimer::singleShot(0, [&] {
                walk = WalkTheWindow(*Form1);
                // The melody typed is not saved.
                ui::testing::SetNextAnswer(QMessageBox::No);
                Form1->close();
            });
        });
    EXPECT_EQ(status, 0);
    return walk;
}

} // namespace

TEST(EnglishWindow, ShowsNoPolishUnderAnEnglishLocale) {
    const Walk walk = StartAndWalk({{"LANG", "en_US.UTF-8"}});
    QStringList polish;
    for (qsizetype k = 0; k < walk.texts.size(); ++k)
        if (LooksPolish(walk.texts[k]))
            polish << walk.shown[k];
    EXPECT_TRUE(polish.isEmpty()) << qPrintable(polish.join(QLatin1Char('\n')));
    // The walk read the English window: its menus, its caption and a box from a command.
    for (const QString &expected :
         {QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&Chip"),
          QStringLiteral("Zelvaro Ringtone Synthesizer - Untitled.txt")})
        EXPECT_TRUE(walk.texts.contains(expected)) << qPrintable(expected);
    EXPECT_TRUE(walk.shown.filter(QStringLiteral("box: ")).size() > 0);
    EXPECT_TRUE(walk.shown.filter(QStringLiteral("dialog: ")).size() > 0);
}

TEST(EnglishWindow, ThePolishOfAPolishOrCLocaleIsSeenByTheSameWalk) {
    for (const char *locale : {"pl_PL.UTF-8", "C"}) {
        const Walk walk = StartAndWalk({{"LANG", locale}});
        for (const QString &expected :
             {QStringLiteral("&Plik"), QStringLiteral("&Układ"),
              QStringLiteral("Syntezator dzwonków Zelvaro - Bez Nazwy.txt")})
            EXPECT_TRUE(walk.texts.contains(expected)) << locale << " " << qPrintable(expected);
        EXPECT_TRUE(std::any_of(walk.texts.begin(), walk.texts.end(), LooksPolish)) << locale;
    }
}

TEST(EnglishWindow, TheSettingOverridesTheLocale) {
    // [Window] Language in the configuration file wins over an English locale.
    const auto walkWith = [](const char *setting, const char *locale) {
        QTemporaryDir config;
        QDir(config.path()).mkpath(QStringLiteral("zelvaro"));
        QFile file(config.filePath(QStringLiteral("zelvaro/zelvaro.conf")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("[Window]\nLanguage=") + setting + "\n");
        file.close();
        const QByteArray folder = config.path().toLocal8Bit();
        return StartAndWalk({{"LANG", locale}, {"XDG_CONFIG_HOME", folder.constData()}});
    };
    EXPECT_TRUE(walkWith("pl", "en_US.UTF-8").texts.contains(QStringLiteral("&Plik")));
    EXPECT_TRUE(walkWith("en", "pl_PL.UTF-8").texts.contains(QStringLiteral("&File")));
}

// What the window programs answer before any window, in the same language: --help, --version
// and an unknown option.
TEST(EnglishWindow, TheCommandLineIsAnsweredInTheLanguage) {
    const struct {
        const char *locale;
        const char *arguments;
        const char *expected;
    } rows[] = {
        {"en_US.UTF-8", "--help", "Usage: zelvaro [-style STYLE]"},
        {"en_US.UTF-8", "--version", "License GPLv3+: GNU GPL version 3 or later"},
        {"en_US.UTF-8", "--bogus", "zelvaro: unknown option “--bogus”"},
        {"pl_PL.UTF-8", "--help", "Użycie: zelvaro [-style STYL]"},
        {"C", "--version", "Licencja GPLv3+: GNU GPL wersja 3 albo późniejsza"},
    };
    QTemporaryDir dir;
    for (const auto &row : rows) {
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        const QByteArray command = "env -u LC_ALL -u LC_MESSAGES -u LANGUAGE XDG_CONFIG_HOME='" +
                                   dir.path().toLocal8Bit() + "' LANG=" + row.locale + " '" +
                                   ZELVARO_BINARY + "' " + row.arguments + " >'" +
                                   out.toLocal8Bit() + "' 2>&1";
        std::system(command.constData());
        QFile file(out);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString said = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(said.contains(QString::fromUtf8(row.expected)))
            << row.locale << " " << row.arguments << ":\n"
            << qPrintable(said);
    }
}
