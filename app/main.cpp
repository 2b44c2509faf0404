// zelvaro: the melody editor and ringer programmer, talking to the parallel port through ppdev.
#include "Application.h"
#include "Dialogs.h"
#include "MainForm.h"

#include <QApplication>
#include <exception>

int main(int argc, char *argv[]) {
    // The program reads no command line, so Qt is given none either.
    int qtArgc = 1;
    char *qtArgv[] = {argc > 0 ? argv[0] : const_cast<char *>("zelvaro"), nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("zelvaro"));
    const QString title = ui::ApplicationTitle();
    try {
        ui::InstallPolishTranslation(application);
        // The first window created is the main window: when it closes, the program ends.
        Form1 = new TForm1;

        // The tempo dialog (TTempoDialog, unit TempoDialog1) is created here, right after
        // Form1, and stays hidden until the programming command shows it.

        Form1->show();
        QApplication::exec();
    } catch (const std::exception &e) {
        ui::ShowMessageBox(nullptr, QMessageBox::Critical, title, QString::fromUtf8(e.what()),
                           QMessageBox::Ok, QMessageBox::Ok);
    } catch (...) {
        ui::ShowMessageBox(nullptr, QMessageBox::Critical, title, QString(), QMessageBox::Ok,
                           QMessageBox::Ok);
    }
    delete Form1;
    Form1 = nullptr;
    return 0;
}
