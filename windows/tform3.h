// The Lambert window: one point's latitude and longitude and its plane coordinates on a Lambert
// conformal conic with two standard parallels and an origin, on the ellipsoid of the selector.
// Forward (BitBtn1, the default button), inverse (BitBtn2) and a reset of the point (BitBtn3).
#pragma once

#include "geodesy/lambert.h"
#include "windows/ellipsoidselector.h"
#include "windows/fields.h"
#include "windows/fixedwindow.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace terravue {

class TForm3 : public FixedWindow {
    Q_OBJECT
public:
    TForm3();

    // (Phi, Lan) to (X, Y): resolves the ellipsoid, reads the origin, the parallels and the
    // point, and writes XL1 and YL1.
    void BitBtn1Click();
    // (X, Y) to (Phi, Lan): resolves the ellipsoid, reads the origin and the parallels, then
    // XL1 and YL1, and writes the point as whole degrees, minutes and seconds.
    void BitBtn2Click();
    // Sets the point to "00" and X, Y to "0"; the cone and the ellipsoid keep their state.
    void BitBtn3Click();

    EllipsoidSelector* selector() const { return selector_; }

private:
    // What both commands read first, in this order: the ellipsoid, then the origin and the
    // standard parallels.
    struct ConeFields {
        double a, e, phi0, lan0, phi1, phi2;
        geodesy::LambertCone cone() const;
    };
    ConeFields readConeFields();
    // An angle from its three fields, in radians by the window's own factor.
    static double radians(const DmsFields& fields);

    QGroupBox* Gb1;
    QGroupBox* Gb2;
    QGroupBox* GroupBox3;
    QGroupBox* GroupBox4;
    QLineEdit *E1, *E2, *E3, *E4, *E5, *E6;
    QLineEdit *E7, *E8, *E9, *E10, *E11, *E12;
    QLineEdit *E13, *E14, *E15, *E16, *E17, *E18;
    QLineEdit* XL1;
    QLineEdit* YL1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    EllipsoidSelector* selector_;
};

} // namespace terravue
