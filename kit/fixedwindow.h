// A top-level window of fixed size with a single border and only the system menu and minimise
// buttons, in the windows' font and with the program's icon. Closing it only hides it; Esc does
// nothing.
//
// What a window is built with stands apart: board.h places its controls, DmsTriple takes its
// angles' paste and copy, EnterKey routes Enter, resultfield.h styles its results, fieldio.h
// runs its commands on its fields.
#pragma once

#include "kit/calculatorwindow.h"

#include <QString>

namespace terravue {

class FixedWindow : public CalculatorWindow {
    Q_OBJECT
public:
    FixedWindow(const char* objectName, const QString& caption, int clientWidth, int clientHeight);
};

} // namespace terravue
