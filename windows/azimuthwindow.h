// The Azimuth window: two points i and j as degrees, minutes and seconds, an ellipsoid, and the
// two azimuths of the line from i to j (a mid-latitude approximation, geodesy/azimuth.h).
#pragma once

#include "kit/ellipsoidselector.h"
#include "kit/fixedwindow.h"

#include <QString>

#include <optional>

class QPushButton;

namespace terravue {

class DmsTriple;
class FieldBinding;

class AzimuthWindow : public FixedWindow {
    Q_OBJECT
public:
    AzimuthWindow();

    // Reads the ellipsoid and both points, then writes both azimuths. A failing command leaves
    // all six result fields as they were.
    void computeAzimuths();

private:
    // The fields the command reads and writes.
    FieldBinding binding() const;
    // Each azimuth's tooltip begins with how far it departs from the exact geodesic azimuth
    // (none: not defined there), and beyond one second it is marked in the warning colour.
    void showDepartures(std::optional<double> first, std::optional<double> second);

    EllipsoidSelector* selector_;
    DmsTriple* latitudeI_;
    DmsTriple* longitudeI_;
    DmsTriple* latitudeJ_;
    DmsTriple* longitudeJ_;
    DmsTriple* firstAzimuth_;  // the base angle plus the whole convergence: a result
    DmsTriple* secondAzimuth_; // the base angle plus a share of it: a result
    QPushButton* computeButton_;
    QString meanings_[2]; // what each azimuth is: its tooltip after the departure
};

} // namespace terravue
