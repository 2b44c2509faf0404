// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ProgrammerDialog.h"

#include "programmer/AvrdudeCommand.h"
#include "programmer/AvrdudeRun.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ui {

using programmer::AvrdudeEntry;
using programmer::AvrdudeListReader;
using programmer::AvrdudeOutcome;
using programmer::AvrdudeRun;
using programmer::AvrdudeSettings;
using programmer::CheckAvrdudeSettings;
using programmer::ProgrammerNote;
using programmer::RingerCable;
using programmer::RingerSettings;
using programmer::SerialPorts;
using programmer::SuggestedProgrammer;

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(ProgrammerDialog)
};

} // namespace

namespace {

// "id — description" in the lists; the id is what avrdude takes.
QString ListText(const AvrdudeEntry &entry) {
    return entry.Id + QStringLiteral(" — ") + entry.Description;
}

void Fill(QComboBox *box, const QList<AvrdudeEntry> &entries, const QString &current) {
    box->clear();
    for (const AvrdudeEntry &entry : entries)
        box->addItem(ListText(entry), entry.Id);
    const int at = box->findData(current);
    if (at >= 0)
        box->setCurrentIndex(at);
    else
        box->setEditText(current);
}

QComboBox *SearchableBox(QWidget *parent) {
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return box;
}

} // namespace

ProgrammerDialog::ProgrammerDialog(const RingerSettings &settings, const QString &caption,
                                   QWidget *parent)
    : QDialog(parent), ProgrammerList(new AvrdudeListReader(this)),
      PartList(new AvrdudeListReader(this)), Caption(caption), Checking(new AvrdudeRun(this)) {
    setWindowTitle(Texts::tr("Programator"));
    auto *column = new QVBoxLayout(this);
    CableButton = new QRadioButton(Texts::tr("&Kabel równoległy (LPT1)"), this);
    AvrdudeButton = new QRadioButton(Texts::tr("a&vrdude"), this);
    column->addWidget(CableButton);
    column->addWidget(AvrdudeButton);

    AvrdudeBox = new QGroupBox(this);
    auto *form = new QFormLayout(AvrdudeBox);
    ProgrammerBox = SearchableBox(AvrdudeBox);
    form->addRow(Texts::tr("&Programator (-c):"), ProgrammerBox);
    NoteLabel = new QLabel(AvrdudeBox);
    NoteLabel->setWordWrap(true);
    form->addRow(QString(), NoteLabel);
    PortBox = new QComboBox(AvrdudeBox);
    PortBox->setEditable(true);
    PortBox->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(Texts::tr("P&ort (-P):"), PortBox);
    PartBox = SearchableBox(AvrdudeBox);
    form->addRow(Texts::tr("&Układ (-p):"), PartBox);
    ListsLabel = new QLabel(AvrdudeBox);
    ListsLabel->setWordWrap(true);
    ListsLabel->hide();
    form->addRow(QString(), ListsLabel);
    BaudEdit = new QLineEdit(AvrdudeBox);
    BaudEdit->setPlaceholderText(Texts::tr("domyślna programatora"));
    form->addRow(Texts::tr("Prędkość, &bodów (-b):"), BaudEdit);
    BitClockEdit = new QLineEdit(AvrdudeBox);
    BitClockEdit->setPlaceholderText(Texts::tr("domyślny avrdude"));
    BitClockEdit->setToolTip(
        Texts::tr("Okres zegara ISP w mikrosekundach (albo częstotliwość, np. 125kHz).\n"
                  "Dzwonek pracuje z zegarem 1 MHz: 8 µs (125 kHz) jest bezpieczne.\n"
                  "Domyślny zegar avrdude pasuje do układów od 4 MHz."));
    form->addRow(Texts::tr("&Zegar ISP, µs (-B):"), BitClockEdit);
    ProgramEdit = new QLineEdit(AvrdudeBox);
    form->addRow(Texts::tr("Progr&am avrdude:"), ProgramEdit);
    auto *checkRow = new QHBoxLayout;
    CheckButton = new QPushButton(Texts::tr("&Sprawdź"), AvrdudeBox);
    CheckLabel = new QLabel(AvrdudeBox);
    CheckLabel->setWordWrap(true);
    CheckLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    checkRow->addWidget(CheckButton);
    checkRow->addWidget(CheckLabel, 1);
    form->addRow(checkRow);
    column->addWidget(AvrdudeBox);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ProgrammerDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ProgrammerDialog::reject);

    const AvrdudeSettings &avrdude = settings.Avrdude;
    (settings.Cable == RingerCable::Avrdude ? AvrdudeButton : CableButton)->setChecked(true);
    ProgramEdit->setText(avrdude.Program);
    BaudEdit->setText(avrdude.Baud);
    BitClockEdit->setText(avrdude.BitClock);
    LastProgrammer = avrdude.Programmer;
    FillPorts();
    ProgrammerBox->setEditText(avrdude.Programmer);
    PartBox->setEditText(avrdude.Part);
    PortBox->setEditText(avrdude.Port);
    ShowNote(avrdude.Programmer);

    connect(CableButton, &QRadioButton::toggled, this, &ProgrammerDialog::UpdateEnabled);
    connect(ProgrammerBox, &QComboBox::currentTextChanged, this,
            &ProgrammerDialog::ProgrammerChosen);
    connect(ProgramEdit, &QLineEdit::editingFinished, this,
            [this] { ReadLists(ProgramEdit->text().trimmed()); });
    connect(ProgrammerList, &AvrdudeListReader::Finished, this,
            [this](const QList<AvrdudeEntry> &entries, bool timedOut) {
                ListRead(ProgrammerBox, entries, timedOut);
            });
    connect(PartList, &AvrdudeListReader::Finished, this,
            [this](const QList<AvrdudeEntry> &entries, bool timedOut) {
                ListRead(PartBox, entries, timedOut);
            });
    connect(CheckButton, &QPushButton::clicked, this, &ProgrammerDialog::Check);
    connect(Checking, &AvrdudeRun::Finished, this, &ProgrammerDialog::CheckEnded);
    UpdateEnabled();
    ReadLists(avrdude.Program);
}

ProgrammerDialog::~ProgrammerDialog() = default;

void ProgrammerDialog::ReadLists(const QString &program) {
    // The lists come while the dialog is in use: a program that hangs holds up nothing, and
    // what is typed meanwhile stays.
    ProgrammerList->Start(program, QStringLiteral("-c"));
    PartList->Start(program, QStringLiteral("-p"));
    ListsLabel->setText(Texts::tr("Odczytywanie list programatorów i układów z avrdude..."));
    ListsLabel->show();
    FitToContents();
}

void ProgrammerDialog::ListRead(QComboBox *box, const QList<AvrdudeEntry> &entries, bool timedOut) {
    {
        // The same choice in a new list: the items passing through the box while it fills
        // are no choice of the user's, and must not bring their port, baud rate and clock.
        const QSignalBlocker quiet(box);
        Fill(box, entries, ChosenId(box));
    }
    if (timedOut) {
        ListsLabel->setText(Texts::tr("Program avrdude nie podał list programatorów i układów "
                                      "w ciągu %1 s. Identyfikatory można wpisać ręcznie.")
                                .arg(ProgrammerList->Timeout() / 1000));
        ProgrammerList->Stop();
        PartList->Stop();
    } else if (!ProgrammerList->Running() && !PartList->Running()) {
        ListsLabel->clear();
        ListsLabel->hide();
    }
    FitToContents();
}

void ProgrammerDialog::FillPorts() {
    // "usb" for the USB programmers, then the serial devices present now.
    PortBox->clear();
    PortBox->addItem(QStringLiteral("usb"));
    PortBox->addItems(SerialPorts());
}

QString ProgrammerDialog::ChosenId(const QComboBox *box) const {
    // A line picked from the list, or typed: the id is its first word.
    const QString text = box->currentText().trimmed();
    const int at = box->findText(text);
    if (at >= 0)
        return box->itemData(at).toString();
    return text.section(QLatin1Char(' '), 0, 0);
}

void ProgrammerDialog::ProgrammerChosen() {
    const QString id = ChosenId(ProgrammerBox);
    ShowNote(id);
    if (id == LastProgrammer || id.isEmpty())
        return;
    // The check's answer was for the programmer chosen before.
    CheckLabel->setToolTip(QString());
    ShowCheckText(QString());
    // Another programmer: its usual port, baud rate and ISP clock; a port the user typed, one
    // the last programmer would not have had, stays.
    const QString port = PortBox->currentText().trimmed();
    const bool portTyped = !port.isEmpty() && port != SuggestedProgrammer(LastProgrammer).Port;
    LastProgrammer = id;
    const ProgrammerNote note = SuggestedProgrammer(id);
    if (!portTyped)
        PortBox->setEditText(note.Port);
    BaudEdit->setText(note.Baud);
    BitClockEdit->setText(note.BitClock);
}

void ProgrammerDialog::ShowNote(const QString &id) {
    NoteLabel->setText(SuggestedProgrammer(id).Note);
    NoteLabel->setVisible(!NoteLabel->text().isEmpty());
    FitToContents();
}

void ProgrammerDialog::ShowCheckText(const QString &text) {
    CheckLabel->setText(text);
    FitToContents();
}

void ProgrammerDialog::FitToContents() {
    // A wrapped label asks for more lines only through the height for a width, which a dialog
    // already on the screen does not follow by itself: without this a longer answer of the
    // check or note is cut off at the lines the first text had.
    if (!isVisible())
        return;
    // The label's new size reaches the dialog's layout through posted layout requests.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    int needed = heightForWidth(width());
    if (needed < 0)
        needed = sizeHint().height();
    if (const QScreen *shown = screen())
        needed = qMin(needed, shown->availableGeometry().height());
    if (needed > height())
        resize(width(), needed);
}

RingerSettings ProgrammerDialog::Settings() const {
    RingerSettings settings;
    settings.Cable = AvrdudeButton->isChecked() ? RingerCable::Avrdude : RingerCable::Parallel;
    AvrdudeSettings &avrdude = settings.Avrdude;
    avrdude.Program = ProgramEdit->text().trimmed();
    avrdude.Programmer = ChosenId(ProgrammerBox);
    avrdude.Port = PortBox->currentText().trimmed();
    avrdude.Part = ChosenId(PartBox);
    avrdude.Baud = BaudEdit->text().trimmed();
    avrdude.BitClock = BitClockEdit->text().trimmed();
    return settings;
}

void ProgrammerDialog::UpdateEnabled() {
    AvrdudeBox->setEnabled(AvrdudeButton->isChecked());
}

void ProgrammerDialog::accept() {
    const RingerSettings settings = Settings();
    if (settings.Cable == RingerCable::Avrdude) {
        const QString problem = CheckAvrdudeSettings(settings.Avrdude);
        if (!problem.isEmpty()) {
            ShowMessageBox(this, QMessageBox::Warning, Caption, problem, QMessageBox::Ok,
                           QMessageBox::Ok);
            return;
        }
    }
    QDialog::accept();
}

void ProgrammerDialog::done(int result) {
    ProgrammerList->Stop();
    PartList->Stop();
    Checking->Stop();
    QDialog::done(result);
}

void ProgrammerDialog::Check() {
    const AvrdudeSettings settings = Settings().Avrdude;
    const QString problem = CheckAvrdudeSettings(settings);
    if (!problem.isEmpty()) {
        ShowCheckText(problem);
        return;
    }
    CheckButton->setEnabled(false);
    CheckedProgrammer = settings.Programmer;
    ShowCheckText(Texts::tr("Sprawdzanie..."));
    // No memory operation: avrdude connects, reads the signature, compares it with the part
    // and ends.
    Checking->Start(settings, {}, true);
}

void ProgrammerDialog::CheckEnded(const AvrdudeOutcome &outcome) {
    CheckButton->setEnabled(true);
    // An answer about a programmer no longer chosen would mislead.
    if (CheckedProgrammer != ChosenId(ProgrammerBox))
        return;
    if (outcome.Succeeded()) {
        ShowCheckText(Texts::tr("Odpowiada %1 (sygnatura %2).")
                          .arg(outcome.foundPart.isEmpty() ? ChosenId(PartBox) : outcome.foundPart,
                               outcome.signature));
        return;
    }
    CheckLabel->setToolTip(outcome.output);
    // Shown in the very dialog the messages send the user to.
    ShowCheckText(QString(outcome.message).remove(Texts::tr(" w oknie Układ → „Programator...”")));
}

} // namespace ui
