// The choices the program remembers between runs, in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config: Terravue/terravue.conf), each written when it is made:
// every window's ellipsoid (with "Other Ellipsoid"'s a and 1/f), the windows' positions, and
// the Point List window's last folder, command and parameters. Field texts still start as
// designed.
#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace terravue {

// A remembered value, or `fallback` when there is none.
QVariant remembered(const QString& key, const QVariant& fallback = {});
// Remembers a value at once.
void remember(const QString& key, const QVariant& value);

// The key of a window's choice: "<window's object name>/<name>"; empty (nothing remembered) for a
// window without a name.
QString windowKey(const QWidget* window, const char* name);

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
