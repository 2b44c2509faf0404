// SPDX-License-Identifier: GPL-3.0-or-later
// The reference for zelvaro's start-up, memory, typing and opening: the barest Qt 6 window with
// a menu bar and a plain-text editor, at the main window's size and place, whose one command
// (Ctrl+O) opens a UTF-8 text through Qt's file dialog. The window benchmarks run it side by
// side with the programs. With --design-settings the editor is set as the melody editor is by
// the window's design: both scroll bars always shown and lines not wrapped, the two settings
// that cost time of their own (the scroll bars' painting, the longest line's width).
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    auto *edit = new QPlainTextEdit(&window);
    window.setCentralWidget(edit);
    if (QCoreApplication::arguments().contains(QStringLiteral("--design-settings"))) {
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("&Plik"));
    file->addAction(QStringLiteral("&Otwórz"), QKeySequence(Qt::CTRL | Qt::Key_O), edit, [&] {
        QFileDialog dialog(&window);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        if (!dialog.exec() || dialog.selectedFiles().isEmpty())
            return;
        QFile f(dialog.selectedFiles().constFirst());
        if (f.open(QIODevice::ReadOnly))
            edit->setPlainText(QString::fromUtf8(f.readAll()));
    });
    window.move(304, 120);
    window.resize(602, 567);
    window.show();
    return QApplication::exec();
}
