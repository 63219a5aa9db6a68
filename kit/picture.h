// A button or window picture from the compiled-in resources, decoded only when it is first
// drawn or asked for: the windows built at start-up but not yet shown decode nothing.
#pragma once

#include <QIcon>
#include <QString>

namespace terravue {

// The icon of a PNG resource file such as ":/pictures/globe.png". It is taken to exist (the
// pictures are compiled in), so isNull() is false before the file is read.
QIcon picture(const QString& file);

} // namespace terravue
