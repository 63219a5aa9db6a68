// The Lambert window: one point's latitude and longitude and its plane coordinates on a Lambert
// conformal conic with two standard parallels and an origin, on the ellipsoid of the selector.
// Forward (the default button), inverse and a reset of the point.
#pragma once

#include "kit/fixedwindow.h"

class QLineEdit;
class QPushButton;

namespace terravue {

class DmsTriple;
class EllipsoidSelector;
class FieldBinding;

class LambertWindow : public FixedWindow {
    Q_OBJECT
public:
    LambertWindow();

    // (Phi, Lan) to (X, Y): resolves the ellipsoid, reads the origin, the parallels and the
    // point, and writes X and Y.
    void toGrid();
    // (X, Y) to (Phi, Lan): resolves the ellipsoid, reads the origin and the parallels, then
    // X and Y, and writes the point as whole degrees, minutes and seconds.
    void toGeographic();
    // Sets the point to "00" and X, Y to "0"; the cone and the ellipsoid keep their state.
    void reset();

private:
    // The fields of the cone, read by both commands.
    FieldBinding coneBinding() const;
    // The forward command's fields: the point to X and Y.
    FieldBinding toGridBinding() const;
    // The seconds fields' tooltips, with the unrounded seconds of the last inverse, if any.
    void describeSeconds(const QString& latitudeSeconds, const QString& longitudeSeconds);

    EllipsoidSelector* selector_;
    DmsTriple* latitude_;
    DmsTriple* longitude_;
    QLineEdit* easting_;
    QLineEdit* northing_;
    DmsTriple* originLatitude_;
    DmsTriple* centralMeridian_;
    DmsTriple* standardParallel1_;
    DmsTriple* standardParallel2_;
    QPushButton* toGridButton_;
    QPushButton* toGeographicButton_;
    QPushButton* resetButton_;
};

} // namespace terravue
