// The Geodesic Line window: the exact distance and azimuths between two points (the inverse
// problem) and the point at a given azimuth and distance from another (the direct problem), on
// the ellipsoid of the selector (geodesy/geodesic.h).
#pragma once

#include "kit/ellipsoidselector.h"
#include "kit/fixedwindow.h"

class QLineEdit;
class QPushButton;

namespace terravue {

class DmsTriple;
class FieldBinding;

class GeodesicWindow : public FixedWindow {
    Q_OBJECT
public:
    GeodesicWindow();

    // The two commands. A failing command shows one error box and writes no field.
    //
    // Reads the ellipsoid and both points, then writes the distance and the three azimuths.
    void computeInverse();
    // Reads the ellipsoid, point 1, the azimuth at 1 and the distance (a negative one runs the
    // line backwards), then writes point 2 and the two azimuths at 2.
    void computeDirect();

private:
    // The fields of point 1 and of the azimuths at point 2, which both problems share.
    FieldBinding lineBinding() const;

    EllipsoidSelector* selector_;
    DmsTriple* latitude1_;
    DmsTriple* longitude1_;
    DmsTriple* latitude2_;  // read by the inverse, written by the direct problem
    DmsTriple* longitude2_; // likewise
    DmsTriple* azimuth1_; // at point 1 towards point 2: written by the inverse, read by the direct
    QLineEdit* distance_; // likewise
    DmsTriple* azimuth2_; // at point 2, onwards: a result
    DmsTriple* backAzimuth_; // at point 2 towards point 1: a result
    QPushButton* inverseButton_;
    QPushButton* directButton_;
};

} // namespace terravue
