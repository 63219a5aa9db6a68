// The TM window: latitude/longitude to Transverse Mercator easting, northing and point scale
// factor about a central meridian, origin latitude and central scale factor that the user
// types, on a chosen ellipsoid; and back. No zones, no false easting.
#pragma once

#include "geodesy/ellipsoid.h"
#include "windows/tmwindow.h"

class QLineEdit;

namespace terravue {

class TForm4 : public TmWindow {
    Q_OBJECT
public:
    TForm4();

    void BitBtn4Click(); // forward
    void BitBtn5Click(); // inverse
    void BitBtn8Click(); // reset

    QLineEdit *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13;

private:
    // What both commands read first, in this order: the ellipsoid, k0, Phi 0 and Lan 0.
    struct Origin {
        double a, f, k0, Phi0, Lan0;
    };
    Origin readOrigin(bool formEccentricity, geodesy::Shape* shape);
};

} // namespace terravue
