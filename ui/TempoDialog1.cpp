// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TempoDialog1.h"

#include "ui/CSpinEdit.h"
#include "ui/Dialogs.h"
#include "ui/TempoValue.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

TTempoDialog *TempoDialog = nullptr;

namespace {

// The texts the user reads, translated as one context.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(TempoDialog1)
};
// The warning names 30 as the lowest tempo; the tempo header needs 23 or more.
constexpr int32_t kLowestTempo = 30;
constexpr int32_t kHighestTempo = 300;
constexpr int32_t kDesignedTempo = 125;

// The button shows the action's caption and state and runs the action when pressed.
void BindToAction(QPushButton *button, QAction *action) {
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
    };
    follow();
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
}
} // namespace

TTempoDialog::TTempoDialog(QWidget *parent, ui::TempoValue &tempo, const QString &appTitle)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      CSpinEdit1(new TCSpinEdit(this)), Button1(new QPushButton(this)),
      OK1(new QAction(Texts::tr("&OK"), this)), Tempo(tempo), AppTitle(appTitle) {
    setWindowTitle(QStringLiteral("Dialog"));
    setFixedSize(164, 84);

    CSpinEdit1->setObjectName(QStringLiteral("CSpinEdit1"));
    CSpinEdit1->setGeometry(16, 8, 137, 22);
    CSpinEdit1->SetValue(kDesignedTempo);

    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 48, 89, 25);
    // Neither default nor auto-default: Enter in the field reaches OK1 through the field's key
    // handler, and on the focused button through the dialog's (keyPressEvent).
    Button1->setAutoDefault(false);
    Button1->setDefault(false);
    OK1->setObjectName(QStringLiteral("OK1"));
    BindToAction(Button1, OK1);
    setTabOrder(CSpinEdit1, Button1);

    connect(CSpinEdit1, &TCSpinEdit::OnChange, this, &TTempoDialog::CSpinEdit1Change);
    connect(CSpinEdit1, &TCSpinEdit::OnKeyDown, this, &TTempoDialog::CSpinEdit1KeyDown);
    connect(OK1, &QAction::triggered, this, &TTempoDialog::OK1Execute);
    // The field shows the tempo wherever it was set.
    connect(&Tempo, &ui::TempoValue::Changed, CSpinEdit1, &TCSpinEdit::SetValue);

    FormCreate();
}

void TTempoDialog::FormCreate() {
    CSpinEdit1->SetValue(Tempo);
}

// A text that is not a 32-bit integer gives way at once to the last valid tempo; a valid one
// comes back in plain decimal ("+5" as 5, "007" as 7) and becomes the tempo.
void TTempoDialog::CSpinEdit1Change() {
    CSpinEdit1->SetValue(TCSpinEdit::ReadInt(CSpinEdit1->text()).value_or(Tempo));
    Tempo = CSpinEdit1->Value();
}

void TTempoDialog::CSpinEdit1KeyDown(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        OK1->trigger();
}

void TTempoDialog::OK1Execute() {
    if (Tempo >= kLowestTempo && Tempo <= kHighestTempo) {
        done(Accepted);
        return;
    }
    ui::ShowMessageBox(this, QMessageBox::Warning, AppTitle,
                       Texts::tr("Tempo musi zawiera się w granicy\nod 30 do 300"), QMessageBox::Ok,
                       QMessageBox::Ok);
}

void TTempoDialog::reject() {}

// A button that is neither default nor auto-default lets Enter pass to the dialog, which has
// no default button to press: the focused button takes it, as it takes Space.
void TTempoDialog::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && Button1->hasFocus() && Button1->isEnabled()) {
        Button1->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTempoDialog::closeEvent(QCloseEvent *event) {
    if (isVisible())
        done(Accepted);
    event->accept();
}

// Centred on the screen, not on the main window, at every showing.
void TTempoDialog::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->geometry().center());
    move(frame.topLeft());
}
