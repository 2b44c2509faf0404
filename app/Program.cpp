#include "app/Program.h"

#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/ProgramStyle.h"
#include "ui/TempoDialog1.h"

#include <QApplication>
#include <exception>

namespace {

void ShowStartError(const QString &title, const QString &message) {
    ui::ShowMessageBox(nullptr, QMessageBox::Critical, title, message, QMessageBox::Ok,
                       QMessageBox::Ok);
}

} // namespace

int RunProgram(const char *argv0, const QString &designedCaption,
               const std::function<void()> &prepare, const std::function<void()> &finish,
               const std::function<void()> &created) {
    // The program reads no command line, so Qt is given none either.
    int qtArgc = 1;
    char *qtArgv[] = {const_cast<char *>(argv0 ? argv0 : "zelvaro"), nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("zelvaro"));
    // Task bars on Wayland find the menu entry, and with it the bell icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvaro"));
    ui::InstallProgramStyle();
    int status = 0;
    try {
        ui::InstallPolishTranslation(application);
        if (prepare)
            prepare();
        // The first window created is the main window: when it closes, the program ends.
        CreateForms(designedCaption);
        if (created)
            created();
        Form1->show();
        QApplication::exec();
        if (finish)
            finish();
    } catch (const std::exception &e) {
        ShowStartError(designedCaption, QString::fromUtf8(e.what()));
        status = 1;
    } catch (...) {
        ShowStartError(designedCaption, QString());
        status = 1;
    }
    DestroyForms();
    return status;
}
