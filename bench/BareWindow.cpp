// The reference for zelvaro's start-up and memory: the barest Qt 6 window with a plain-text
// editor, at the main window's size and place. bench/measure-start.sh runs it side by side with
// the programs.
#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setCentralWidget(new QPlainTextEdit(&window));
    window.move(304, 120);
    window.resize(602, 567);
    window.show();
    return QApplication::exec();
}
