// What the UTM and TM windows share: the upper conversion part of the window. On the left the
// latitude and longitude as degrees, minutes and seconds, on the right the easting and northing,
// under them the two command buttons, then the ellipsoid row with the point scale factor K.
// A vertical bevel splits the geographic half from the grid half, a horizontal one closes the
// part; each window adds its own row(s) below.
#pragma once

#include "windows/fields.h"
#include "windows/fixedwindow.h"

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace terravue {

class EllipsoidSelector;

class TmWindow : public FixedWindow {
    Q_OBJECT
public:
    QGroupBox* GroupBox1;
    QFrame* Bevel1; // vertical: geographic half | grid half
    QFrame* Bevel2; // horizontal: under the conversion part
    QLineEdit *Ed1, *Ed2, *Ed3, *Ed4, *Ed5, *Ed6, *Ed7, *Ed8;
    QLineEdit* Edit1; // K, the point scale factor
    QPushButton *BitBtn4, *BitBtn5, *BitBtn8;
    EllipsoidSelector* Selector;

protected:
    struct Captions {
        const char* forward;
        const char* inverse;
        const char* defaultX;
    };
    // half: the x of the vertical bevel, in the group box's coordinates.
    TmWindow(const char* objectName, const QString& caption, int clientWidth, int clientHeight,
             int half, const Captions& captions);

    // Reset: the position fields to "00", X and Y to "0".
    void resetPositionAndGrid();

    DmsFields phiFields() const { return {Ed1, Ed2, Ed3}; }
    DmsFields lanFields() const { return {Ed4, Ed5, Ed6}; }
};

} // namespace terravue
