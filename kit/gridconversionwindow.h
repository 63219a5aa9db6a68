// What the UTM and TM windows share: the upper conversion part of the window. On the left the
// latitude and longitude as degrees, minutes and seconds, on the right the easting and northing,
// under them the two command buttons, then the ellipsoid row with the point scale factor K.
// A vertical bevel splits the geographic half from the grid half, a horizontal one closes the
// part; each window adds its own row(s) below.
#pragma once

#include "kit/dmstriple.h"
#include "kit/enterkey.h"
#include "kit/fixedwindow.h"

#include <QList>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace terravue {

class EllipsoidSelector;
class FieldBinding;

class GridConversionWindow : public FixedWindow {
    Q_OBJECT
protected:
    struct Captions {
        const char* toGrid;
        const char* toGeographic;
        const char* defaultEasting;
    };
    // half: the x of the vertical bevel, in the group box's coordinates.
    GridConversionWindow(const char* objectName, const QString& caption, int clientWidth,
                         int clientHeight, int half, const Captions& captions);

    // A degrees, minutes and seconds row of the window's left column at height y after its
    // label, optionally with its column marks above it.
    DmsTriple* positionRow(QLabel* label, std::array<const char*, 3> names,
                           std::array<const char*, 3> texts, int y, AngleKind kind,
                           std::array<const char*, 3> marks = {}, int marksY = 0);

    // Sets the position fields to "00" and X and Y to "0".
    void resetPositionAndGrid();

    // The fields the forward command reads (the point) and writes (X, Y and K), and those the
    // inverse command reads (X, Y) and writes (the point), with the ellipsoid selector.
    FieldBinding forwardBinding() const;
    FieldBinding inverseBinding() const;
    // Marks the results of a command with its note on how far the series depart from the exact
    // projection there (none: no mark), and takes the mark of an earlier command away.
    void markResults(const QList<QLineEdit*>& results, const QString& note) const;

    QGroupBox* group_;
    int secondsWidth_;
    EllipsoidSelector* selector_;
    EnterKey* enter_;
    DmsTriple* latitude_;
    DmsTriple* longitude_;
    QLineEdit* easting_;
    QLineEdit* northing_;
    QLineEdit* scaleFactor_; // K, the point scale factor: a result
    QPushButton* toGridButton_;
    QPushButton* toGeographicButton_;
};

} // namespace terravue
