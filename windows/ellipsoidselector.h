// The ellipsoid selector every calculator window carries: an editable drop-down of the eleven
// catalogue names with inline completion, and the a and 1/f fields of "Other Ellipsoid" with
// their labels, hidden until that entry is chosen.
//
// ResolveEllipsoid turns the selector's text into a and f, either when the text changes or as
// the first step of a command. The windows differ in what they keep between runs (Rules).
#pragma once

#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace terravue {

class EllipsoidSelector : public QObject {
    Q_OBJECT
public:
    struct Rules {
        bool keepA;                    // the window keeps a between runs (else: f only)
        bool hideOnFixedChange;        // a fixed entry picked hides the two fields again
        bool krasovskyPresetInCommand; // "Other Ellipsoid" first presets Krasovsky
    };
    static constexpr Rules kTransverseMercator{false, true, false};
    static constexpr Rules kLambert{true, false, false};
    static constexpr Rules kAzimuth{true, true, true};

    enum class Mode { SelectorChange, Command };

    struct Values {
        double a;
        double f;
    };

    // Creates ComboBox1, Label33, Edit5, Label34 and Edit6 as children of parent; the window
    // places them. The change handler runs as a command of window.
    EllipsoidSelector(QWidget* window, QWidget* parent, Rules rules);

    // The command's a and f. Throws CommandError: a bad a or 1/f text, 1/f of zero, or a text
    // that names no ellipsoid (in which case nothing changes).
    Values ResolveEllipsoid(Mode mode);

    // The values kept by the window between runs (all zero at start).
    Values CurrentEllipsoid() const { return kept_; }

    void ComboBox1Change();

    QComboBox* ComboBox1;
    QLabel* Label33;
    QLineEdit* Edit5;
    QLabel* Label34;
    QLineEdit* Edit6;

private:
    void setOtherVisible(bool visible);

    QWidget* window_;
    Rules rules_;
    Values kept_{0.0, 0.0};
};

} // namespace terravue
