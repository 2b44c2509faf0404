// zelvaro: the melody editor and ringer programmer, talking to the parallel port through ppdev.
#include "app/Program.h"
#include "ui/Application.h"

int main(int argc, char *argv[]) {
    return RunProgram(argc > 0 ? argv[0] : nullptr, ui::ApplicationTitle());
}
