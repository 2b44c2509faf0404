// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Układ → "Programator...": which way the window reaches the ringer. The parallel cable (the
// default, the run exactly as it has always been) or avrdude with its programmer, port, part,
// baud rate, ISP clock and program; "Sprawdź" reads the chip's signature through the chosen
// programmer and says what part answered.
#include "programmer/AvrdudeCatalog.h"
#include "programmer/AvrdudeSettings.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace programmer {
class AvrdudeRun;
struct AvrdudeOutcome;
} // namespace programmer

namespace ui {

class ProgrammerDialog : public QDialog {
    Q_OBJECT
public:
    ProgrammerDialog(const programmer::RingerSettings &settings, const QString &caption,
                     QWidget *parent);
    ~ProgrammerDialog() override;

    // What the dialog shows now.
    programmer::RingerSettings Settings() const;

    QRadioButton *CableButton;
    QRadioButton *AvrdudeButton;
    QGroupBox *AvrdudeBox;
    QComboBox *ProgrammerBox; // editable, searched by any part of "id — description"
    QLabel *NoteLabel;        // what suits the programmer chosen
    QComboBox *PortBox;       // editable: "usb", the serial ports found
    QComboBox *PartBox;       // editable, from avrdude's list
    QLabel *ListsLabel;       // that the lists are being read, or did not come in time
    QLineEdit *BaudEdit;
    QLineEdit *BitClockEdit;
    QLineEdit *ProgramEdit;
    QPushButton *CheckButton; // "Sprawdź"
    QLabel *CheckLabel;       // what the check found

    programmer::AvrdudeListReader *ProgrammerList;
    programmer::AvrdudeListReader *PartList;

public slots:
    // OK only with settings avrdude can take; the reason otherwise, in a box.
    void accept() override;
    // However the dialog ends, nothing it started goes on.
    void done(int result) override;

private:
    void FillPorts();
    void ReadLists(const QString &program);
    void ListRead(QComboBox *box, const QList<programmer::AvrdudeEntry> &entries, bool timedOut);
    void ProgrammerChosen();
    void ShowNote(const QString &id);
    void ShowCheckText(const QString &text);
    void FitToContents(); // taller where a label's new text needs more lines
    void Check();
    void CheckEnded(const programmer::AvrdudeOutcome &outcome);
    QString ChosenId(const QComboBox *box) const;
    void UpdateEnabled();

    QString Caption;
    QString LastProgrammer;
    QString CheckedProgrammer; // the one the check running or last run was for
    programmer::AvrdudeRun *Checking;
};

} // namespace ui
