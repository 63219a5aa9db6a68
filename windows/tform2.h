// The UTM window: latitude/longitude to UTM easting, northing, point scale factor and zone on a
// chosen ellipsoid, and back from easting, northing and zone. The zone and central-meridian
// fields follow the longitude on display whenever the focus enters a position field.
#pragma once

#include "windows/tmwindow.h"

class QLabel;
class QLineEdit;

namespace terravue {

class TForm2 : public TmWindow {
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

    QLineEdit *Edit2, *Edit3, *Edit4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void trackZone();
};

} // namespace terravue
