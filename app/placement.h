// Where the application's windows open: each remembered where the user leaves it, for the
// desktop it is on (kit/settings.h keeps it), and put back there when it fits.
#pragma once

#include <QString>

class QWidget;

namespace terravue {

// Remembers where a top-level window is whenever the user moves it (the top left of its client
// area, for the desktop it is on: its logical size, which a scale factor changes, is part of the
// key, so a run at another scale or resolution keeps positions of its own); and puts it back
// there, when it is remembered for this desktop and the whole window, frame and all, fits on a
// screen there is now. False when it was not put back.
void rememberPosition(QWidget* window);
bool restorePosition(QWidget* window);
// The key a window's position is remembered under on the desktop there is now.
QString positionKey(const QWidget* window);

} // namespace terravue
