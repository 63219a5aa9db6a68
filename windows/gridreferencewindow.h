// The UTM / UPS / MGRS window: the standard grids of the whole earth (geodesy/gridreference.h)
// beside the UTM window's own: a point to its standard zone (or a forced one), a grid position
// back to its point, and an MGRS reference to the centre of its square; each with the meridian
// convergence and point scale factor there. Laid out by the toolkit and resizable.
#pragma once

#include "kit/calculatorwindow.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace terravue {

class DmsTriple;
class EllipsoidSelector;

class GridReferenceWindow : public CalculatorWindow {
    Q_OBJECT
public:
    GridReferenceWindow();

    // The three commands (commands/catalogue.h). A failing command shows one error box, gives
    // the field at fault the focus, and writes no field.
    //
    // The point (and a forced zone, the MGRS precision) to zone, hemisphere, easting, northing,
    // convergence, scale and MGRS reference.
    void toGrid();
    // Zone, hemisphere, easting and northing to the point, convergence, scale and MGRS.
    void toGeographic();
    // The MGRS reference to the centre of its square: zone, hemisphere, easting, northing, the
    // point, convergence and scale.
    void fromMgrs();

    // Fills the fields a pasted text belongs to: a grid position ("23S 687406.933 7465617.977",
    // "23K 687406 7465617") the zone, hemisphere, easting and northing; an MGRS reference
    // ("23KPQ8740665617", "23K PQ 87406 65617") the MGRS field, written compactly. False, with
    // nothing changed, for any other text.
    bool pasteGridText(const QString& text);
    // The grid position as it pastes back: "23S 687406.933 7465617.977" (the point as decimal
    // separator), also put on the clipboard; empty after an error box for a bad number.
    QString copyGridPosition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The context menu of a grid or MGRS field: the toolkit's, its Paste through
    // pasteGridText, with "Copy grid position".
    void showMenu(QLineEdit* field, const QPoint& at);
    // The MGRS field's tool tip and placeholder, after the ellipsoid changed or a command ran:
    // why it is empty, where it is.
    void updateMgrsHint();

    EllipsoidSelector* selector_;
    DmsTriple* latitude_;
    DmsTriple* longitude_;
    QLineEdit* forceZone_;
    QLineEdit* zone_;
    QComboBox* hemisphere_;
    QLineEdit* easting_;
    QLineEdit* northing_;
    QLineEdit* convergence_;
    QLineEdit* scale_;
    QLineEdit* mgrs_;
    QComboBox* precision_;
    QPushButton* toGridButton_;
    QPushButton* toGeographicButton_;
    QPushButton* fromMgrsButton_;
};

} // namespace terravue
