#pragma once
// What both window programs do from start to end: Qt with no command line, the Polish
// translation, Form1 and then the tempo dialog, the message loop; exit code 0, or 1 after an error
// that ended the start.
#include <QString>
#include <functional>

// prepare runs once Qt is up and before the windows exist (the virtual program attaches its
// ringer there); created runs once they exist, before the main window is shown; finish runs
// after the loop ends. An error any of them throws is shown in an error box, and the program
// ends with status 1.
int RunProgram(const char *argv0, const QString &designedCaption,
               const std::function<void()> &prepare = {}, const std::function<void()> &finish = {},
               const std::function<void()> &created = {});
