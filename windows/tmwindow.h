// The TM window: latitude/longitude to Transverse Mercator easting, northing and point scale
// factor about a central meridian, origin latitude and central scale factor that the user
// types, on a chosen ellipsoid; and back. No zones, no false easting; the northing counts from
// the origin latitude.
#pragma once

#include "kit/gridconversionwindow.h"

class QLineEdit;
class QLabel;
class QPushButton;

namespace terravue {

class TmWindow : public GridConversionWindow {
    Q_OBJECT
public:
    TmWindow();

    // Latitude and longitude to easting, northing and K.
    void toGrid();
    // Easting and northing back to latitude and longitude.
    void toGeographic();
    // The position to "00", X and Y to "0"; K, K.0 and the origin stay.
    void reset();

private:
    // The fields of the origin, read by both commands.
    void bindOrigin(FieldBinding& binding) const;

    QLineEdit* centralScale_; // K.0
    DmsTriple* originLatitude_;
    DmsTriple* centralMeridian_;
    QPushButton* resetButton_;
};

} // namespace terravue
