// The UTM window: latitude/longitude to UTM easting, northing, point scale factor and zone on a
// chosen ellipsoid, and back from easting, northing and zone. The zone and central-meridian
// fields follow the longitude on display whenever the focus enters a position field.
#pragma once

#include "kit/gridconversionwindow.h"

#include <QStringList>

class QLineEdit;
class QPushButton;

namespace terravue {

class UtmWindow : public GridConversionWindow {
    Q_OBJECT
public:
    UtmWindow();

    // Latitude and longitude to easting, northing and K about the central meridian Lan 0; the
    // zone of Lan 0 is shown in both zone fields first.
    void toGrid();
    // Easting and northing back to latitude and longitude; the zone typed and its central
    // meridian are shown before the easting and northing are read.
    void toGeographic();
    // The position to "00", X and Y to "0", K to "0.9996"; the zone fields stay.
    void reset();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The zone of the longitude on display (by the four bands of Iran where it lies in one),
    // shown in both zone fields, and its central meridian in Lan 0. False after an error box.
    bool trackZone();
    // The forward command's fields: the point and Lan 0 to X, Y, K and both zones.
    FieldBinding toGridBinding() const;
    // The longitude's texts as the zone tracking last read them.
    QStringList longitudeTexts() const;

    QLineEdit* zone_;                // the inverse command's zone
    QLineEdit* centralMeridian_;     // Lan 0, decimal degrees
    QLineEdit* centralMeridianZone_; // the zone of Lan 0: a result
    QPushButton* resetButton_;
    QStringList trackedLongitude_;
    // When the longitude last changed and Lan 0 was last typed, in the order of edits.
    unsigned long edits_ = 0, longitudeEdit_ = 0, centralMeridianEdit_ = 0;
};

} // namespace terravue
