// The Datum Transformation window: a point from one geographic coordinate system to another
// (WGS 84 to ED50, NAD27 to NAD83), by the operation PROJ ranks first for it among those it can
// run here, as cs2cs does with the same two systems (geodesy/datum.h). It shows the point
// transformed and the operation used, with its accuracy and any better one whose grid is
// missing. The two systems are remembered between runs (QSettings, group "DatumWindow").
#pragma once

#include "kit/calculatorwindow.h"

#include <QHash>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace terravue {

class DmsTriple;
class FieldBinding;

class DatumWindow : public CalculatorWindow {
    Q_OBJECT
public:
    DatumWindow();
    ~DatumWindow() override;

    // Reads the two systems (each must be geographic), the point and its height, then writes the
    // transformed point, its height and the operation. A failure shows one error box, puts the
    // focus on the field at fault and writes nothing.
    void transform();
    // The source and target change places; a result already shown becomes the point, which is
    // transformed back.
    void swap();

private:
    FieldBinding binding() const;
    // Refuses a system that is not geographic, or unknown, with the focus on its box.
    void requireGeographic(QComboBox* box);
    // Remembers both systems' texts.
    void saveSystems() const;

    QComboBox* source_;
    QComboBox* target_;
    DmsTriple* latitude_;
    DmsTriple* longitude_;
    QLineEdit* height_;
    DmsTriple* resultLatitude_;
    DmsTriple* resultLongitude_;
    QLineEdit* resultHeight_;
    QLineEdit* operation_;
    QPushButton* transformButton_;
    QPushButton* swapButton_;
    // The message a system's text was refused with, empty for a geographic one: what PROJ says
    // of a text does not change while the program runs.
    QHash<QString, QString> refusals_;
};

} // namespace terravue
