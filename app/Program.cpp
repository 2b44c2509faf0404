// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Program.h"

#include "platform/Version.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/MainForm.h"
#include "ui/ProgramStyle.h"
#include "ui/TempoDialog1.h"
#include "ui/WindowFit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Program)
};

void ShowStartError(const QString &title, const QString &message) {
    ui::ShowMessageBox(nullptr, QMessageBox::Critical, title, message, QMessageBox::Ok,
                       QMessageBox::Ok);
}

const QString CascadeOption = QStringLiteral("--cascade=");

// What is left of the command line once Qt has taken its own options out of it. The file
// names are their bytes: a name that is not in the system's encoding still names its file.
struct CommandLine {
    QList<QByteArray> files;
    // --cascade=N: the program was started by its first window for a further file, the N-th;
    // its window opens N steps beside the first, and only if the file opens.
    int cascade = 0;
    QString unknown; // the first option neither Qt nor the program knows
};

CommandLine ReadCommandLine(int argc, char **argv) {
    CommandLine line;
    bool optionsEnd = false;
    const QByteArray cascade = CascadeOption.toLatin1();
    for (int i = 1; i < argc && argv[i]; ++i) {
        const QByteArray a(argv[i]);
        if (optionsEnd || !a.startsWith('-') || a == "-")
            line.files << a;
        else if (a == "--")
            optionsEnd = true;
        else if (a.startsWith(cascade) && a.mid(cascade.size()).toInt() > 0)
            line.cascade = a.mid(cascade.size()).toInt();
        else if (line.unknown.isEmpty())
            line.unknown = QString::fromLocal8Bit(a);
    }
    return line;
}

// The program started again on file, the n-th, detached from this one as
// QProcess::startDetached starts it, but with the name's bytes as they are: QProcess's
// arguments are text, and would spell a name that is not in the system's encoding as another
// one. False when it could not start.
bool StartWindowFor(const QByteArray &file, qsizetype n) {
    const QByteArray program = QFile::encodeName(QCoreApplication::applicationFilePath());
    QByteArray cascade = (CascadeOption + QString::number(n)).toLatin1(), optionsEnd("--"),
               name(file);
    char *const argv[] = {const_cast<char *>(program.constData()), cascade.data(),
                          optionsEnd.data(), name.data(), nullptr};
    // The exec's failure comes back through a pipe that a successful exec closes.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = ::fork();
    if (middle == 0) {
        // Only what is safe between fork and exec: the middle process ends at once, so the
        // window's program is no child of this one and is reaped by the system.
        ::setsid();
        const pid_t window = ::fork();
        if (window == 0)
            ::execv(argv[0], argv);
        if (window <= 0) {
            const int error = errno;
            (void)!::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    ::close(report[1]);
    int error = 0;
    bool started = middle > 0;
    if (started) {
        int status = 0;
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        ssize_t got;
        while ((got = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
        }
        started = got == 0;
    }
    ::close(report[0]);
    return started;
}

// Qt's own options, as QApplication, QGuiApplication and the X11 platform take them out of the
// command line (with "-" or "--"): those whose value is the next word, those written with
// "=" and their value in one word, and those without a value.
constexpr std::string_view QtValueOptions[] = {
    "style",           "stylesheet", "platform",     "platformpluginpath",
    "platformtheme",   "plugin",     "session",      "qmljsdebugger",
    "qwindowgeometry", "geometry",   "qwindowtitle", "title",
    "qwindowicon",     "icon",       "display",      "name",
    "visual"};
constexpr std::string_view QtJoinedOptions[] = {"style=", "stylesheet=", "qmljsdebugger="};
constexpr std::string_view QtFlagOptions[] = {"reverse", "testability", "nograb",
                                              "dograb",  "widgetcount", "qdevel"};

// What the command line asks for before Qt starts, read from its words as given, so that
// the answer needs no display: to start, the help, the version, or an option neither Qt nor
// the program knows.
struct EarlyAnswer {
    enum Kind { Start, Help, Version, Unknown } kind = Start;
    QString unknown;
};

// The program's own option for the windows it starts beside its first (CommandLine::cascade).
constexpr std::string_view CascadeEarly = "--cascade=";

EarlyAnswer ReadEarly(int argc, char **argv) {
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view a(argv[i]);
        if (a == "--")
            break;
        if (a == "-h" || a == "--help")
            return {EarlyAnswer::Help, {}};
        if (a == "--version")
            return {EarlyAnswer::Version, {}};
        if (a.size() < 2 || a[0] != '-' || a.rfind(CascadeEarly, 0) == 0)
            continue;
        const std::string_view name = a.substr(a.rfind("--", 0) == 0 ? 2 : 1);
        const auto among = [&](const auto &names) {
            return std::find(std::begin(names), std::end(names), name) != std::end(names);
        };
        const bool joined =
            std::any_of(std::begin(QtJoinedOptions), std::end(QtJoinedOptions),
                        [&](std::string_view prefix) { return name.rfind(prefix, 0) == 0; });
        if (among(QtValueOptions) && i + 1 < argc && argv[i + 1])
            ++i;
        else if (!joined && !among(QtFlagOptions))
            return {EarlyAnswer::Unknown, QString::fromLocal8Bit(argv[i])};
    }
    return {};
}

QString Usage(const QString &program) {
    return Texts::tr("Użycie: %1 [-style STYL] [-stylesheet PLIK] [-platform PLATFORMA] "
                     "[--] [PLIK...]\n")
        .arg(program);
}

QString UnknownOption(const QString &program, const QString &option) {
    return Texts::tr("%1: nieznana opcja „%2”\n").arg(program, option) + Usage(program);
}

// Windows the command line opens without asking.
constexpr qsizetype MaxWindowsUnasked = 5;

void Print(FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int RunProgram(int &argc, char **argv, const QString &designedCaption,
               const std::function<void()> &prepare, const std::function<void()> &finish,
               const std::function<void(const ui::WindowSeams &)> &created) {
    return RunProgram(
        argc, argv, [designedCaption] { return designedCaption; }, prepare, finish, created);
}

int RunProgram(int &argc, char **argv, const std::function<QString()> &designedCaption,
               const std::function<void()> &prepare, const std::function<void()> &finish,
               const std::function<void(const ui::WindowSeams &)> &created) {
    const QString program =
        QFileInfo(argc > 0 && argv[0] ? QString::fromLocal8Bit(argv[0]) : QStringLiteral("zelvaro"))
            .fileName();
    const EarlyAnswer early = ReadEarly(argc, argv);
    // Answered without a display, but in the program's language: a core application, which
    // needs none, carries the translation.
    std::optional<QCoreApplication> core;
    if (early.kind != EarlyAnswer::Start) {
        core.emplace(argc, argv);
        ui::InstallTranslation(*core, ui::ProgramLanguage());
    }
    switch (early.kind) {
    case EarlyAnswer::Help:
        Print(stdout,
              Usage(program) +
                  Texts::tr("Otwiera okno melodii, a w nim PLIK, jak polecenie Otwórz; każdy "
                            "następny PLIK w oknie obok.\n"
                            "\n"
                            "Opcje:\n"
                            "  -style STYL          styl okna Qt, na przykład Fusion\n"
                            "  -stylesheet PLIK     arkusz stylów Qt z pliku\n"
                            "  -platform PLATFORMA  platforma okien Qt, na przykład xcb "
                            "albo wayland\n"
                            "  --                   koniec opcji: dalej same nazwy plików\n"
                            "  -h, --help           wyświetl tę pomoc\n"
                            "  --version            wyświetl wersję programu i jego "
                            "licencję\n"
                            "\n"
                            "Inne opcje Qt działają jak w każdym programie Qt.\n"));
        return 0;
    case EarlyAnswer::Version:
        Print(stdout, QString::fromStdString(platform::VersionText()));
        return 0;
    case EarlyAnswer::Unknown:
        Print(stderr, UnknownOption(program, early.unknown));
        return 2;
    case EarlyAnswer::Start:
        break;
    }
    // Qt takes its own options (-style, -stylesheet, -platform and the rest) out of argv.
    QApplication application(argc, argv);
    const CommandLine line = ReadCommandLine(argc, argv);
    if (!line.unknown.isEmpty()) {
        Print(stderr, UnknownOption(program, line.unknown));
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("zelvaro"));
    // Task bars on Wayland find the menu entry, and with it the bell icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("zelvaro"));
    ui::InstallProgramStyle();
    int status = 0;
    ui::InstallTranslation(application, ui::ProgramLanguage());
    const QString caption = designedCaption();
    try {
        if (prepare)
            prepare();
        // The first window created is the main window: when it closes, the program ends.
        const ui::WindowSeams window = CreateForms(caption);
        ui::DocumentGate &document = window.document;
        if (created)
            created(window);
        QWidget *const shown = document.Window();
        if (line.cascade > 0) {
            // A further file's window: beside the first, and none at all for a file that
            // cannot be opened, once its box has said why.
            const QRect frame(shown->pos(), shown->frameGeometry().size());
            shown->move(ui::CascadedFrame(frame, line.cascade, shown->screen()->availableGeometry())
                            .topLeft());
            if (!line.files.isEmpty() && !document.OpenFileNamed(line.files.constFirst())) {
                DestroyForms();
                return 1;
            }
        }
        shown->show();
        // The window holds one document: the first file is opened in it, as Open opens it,
        // and every other one in a program of its own, cascaded beside it. Past a handful of
        // windows the user says whether that many are meant.
        qsizetype opened = line.files.size();
        if (opened > MaxWindowsUnasked &&
            ui::ShowMessageBox(document.Window(), QMessageBox::Warning, document.Caption(),
                               Texts::tr("Plików do otwarcia: %1, każdy w osobnym oknie.\n"
                                         "Otworzyć wszystkie? Przy „Nie” otwarty zostanie "
                                         "tylko pierwszy.")
                                   .arg(opened),
                               QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) != QMessageBox::Yes)
            opened = 1;
        if (line.cascade == 0 && !line.files.isEmpty())
            document.OpenFileNamed(line.files.constFirst());
        for (qsizetype i = 1; i < opened; ++i)
            if (!StartWindowFor(line.files[i], i))
                ui::ShowMessageBox(document.Window(), QMessageBox::Warning, document.Caption(),
                                   Texts::tr("Nie można otworzyć pliku %1 w nowym oknie: "
                                             "programu nie udało się uruchomić.")
                                       .arg(QFile::decodeName(line.files[i])),
                                   QMessageBox::Ok, QMessageBox::Ok);
        QApplication::exec();
        if (finish)
            finish();
    } catch (const std::exception &e) {
        ShowStartError(caption, QString::fromUtf8(e.what()));
        status = 1;
    } catch (...) {
        ShowStartError(caption, QString());
        status = 1;
    }
    DestroyForms();
    return status;
}
