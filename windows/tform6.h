// The Azimuth window: two points as degrees, minutes and seconds, an ellipsoid, and the two
// azimuths of the line from point i to point j.
#pragma once

#include "windows/fixedwindow.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace terravue {

class EllipsoidSelector;

class TForm6 : public FixedWindow {
    Q_OBJECT
public:
    TForm6();

    // The command: reads the ellipsoid and both points, then writes both azimuths. A failing
    // command leaves all six result fields as they were.
    void BitBtn1Click();

    EllipsoidSelector* selector() const { return selector_; }

private:
    QGroupBox* GB3;
    EllipsoidSelector* selector_;
    QLineEdit* d1;
    QLineEdit* d2;
    QLineEdit* d3;
    QLineEdit* d4;
    QLineEdit* d5;
    QLineEdit* d6;
    QLineEdit* d7;
    QLineEdit* d8;
    QLineEdit* d9;
    QLineEdit* d10;
    QLineEdit* d11;
    QLineEdit* d12;
    QLineEdit* d13;
    QLineEdit* d14;
    QLineEdit* d15;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QFrame* Bevel4;
    QPushButton* BitBtn1;
};

} // namespace terravue
