// The UTM window: latitude/longitude to UTM easting, northing, point scale factor and zone on a
// chosen ellipsoid, and back from easting, northing and zone. The zone and central-meridian
// fields follow the longitude on display whenever the focus enters a position field.
#pragma once

#include "windows/fields.h"
#include "windows/fixedwindow.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace terravue {

class EllipsoidSelector;

class TForm2 : public FixedWindow {
    Q_OBJECT
public:
    TForm2();

    void BitBtn4Click(); // forward
    void BitBtn5Click(); // inverse
    void BitBtn8Click(); // reset
    // Zone tracking when the focus enters a position field; the six are the same.
    void Ed1Enter() { trackZone(); }
    void Ed2Enter() { trackZone(); }
    void Ed3Enter() { trackZone(); }
    void Ed4Enter() { trackZone(); }
    void Ed5Enter() { trackZone(); }
    void Ed6Enter() { trackZone(); }

    QGroupBox* GroupBox1;
    QFrame* Bevel1; // vertical: geographic half | grid half
    QFrame* Bevel2; // horizontal: above the central meridian and zone row
    QLineEdit *Ed1, *Ed2, *Ed3, *Ed4, *Ed5, *Ed6, *Ed7, *Ed8;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4;
    QPushButton *BitBtn4, *BitBtn5, *BitBtn8;
    EllipsoidSelector* Selector;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trackZone();
    DmsFields phiFields() const { return {Ed1, Ed2, Ed3}; }
    DmsFields lanFields() const { return {Ed4, Ed5, Ed6}; }
};

} // namespace terravue
