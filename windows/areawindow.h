// The Area window: the area and perimeter of a parcel from its vertices, on the ellipsoid of the
// selector, by the list command that measures polygons (commands/area.cpp): the table's rows are
// the rows it gathers.
#pragma once

#include "kit/calculatorwindow.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace terravue {

class EllipsoidSelector;

class AreaWindow : public CalculatorWindow {
    Q_OBJECT
public:
    AreaWindow();

    // Reads the ellipsoid and every vertex that is not blank, in order, then writes the area
    // (m^2 and hectares) and the perimeter. A vertex that cannot be read, or fewer than three,
    // gets one error box (naming the row and the column) and writes nothing.
    void compute();
    // Rows copied from a spreadsheet or a text (tab, semicolon or comma between the latitude and
    // the longitude; a header line is skipped) in place of the rows selected, or of every row
    // when the selection lies within one row: a parcel pasted is the parcel.
    void pasteRows();
    void addRow();
    // Removes the selected rows, or the current one.
    void removeRows();

private:
    QTableWidget* table_;
    EllipsoidSelector* selector_;
    QLineEdit* area_;
    QLineEdit* hectares_;
    QLineEdit* perimeter_;
    QPushButton* computeButton_;
    QString note_; // of the last command: crossing edges
};

} // namespace terravue
