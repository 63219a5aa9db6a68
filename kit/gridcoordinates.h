// A window's grid coordinates, easting then northing: their context menus copy both in a plain
// form ("534412.851982185 3948184.64318727"), the point as decimal separator, without the zone,
// and the two pasted together into either field fill both.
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
    // Pastes a text into one of the two fields: an easting and a northing (with blanks, a line
    // break, a tab, a semicolon, or a comma and blanks between them, either decimal separator:
    // what copy() writes) fill both in the regional form; anything else goes in as a field's
    // paste puts it (numberpaste.h).
    void paste(QLineEdit* field, const QString& text);
    // The toolkit's context menu of one of the two fields with "Copy grid coordinates". The
    // caller owns it.
    QMenu* menu(QLineEdit* field);

private:
    QWidget* window_;
    QLineEdit* easting_;
    QLineEdit* northing_;
};

} // namespace terravue
