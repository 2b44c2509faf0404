// SPDX-License-Identifier: GPL-3.0-or-later
// The program's two forms, as it makes them: the main window, then the tempo dialog.
#include "ui/MainForm.h"
#include "ui/TempoDialog1.h"

TForm1 *Form1 = nullptr;

ui::WindowSeams CreateForms(const QString &designedCaption) {
    Form1 = new TForm1(designedCaption);
    TempoDialog = new TTempoDialog(Form1, Form1->Tempo(), Form1->Caption());
    return Form1->Seams();
}

void DestroyForms() {
    delete Form1;
    Form1 = nullptr;
    TempoDialog = nullptr;
}
