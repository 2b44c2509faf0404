#pragma once
// The tempo dialog, asked before each programming run and by Ctrl+T. It has no tempo of its own:
// its field shows the main window's tempo and every change of the field sets it at once. OK
// closes it for an accepted tempo; closed otherwise (the close box, Alt+F4, Esc) it gives the
// tempo back as it was when it was shown, and its result says the user declined.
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
    // tempo and appTitle are the main window's; the main window outlives the dialog.
    TTempoDialog(QWidget *parent, ui::TempoValue &tempo, const QString &appTitle);

    TCSpinEdit *CSpinEdit1;
    QPushButton *Button1;
    QAction *OK1;

    // Esc and the close box: the tempo as it was at the showing, and the result Rejected.
    void reject() override;

protected:
    // The close box closes whatever the field shows, as Esc does.
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void CSpinEdit1Change();
    void CSpinEdit1KeyDown(int key, Qt::KeyboardModifiers shift);
    void OK1Execute();

    ui::TempoValue &Tempo;
    const QString &AppTitle;
    int32_t TempoAtShowing;
};

// The one tempo dialog, created at start right after the main window.
extern TTempoDialog *TempoDialog;
