// The TM window: latitude/longitude to Transverse Mercator easting, northing and point scale
// factor about a central meridian, origin latitude and central scale factor that the user
// types, on a chosen ellipsoid; and back. No zones, no false easting.
#pragma once

#include "windows/fields.h"
#include "windows/fixedwindow.h"

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace terravue {

class EllipsoidSelector;

class TForm4 : public FixedWindow {
    Q_OBJECT
public:
    TForm4();

    void BitBtn4Click(); // forward
    void BitBtn5Click(); // inverse
    void BitBtn8Click(); // reset

    QGroupBox* GroupBox1;
    QFrame* Bevel1; // vertical: geographic half | grid half
    QFrame* Bevel2; // horizontal: above the origin group
    QLineEdit *Ed1, *Ed2, *Ed3, *Ed4, *Ed5, *Ed6, *Ed7, *Ed8;
    QLineEdit *Edit1, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn8;
    EllipsoidSelector* Selector;

private:
    // What both commands read first, in this order: the ellipsoid, k0, Phi 0 and Lan 0.
    struct Origin {
        double a, f, k0, Phi0, Lan0;
    };
    Origin readOrigin(bool formEccentricity, double* e2, double* e);
    DmsFields phiFields() const { return {Ed1, Ed2, Ed3}; }
    DmsFields lanFields() const { return {Ed4, Ed5, Ed6}; }
};

} // namespace terravue
