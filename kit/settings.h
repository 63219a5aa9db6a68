// The choices the program remembers between runs, in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config: Terravue/terravue.conf), each written when it is made:
// every window's ellipsoid (with "Other Ellipsoid"'s a and 1/f), the Point List window's last
// folder, command and parameters, and more (the windows' positions: app/placement.h). Field
// texts still start as designed.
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

} // namespace terravue
