#pragma once
// The window's own steps, for the units whose commands the window gained besides its own:
// their commands pass the same unsaved-changes gate, run New and the programming steps the
// same way, and end in the same error guard as the window's.
#include "ui/MainForm.h"

namespace ui {

class WindowSteps {
public:
    static bool SaveOrDiscardChanges(TForm1 &form) { return form.SaveOrDiscardChanges(); }
    static void ExecuteAction(TForm1 &form, QAction *action) { form.ExecuteAction(action); }
    static void Guard(TForm1 &form, const std::function<void()> &command) { form.Guard(command); }
    static QString EditorText(const TForm1 &form) { return form.EditorText(); }
    static std::string CompilerText(const TForm1 &form) { return form.CompilerText(); }
    static void ShowStatus(TForm1 &form, const QString &text) { form.ShowStatus(text); }
    static void ShowProgress(TForm1 &form, int position) { form.ShowProgress(position); }
    static void SetCaption(TForm1 &form) { form.SetCaption(); }
};

} // namespace ui
