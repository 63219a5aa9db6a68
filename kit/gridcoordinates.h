// A window's grid coordinates, easting then northing: their context menus copy both in a plain
// form ("534412.851982185 3948184.64318727"), the point as decimal separator, without the zone.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QMenu;
class QWidget;

namespace terravue {

class GridCoordinates : public QObject {
    Q_OBJECT
public:
    GridCoordinates(QWidget* window, QLineEdit* easting, QLineEdit* northing);

    // The grid coordinates a field belongs to; null for any other field.
    static GridCoordinates* of(const QObject* field);

    // Both numbers as typed, easting first, also put on the clipboard; empty after an error box
    // when a text is not a number.
    QString copy();
    // The toolkit's context menu of one of the two fields with "Copy grid coordinates". The
    // caller owns it.
    QMenu* menu(QLineEdit* field);

private:
    QWidget* window_;
    QLineEdit* easting_;
    QLineEdit* northing_;
};

} // namespace terravue
