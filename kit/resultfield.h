// Fields that only show a result: read-only, their text can be selected and copied but not typed
// over, Tab passes them by (a click still focuses them), and their background is the window's
// colour of the current palette, following it when it changes, so they stand apart from the
// fields that take input in light and dark palettes alike.
#pragma once

class QLineEdit;

namespace terravue {

void makeResultField(QLineEdit* field);

} // namespace terravue
