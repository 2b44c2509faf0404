// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainForm.h"

#include "editor/CountLine.h"
#include "editor/MelodyView.h"
#include "melody/Compile.h"
#include "melody/RingerImage.h"
#include "melody/TBuffer.h"
#include "melody/TempoHeader.h"
#include "platform/Ticks.h"
#include "programmer/AvrdudeSettings.h"
#include "ringer/RingerProtocol.h"
#include "ringer/TSPI.h"
#include "ui/Application.h"
#include "ui/CableSession.h"
#include "ui/CommandHost.h"
#include "ui/Dialogs.h"
#include "ui/MidiCommands.h"
#include "ui/Playback.h"
#include "ui/RecentMenu.h"
#include "ui/RingerReadback.h"
#include "ui/RingerRuns.h"
#include "ui/RtttlCommands.h"
#include "ui/SessionEnd.h"
#include "ui/StatusPanelWidget.h"
#include "ui/TempoDialog1.h"
#include "ui/WindowFit.h"
#include "ui/icons/bell.xpm"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <exception>
#include <utility>

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(MainForm)
};

const char *const FilterTxt = QT_TRANSLATE_NOOP("MainForm", "Pliki tekstowe (*.txt)");
// Left 304, top 120, outer size 602 x 567: where the window has always opened.
constexpr QRect WindowFrame(304, 120, 602, 567);

// The object under its member's name, by which the window's tests find it.
template <typename T> T *Named(T *object, const char *name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

// The designed place and size, on the window's screen.
QRect OpeningFrame(const QWidget *window) {
    return ui::FrameOnScreen(WindowFrame, window->screen());
}

} // namespace

TForm1::TForm1(const QString &designedCaption, QWidget *parent)
    : QMainWindow(parent), Ringtone(nullptr), Spi(nullptr), MelodyTempo(0) {
    setWindowTitle(designedCaption);
    CreateComponents();
    CreateActions();
    Document = std::make_unique<ui::WindowDocument>(
        this, Memo1, *Commands, *Panel, *OpenDialog1, *FileSaveAs1Dialog,
        ui::WindowDocument::Actions{FileNew1, FileSave1, FileSaveAs1},
        [this](const QString &path) { emit FileUsed(path); });
    CreateMenus();
    Cable = std::make_unique<ui::CableSession>(static_cast<ui::CableSteps &>(*this));
    ui::RingerRuns::Window window;
    window.stopPlaying = [this] { Playback->Stop(); };
    window.ended = [this] {
        if (Commands->Depth() == 0)
            EndCommand();
    };
    Runs = new ui::RingerRuns(*this, *Panel, Pace, *Cable, std::move(window), this);
    connect(Runs, &ui::RingerRuns::BusyChanged, this, &TForm1::RingerBusyChanged);
    ui::FollowSessionEnd(this, *Runs, *Commands,
                         {[this] { return QueryClose(); }, [this] { return Modified(); }});
    Runs->AddRingerCommand(ChipProgramEEPROM1);
    RtttlCommands = new ui::RtttlCommands(*this, *Panel, MelodyTempo);
    MidiCommands = new ui::MidiCommands(*this, *Panel, MelodyTempo);
    RingerReadback = new ui::RingerReadback(*this, *Panel, *Runs, MelodyTempo);
    // The tempo dialog is made after the window; asked for, it is there.
    Playback = new ui::Playback(*this, *Panel, MelodyTempo, [] {
        if (TempoDialog)
            TempoDialog->exec();
    });
    // Creation is complete; the window takes its state from here.
    FormCreate();
    Melody = new editor::MelodyView(
        Memo1, [this] { return MelodyTempo.Value(); }, this);
    connect(&MelodyTempo, &ui::TempoValue::Changed, Melody, &editor::MelodyView::ShowLine);
    statusBar()->addPermanentWidget(Melody->Line(), 1);
    statusBar()->setSizeGripEnabled(false);
}

TForm1::~TForm1() {
    delete Spi;
    delete Ringtone;
}

void TForm1::CreateComponents() {
    // Built from the XPM data compiled in: read from a file or resource, the image would go
    // through Qt's image readers, which load every image-format plugin to ask about it.
    setWindowIcon(QIcon(QPixmap(bell_xpm)));
    const QRect frame = OpeningFrame(this);
    move(frame.topLeft());
    resize(frame.size());

    auto *client = new QWidget(this);
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Memo1 = Named(new QPlainTextEdit(client), "Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->installEventFilter(this);
    column->addWidget(Memo1, 1);

    Panel = new ui::StatusPanelWidget(this, client);
    Panel1 = Named<QWidget>(Panel, "Panel1");
    Label1 = Named(Panel->Label(), "Label1");
    ProgressBar1 = Named(Panel->Bar(), "ProgressBar1");
    column->addWidget(Panel1);
    Panel->AddStatusTexts({Texts::tr("Otwórz plik"), Texts::tr("Gotów")});

    setCentralWidget(client);
    // The editor is the only control that takes the keyboard focus.
    setFocusProxy(Memo1);
    Memo1->setFocus();

    connect(Memo1, &QPlainTextEdit::textChanged, this, &TForm1::Memo1Change);

    // Settings and the last name only: each showing builds its own dialog.
    OpenDialog1 =
        std::make_unique<ui::FileDialog>(this, QFileDialog::AcceptOpen, Texts::tr(FilterTxt));
    FileSaveAs1Dialog = std::make_unique<ui::FileDialog>(
        this, QFileDialog::AcceptSave, Texts::tr(FilterTxt), QStringLiteral("txt"));
}

void TForm1::CreateActions() {
    Commands = new ui::CommandHost(
        this, [this] { return AppTitle; }, [this] { EndCommand(); });
    ActionList1 = Named(Commands->Actions(), "ActionList1");
    const auto action = [this](const char *name, const QString &caption,
                               const QKeySequence &shortcut) {
        return Named(Commands->NewAction(caption, shortcut), name);
    };
    FileNew1 = action("FileNew1", Texts::tr("&Nowy"), QKeySequence(Qt::CTRL | Qt::Key_N));
    FileOpen1 = action("FileOpen1", Texts::tr("&Otwórz"), QKeySequence(Qt::CTRL | Qt::Key_O));
    FileSave1 = action("FileSave1", Texts::tr("&Zapisz"), QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAs1 = action("FileSaveAs1", Texts::tr("Zapisz &Jako..."), QKeySequence());
    FileExit1 = action("FileExit1", Texts::tr("&Wyjście"), QKeySequence(Qt::ALT | Qt::Key_F4));
    // And the platform's quit keys (Ctrl+Q), through the same close query; Ctrl+Q where the
    // platform names none.
    QList<QKeySequence> quit = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quit.isEmpty())
        quit << QKeySequence(Qt::CTRL | Qt::Key_Q);
    FileExit1->setShortcuts(QList<QKeySequence>{FileExit1->shortcut()} + quit);
    HelpAbout1 = action("HelpAbout1", Texts::tr("&O programie..."), QKeySequence());
    HelpAboutQt1 = action("HelpAboutQt1", Texts::tr("O &Qt"), QKeySequence());
    EditUndo1 = action("EditUndo1", Texts::tr("Cofnij"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditRedo1 = action("EditRedo1", Texts::tr("Ponów"), QKeySequence());
    EditRedo1->setShortcuts(QKeySequence::Redo);
    EditCut1 = action("EditCut1", Texts::tr("Wytnij"), QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy1 = action("EditCopy1", Texts::tr("Kopiuj"), QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste1 = action("EditPaste1", Texts::tr("Wklej"), QKeySequence(Qt::CTRL | Qt::Key_V));
    EditSelectAll1 =
        action("EditSelectAll1", Texts::tr("Zaznacz Wszystko"), QKeySequence(Qt::CTRL | Qt::Key_A));
    ChipProgramEEPROM1 = action("ChipProgramEEPROM1", Texts::tr("Programowanie &Dzwonka"),
                                QKeySequence(Qt::CTRL | Qt::Key_D));

    Commands->BindOwn(FileNew1, [this] { FileNew1Execute(); });
    Commands->BindOwn(FileOpen1, [this] { FileOpen1Execute(); });
    Commands->BindOwn(FileSave1, [this] { FileSave1Execute(); });
    Commands->BindOwn(FileSaveAs1, [this] { ShowSaveAsDialog(); });
    Commands->BindOwn(EditUndo1, [this] { EditUndo1Execute(); });
    Commands->BindOwn(EditRedo1, [this] { EditRedo1Execute(); });
    Commands->BindOwn(ChipProgramEEPROM1, [this] { ChipProgramEEPROM1Execute(); });
    Commands->BindOwn(HelpAbout1, [this] {
        ui::ShowMessageBox(this, QMessageBox::Information, AppTitle, ui::AboutText(),
                           QMessageBox::Ok, QMessageBox::Ok);
    });
    connect(HelpAboutQt1, &QAction::triggered, qApp, &QApplication::aboutQt);
    // The close button's way: the close query decides.
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);
    connect(EditCut1, &QAction::triggered, Memo1, &QPlainTextEdit::cut);
    connect(EditCopy1, &QAction::triggered, Memo1, &QPlainTextEdit::copy);
    connect(EditPaste1, &QAction::triggered, Memo1, &QPlainTextEdit::paste);
    connect(EditSelectAll1, &QAction::triggered, Memo1, &QPlainTextEdit::selectAll);

    // The edit actions are enabled while they can do something.
    EditUndo1->setEnabled(false);
    EditRedo1->setEnabled(false);
    EditCut1->setEnabled(false);
    EditCopy1->setEnabled(false);
    EditSelectAll1->setEnabled(false);
    connect(Memo1, &QPlainTextEdit::undoAvailable, EditUndo1, &QAction::setEnabled);
    connect(Memo1, &QPlainTextEdit::redoAvailable, EditRedo1, &QAction::setEnabled);
    connect(Memo1, &QPlainTextEdit::copyAvailable, EditCut1, &QAction::setEnabled);
    connect(Memo1, &QPlainTextEdit::copyAvailable, EditCopy1, &QAction::setEnabled);
    connect(Memo1, &QPlainTextEdit::textChanged, this,
            [this] { EditSelectAll1->setEnabled(!Memo1->document()->isEmpty()); });
    // Paste follows the clipboard from its first change, and the menu asks it before it shows;
    // not asked at start: on X11 the first question about the clipboard loads every installed
    // image-format plugin, and only the menu shows the state.
    EditPaste1->setEnabled(false);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TForm1::UpdatePasteAction);
}

void TForm1::CreateMenus() {
    MainMenu1 = Named(menuBar(), "MainMenu1");
    File1 = Named(MainMenu1->addMenu(Texts::tr("&Plik")), "File1");
    File1->addActions({FileNew1, FileOpen1});
    FileRecent1 = Named(File1->addMenu(Texts::tr("O&statnio otwierane")), "FileRecent1");
    Recent =
        new ui::RecentMenu(FileRecent1, *this, ui::RecentFiles(programmer::RingerSettingsPath()));
    connect(this, &TForm1::FileUsed, Recent, &ui::RecentMenu::Add);
    File1->addActions({FileSave1, FileSaveAs1});
    File1->addSeparator();
    File1->addAction(FileExit1);
    Edit1 = Named(MainMenu1->addMenu(Texts::tr("&Edycja")), "Edit1");
    Edit1->addActions({EditUndo1, EditRedo1});
    Edit1->addSeparator();
    Edit1->addAction(EditSelectAll1);
    Edit1->addSeparator();
    Edit1->addActions({EditCut1, EditCopy1, EditPaste1});
    connect(Edit1, &QMenu::aboutToShow, this, &TForm1::UpdatePasteAction);
    Ukad1 = Named(MainMenu1->addMenu(Texts::tr("&Układ")), "Ukad1");
    Ukad1->addAction(ChipProgramEEPROM1);
    Commands->SetMenus({File1, FileExit1, Edit1, Ukad1,
                        [this](QAction *action) { return Runs->IsRingerCommand(action); }});
    // Last, as on every desktop: the program's own Help.
    Help1 = Named(MainMenu1->addMenu(Texts::tr("Pomo&c")), "Help1");
    Help1->addActions({HelpAbout1, HelpAboutQt1});
}

void TForm1::UpdatePasteAction() {
    EditPaste1->setEnabled(Memo1->canPaste());
}

void TForm1::FormCreate() {
    AppTitle = windowTitle();
    // The task bar names the program, while the caption names the document.
    setWindowIconText(AppTitle);
    Document->Start(AppTitle);
    Ringtone = new TBuffer(128);
    MelodyTempo = 125;
}

bool TForm1::event(QEvent *event) {
    // The outer size includes the frame, which a window manager reports only after it has
    // framed the window; fit once, as soon as it is known.
    const bool result = QMainWindow::event(event);
    // Without a window manager nobody gives a new window the keyboard, and its shortcuts do
    // nothing until a click: it takes it when it opens. With one, it has it already.
    if (event->type() == QEvent::Show && !isActiveWindow())
        activateWindow();
    if (!Placed && windowHandle() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
         event->type() == QEvent::Show)) {
        const QMargins frame = windowHandle()->frameMargins();
        if (!frame.isNull()) {
            Placed = true;
            resize(OpeningFrame(this).size().shrunkBy(frame));
            Panel->FitFont();
        }
    }
    return result;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
    // The editor would take Ctrl+Z and the redo keys for its own undo and redo and, on X11,
    // Ctrl+D for deleting a character; the window's Undo, Redo and programming commands run
    // instead.
    if (watched == Memo1 && event->type() == QEvent::ShortcutOverride) {
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *own : {EditUndo1, EditRedo1, ChipProgramEEPROM1})
            if (own->isEnabled() && own->shortcuts().contains(pressed))
                return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent *event) {
    // A close asked for while the ringer is being programmed or read waits for the run's end:
    // the close query's box would take input in the middle of it.
    if (Runs->Busy() || Runs->Prepared()) {
        CloseWhenIdle = true;
        event->ignore();
        return;
    }
    event->setAccepted(QueryClose());
}

bool TForm1::QueryClose() {
    bool canClose = false;
    Guard([&] { FormCloseQuery(canClose); });
    return canClose;
}

void TForm1::FormCloseQuery(bool &CanClose) {
    // A save that fails throws past the assignment and leaves the window open.
    CanClose = false;
    CanClose = SaveOrDiscardChanges();
}

void TForm1::Memo1Change() {
    Document->MarkModified();
}

void TForm1::FileNew1Execute() {
    Document->New();
}

void TForm1::FileOpen1Execute() {
    Document->Open();
}

bool TForm1::OpenFile(const QString &path) {
    return OpenFileNamed(QFile::encodeName(path));
}

bool TForm1::OpenFileNamed(const QByteArray &name) {
    bool opened = false;
    Guard([&] {
        Document->OpenFileNamed(name);
        opened = true;
    });
    return opened;
}

void TForm1::FileSave1Execute() {
    Document->Save();
}

void TForm1::ShowSaveAsDialog() {
    if (FileSaveAs1Dialog->Execute())
        FileSaveAs1Accept();
}

void TForm1::FileSaveAs1Accept() {
    Document->SaveAsAccepted();
}

void TForm1::EditUndo1Execute() {
    if (Memo1->document()->isUndoAvailable())
        Memo1->undo();
}

void TForm1::EditRedo1Execute() {
    if (Memo1->document()->isRedoAvailable())
        Memo1->redo();
}

void TForm1::Wait(int32_t ms) {
    platform::BusyWait(ms);
}

void TForm1::ChipProgramEEPROM1Execute() {
    const auto preparation = Runs->PrepareRun();
    // The notes are compiled before the tempo is asked for, so the dialog cannot change them.
    Ringtone->Fill(0xFF);
    const std::string text = CompilerText();
    Compile(reinterpret_cast<const uint8_t *>(text.data()), uint32_t(text.size()), *Ringtone);
    // Closed by OK or by its close box alike; the tempo is whatever the field showed last.
    TempoDialog->exec();
    // One pass of the window system's own events, input left out, before the ringer is
    // touched: without it the X server keeps the closed dialog's picture over the editor
    // until the run ends, and a repaint alone does not clear it. No input is handled, and
    // nothing is handled once the link is made.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    TempoHeader(MelodyTempo, *Ringtone);

    RingerImage image;
    std::copy_n(Ringtone->Data(), image.size(), image.begin());
    Runs->Write(image, {});
}

bool TForm1::EnterRinger() {
    if (EnterProgramming() == ringer::EnableEcho)
        return true;
    // The ringer stays held in reset while the box is up.
    ui::ShowMessageBox(this, QMessageBox::Warning, AppTitle,
                       Texts::tr("Brak dołączonego układu!\nSprawdź kabel i zasilanie."),
                       QMessageBox::Ok, QMessageBox::Ok);
    return false;
}

TSPI &TForm1::NewLink() {
    TSPI *previous = Spi;
    Spi = new TSPI(0x378, 0);
    delete previous;
    return *Spi;
}

TBuffer &TForm1::Image() {
    return *Ringtone;
}

int TForm1::EnterProgramming() {
    return ringer::EnterProgramming(*Spi, [this](int32_t ms) { Wait(ms); });
}

void TForm1::WriteRingtone(TBuffer &image) {
    // The window's Wait, with each step (and its repaint) inside the 12 ms after a write.
    ringer::WriteRingtone(*Spi, image, platform::BusyWaitDuring, [this] { Cable->Step(); });
}

bool TForm1::VerifyRingtone(TBuffer &image) {
    return ringer::VerifyRingtone(*Spi, image, [this] { Cable->Step(); });
}

void TForm1::ReadRingtone(TBuffer &image) {
    ringer::ReadRingtone(*Spi, image, [this] { Cable->Step(); });
}

void TForm1::EndCommand() {
    if (Runs->Busy() || !CloseWhenIdle)
        return;
    CloseWhenIdle = false;
    // From the event loop, once the command that held the close back has returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

ui::WindowSeams TForm1::Seams() {
    return {*this, *Panel, *Runs, *Playback};
}
