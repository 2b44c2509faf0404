#pragma once
// The tempo dialog, asked before each programming run. It has no tempo of its own: every change
// of its field writes the main window's tempo at once, so however the dialog closes, the tempo in
// force is the one the field showed last.
#include <QDialog>

#include <cstdint>

class QAction;
class QPushButton;
class TCSpinEdit;

class TTempoDialog : public QDialog {
    Q_OBJECT
public:
    // tempo and appTitle are the main window's fields; the main window outlives the dialog.
    TTempoDialog(QWidget *parent, int32_t &tempo, const QString &appTitle);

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

    int32_t &Tempo;
    const QString &AppTitle;
};

// The one tempo dialog, created at start right after the main window.
extern TTempoDialog *TempoDialog;
