#include "app/Program.h"

#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/ProgramStyle.h"
#include "ui/TempoDialog1.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <exception>

namespace {

void ShowStartError(const QString &title, const QString &message) {
    ui::ShowMessageBox(nullptr, QMessageBox::Critical, title, message, QMessageBox::Ok,
                       QMessageBox::Ok);
}

// What is left of the command line once Qt has taken its own options out of it.
struct CommandLine {
    QStringList files;
    QString unknown; // the first option neither Qt nor the program knows
};

CommandLine ReadCommandLine(const QStringList &arguments) {
    CommandLine line;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (optionsEnd || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-"))
            line.files << a;
        else if (a == QLatin1String("--"))
            optionsEnd = true;
        else if (line.unknown.isEmpty())
            line.unknown = a;
    }
    return line;
}

// "--help" among the options: looked for before Qt starts, so that it answers without a
// display too. Qt has no option of that name.
bool AsksForHelp(int argc, char **argv) {
    for (int i = 1; i < argc && argv[i]; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--")
            return false;
        if (a == "--help")
            return true;
    }
    return false;
}

QString Usage(const QString &program) {
    return QStringLiteral("Użycie: %1 [-style STYL] [-stylesheet PLIK] [-platform PLATFORMA] "
                          "[--] [PLIK...]\n")
        .arg(program);
}

void Print(FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int RunProgram(int &argc, char **argv, const QString &designedCaption,
               const std::function<void()> &prepare, const std::function<void()> &finish,
               const std::function<void(const ui::WindowSeams &)> &created) {
    const QString program =
        QFileInfo(argc > 0 && argv[0] ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("zelvaro"))
            .fileName();
    if (AsksForHelp(argc, argv)) {
        Print(stdout,
              Usage(program) + QStringLiteral("Otwiera okno melodii, a w nim PLIK, jak polecenie "
                                              "Otwórz; każdy następny PLIK w oknie obok.\n"
                                              "Opcje Qt, między innymi -style, -stylesheet i "
                                              "-platform, działają jak w każdym programie Qt.\n"));
        return 0;
    }
    // Qt takes its own options (-style, -stylesheet, -platform and the rest) out of argv.
    QApplication application(argc, argv);
    const CommandLine line = ReadCommandLine(QCoreApplication::arguments());
    if (!line.unknown.isEmpty()) {
        Print(stderr, QStringLiteral("%1: nieznana opcja „%2”\n").arg(program, line.unknown) +
                          Usage(program));
        return 2;
    }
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
        const ui::WindowSeams window = CreateForms(designedCaption);
        ui::DocumentGate &document = window.document;
        if (created)
            created(window);
        document.Window()->show();
        // The window holds one document: the first file is opened in it, as Open opens it,
        // and every other one in a program of its own beside it.
        if (!line.files.isEmpty())
            document.OpenFile(line.files.constFirst());
        for (qsizetype i = 1; i < line.files.size(); ++i)
            if (!QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                         {QStringLiteral("--"), line.files[i]}))
                ui::ShowMessageBox(document.Window(), QMessageBox::Warning, document.Caption(),
                                   QStringLiteral("Nie można otworzyć pliku %1 w nowym oknie: "
                                                  "programu nie udało się uruchomić.")
                                       .arg(line.files[i]),
                                   QMessageBox::Ok, QMessageBox::Ok);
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
