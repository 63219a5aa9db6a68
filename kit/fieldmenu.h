// The context menu of a window's field, as a right click opens it: the toolkit's, with the
// triple's paste and copies or the grid coordinates' copy where the field has them.
#pragma once

class QLineEdit;
class QMenu;

namespace terravue {

// The caller owns the menu.
QMenu* fieldMenu(QLineEdit* field);

// Makes Shift+F10 open the context menu of the widget that has the focus, as the Menu key does,
// everywhere in the application.
void installContextMenuKey();

} // namespace terravue
