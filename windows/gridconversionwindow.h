// What the UTM and TM windows share: the upper conversion part of the window. On the left the
// latitude and longitude as degrees, minutes and seconds, on the right the easting and northing,
// under them the two command buttons, then the ellipsoid row with the point scale factor K.
// A vertical bevel splits the geographic half from the grid half, a horizontal one closes the
// part; each window adds its own row(s) below.
#pragma once

#include "geodesy/transversemercator.h"
#include "windows/fields.h"
#include "windows/fixedwindow.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace terravue {

class EllipsoidSelector;

class GridConversionWindow : public FixedWindow {
    Q_OBJECT
protected:
    struct Captions {
        const char* toGrid;
        const char* toGeographic;
        const char* defaultEasting;
    };
    // half: the x of the vertical bevel, in the group box's coordinates.
    GridConversionWindow(const char* objectName, const QString& caption, int clientWidth,
                         int clientHeight, int half, const Captions& captions);

    // A degrees, minutes and seconds row of the window's left column at height y, optionally
    // with its column marks above it.
    DmsFields positionRow(std::array<const char*, 3> names, std::array<const char*, 3> texts, int y,
                          AngleKind kind, std::array<const char*, 3> marks = {}, int marksY = 0);

    // Sets the position fields to "00" and X and Y to "0".
    void resetPositionAndGrid();

    // Writes the easting, northing and point scale factor of a forward command, in that order.
    void writeGrid(const geodesy::TmGrid& grid);
    // Writes the latitude, then the longitude of an inverse command.
    void writePosition(const geodesy::LatLon& position);

    QGroupBox* group_;
    int secondsWidth_;
    EllipsoidSelector* selector_;
    DmsFields latitude_;
    DmsFields longitude_;
    QLineEdit* easting_;
    QLineEdit* northing_;
    QLineEdit* scaleFactor_; // K, the point scale factor: a result
    QPushButton* toGridButton_;
    QPushButton* toGeographicButton_;
};

} // namespace terravue
