// The ellipsoid selector every calculator window carries: an editable drop-down of the catalogue
// names with inline completion, and the a and 1/f fields of "Other Ellipsoid" with their labels,
// hidden until that entry is chosen.
//
// resolve() turns the selector's text into a and f, either when the text changes or as the first
// step of a command. The windows differ in what they keep between runs and in when the two
// fields hide again (Rules).
#pragma once

#include "geodesy/ellipsoid.h"
#include "geodesy/numbertext.h"

#include <QObject>
#include <QRect>

#include <string_view>

class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRect;
class QWidget;

namespace terravue {

class EllipsoidSelector : public QObject {
    Q_OBJECT
public:
    struct Rules {
        // The window keeps a between runs; otherwise only f, and a belongs to each command.
        bool keepA;
        // Picking a fixed entry hides the two fields again (a command never hides them).
        bool hideOnFixedChange;
        // A command on "Other Ellipsoid" first sets a and f to Krasovsky's, so a failure in the
        // two fields leaves Krasovsky's values (or the new a with Krasovsky's f) kept.
        bool krasovskyPresetInCommand;
    };
    static constexpr Rules kTransverseMercator{false, true, false};
    static constexpr Rules kLambert{true, false, false};
    static constexpr Rules kAzimuth{true, true, true};

    enum class Mode { SelectorChange, Command };

    using Values = geodesy::Ellipsoid;

    // Where the a and 1/f fields of "Other Ellipsoid" go, each after its label: side by side in
    // one row of `area` (the two fields sharing what the labels and gaps leave), or one above
    // the other, 26 pixels apart, each field filling the row after its label.
    struct OtherFields {
        QRect area;
        bool column;
        int aLabelWidth;
        int flatteningLabelWidth;
        int labelGap;    // between a label and its field
        int pairGap = 0; // in a row: between the a field and the 1/f label

        static OtherFields inRow(const QRect& area, int aLabelWidth, int flatteningLabelWidth,
                                 int labelGap, int pairGap) {
            return {area, false, aLabelWidth, flatteningLabelWidth, labelGap, pairGap};
        }
        static OtherFields inColumn(const QRect& area, int labelWidth, int labelGap) {
            return {area, true, labelWidth, labelWidth, labelGap, 0};
        }
    };

    // Creates ComboBox1, Label33, Edit5, Label34 and Edit6 as children of parent; the window
    // places them with place(). The change handler runs as a command of window. The window's
    // label, if given, names the drop-down.
    EllipsoidSelector(QWidget* window, QWidget* parent, Rules rules, QLabel* label = nullptr);

    // Places the drop-down and the "Other Ellipsoid" fields.
    void place(const QRect& selector, const OtherFields& other);
    // For a window laid out by the toolkit instead: adds the drop-down to one row and the a and
    // 1/f fields, each after its label, to another (which takes no room while they are hidden).
    void addTo(QBoxLayout* selectorRow, QBoxLayout* otherRow);
    // The window's own first ellipsoid, where it is not the list's default (the grid window's
    // "WGS 84 (298.257223563)"): shown unless the user chose one in an earlier run, and not
    // itself remembered as a choice.
    void setInitial(const QString& name);

    // The command's ellipsoid, a and 1/f read as given (the command's own reading). Throws
    // CommandError: a bad a or 1/f text (a FieldFailure that carries its field), 1/f of zero,
    // or (in a command) a text that names no ellipsoid, in which case nothing changes.
    geodesy::Ellipsoid resolve(Mode mode, geodesy::NumberReading reading);

    // The values kept by the window between runs (all zero at start).
    Values kept() const { return kept_; }

    // For the window's tab order, and the label that names the drop-down.
    QWidget* selectorField() const;
    QWidget* semiMajorAxisField() const;
    QWidget* inverseFlatteningField() const;

private:
    // Whether a remembered a (or 1/f) reads as its field reads it, and 1/f gives a flattening:
    // one that does not would fail the selector's first change with an error box.
    static bool usableNumber(const QString& text, bool inverseFlattening);

    void onTextChanged();
    void setOtherVisible(bool visible);

    QWidget* window_;
    bool settingInitial_ = false;
    Rules rules_;
    Values kept_{0.0, 0.0};
    QComboBox* selector_;
    QLabel* semiMajorAxisLabel_;
    QLineEdit* semiMajorAxis_;
    QLabel* inverseFlatteningLabel_;
    QLineEdit* inverseFlattening_;
};

// The ellipsoid of a window laid out by the toolkit (Area, UTM / UPS / MGRS): the "&Ellipsoid :"
// label (EllipsoidLabel) and the drop-down in one row, the a and 1/f of "Other Ellipsoid" in
// another, each for the window to add to its layout. The window keeps a between runs and shows
// first its command's own ellipsoid, `initial`.
struct EllipsoidRows {
    EllipsoidSelector* selector;
    QHBoxLayout* selectorRow;
    QHBoxLayout* otherRow;
};
EllipsoidRows ellipsoidRows(QWidget* window, std::string_view initial);

} // namespace terravue
