// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tempo dialog, asked before each programming run and by Ctrl+T. It has no tempo of its own:
// its field shows the main window's tempo and every change of the field sets it at once, so
// however the dialog closes, the tempo in force is the one the field showed last.
#include <QDialog>

#include <cstdint>

class QAction;
class QPushButton;
class TCSpinEdit;
namespace ui {
class TempoValue;
}

class TTempoDialog : public QDialog {
    Q_OBJECT
public:
    // tempo is the main window's, which outlives the dialog; appTitle captions its boxes.
    TTempoDialog(QWidget *parent, ui::TempoValue &tempo, const QString &appTitle);

    TCSpinEdit *CSpinEdit1;
    QPushButton *Button1;
    QAction *OK1;

    // Esc does nothing: there is no cancel button, only OK and the close box.
    void reject() override;

protected:
    // The close box closes whatever the tempo, with the same result as OK.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void CSpinEdit1Change();
    void CSpinEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void OK1Execute();

    ui::TempoValue &Tempo;
    const QString AppTitle;
};

// The one tempo dialog, created at start right after the main window.
extern TTempoDialog *TempoDialog;
