// The Area window: the area and perimeter of a parcel from its vertices, on the ellipsoid of the
// selector, by the list command that measures polygons (commands/area.cpp): the table's rows are
// the rows it gathers.
#pragma once

#include "kit/calculatorwindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace terravue {

class EllipsoidSelector;
class WorkInBackground;

class AreaWindow : public CalculatorWindow {
    Q_OBJECT
public:
    // The most vertices a paste takes: more are refused with a message (the Point List window
    // and terravue-convert's area measure polygons of any size).
    static constexpr int kMostPastedVertices = 100000;

    AreaWindow();

    // Reads the ellipsoid and every vertex that is not blank, in order, then writes the area
    // (m^2 and hectares) and the perimeter. A vertex that cannot be read, or fewer than three,
    // gets one error box (naming the row and the column) and writes nothing. The area is worked
    // out on a thread of the window's own: while a large polygon takes long, the window says so,
    // keeps its vertices as they were read, and Cancel (or Esc) gives the computation up,
    // writing nothing.
    void compute();
    // Gives up a computation under way.
    void cancel();
    // Rows copied from a spreadsheet or a text (tab, semicolon or comma between the latitude and
    // the longitude; a header line is skipped) in place of the rows selected, or of every row
    // when the selection lies within one row: a parcel pasted is the parcel. More than
    // kMostPastedVertices are refused with a message.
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
    QPushButton* cancelButton_;
    QLabel* working_; // says that the area is being worked out
    WorkInBackground* background_;
    QString note_; // of the last command: crossing edges

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace terravue
