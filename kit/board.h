// Building a fixed window like a drawing board: controls named with their layout names and
// placed in client coordinates of their parent, every label tied to the field it names (its
// buddy, which gives screen readers the field's name), degrees/minutes/seconds rows with their
// column marks, picture buttons, group boxes and bevels.
#pragma once

#include "kit/dmstriple.h"

#include <QList>
#include <QRect>
#include <QString>

#include <array>

class QFont;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace terravue {
class EllipsoidSelector;
}

namespace terravue::board {

// Placement shared by the windows whose rows hold two points side by side (Azimuth, Geodesic
// Line), in client coordinates of their group box.
namespace twopoint {
inline constexpr int kDegreesWidth = 32;
inline constexpr int kMinutesWidth = 30;
inline constexpr int kFieldHeight = 21;
inline constexpr int kMarksRow = 10;
inline constexpr int kLatitudeRow = 26;
inline constexpr int kLongitudeRow = 52;
inline constexpr int kEllipsoidRow = 86;
inline constexpr int kBevelRow = 118;
inline constexpr int kResultMarksRow = 128;
inline constexpr int kFirstResultRow = 148;
} // namespace twopoint

// The ellipsoid row of a two-point window, in its group box: the label (named labelName), the
// selector with the Azimuth window's rules at the left, the a and 1/f fields to its right. The
// selector is the Azimuth window's 150 pixels wide, or with `wholeNames` as wide as its longest
// name needs, the a and 1/f fields moved right by as much.
EllipsoidSelector* twoPointEllipsoidRow(QWidget* window, QWidget* box, const char* labelName,
                                        bool wholeNames = false);

// The windows' font: the toolkit's sans-serif at 11 pixels; the same bold, at 11 or more.
QFont baseFont();
QFont boldFont(int pixelSize = 11);

QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y,
              bool bold = false);
// Ties a label to the field it names: the field becomes its buddy and, unless it has one, takes
// the label's text as its accessible name ("Phi", "K (scale)"), without marks and colons.
void tie(QLabel* label, QWidget* field);
// A label's text as a name: without '&', blanks and trailing colons.
QString plainName(const QString& labelText);

// An edit field showing a default number text with the user's separator.
QLineEdit* numberField(QWidget* parent, const char* name, const char* text, int x, int y, int w,
                       int h = 21);

// A degrees, minutes and seconds row: three fields side by side from (x, y), gap pixels apart,
// and, when marks are named, the column marks "o", "'" and '"' centred above the three fields,
// their tops at marksY. The fields are named for screen readers "<name> degrees", "<name>
// minutes" and "<name> seconds", the name being accessibleName or else the label's text; the
// label is tied to the degrees field.
struct DmsRow {
    std::array<const char*, 3> names;
    std::array<const char*, 3> texts;
    int x, y;
    std::array<int, 3> widths;
    int gap;
    int height = 21;
    std::array<const char*, 3> marks{}; // none when null
    int marksY = 0;
    AngleKind kind = AngleKind::Other;
    QLabel* label = nullptr;
    const char* accessibleName = nullptr;
};
// The triple belongs to `window`.
DmsTriple* dmsRow(QWidget* window, QWidget* parent, const DmsRow& row);

// A push button with a picture from the resources (":/pictures/<picture>.png").
struct PictureButton {
    const char* name;
    QString caption;
    const char* picture;
    QRect geometry;
    int iconSize = 0; // 0: the toolkit's
    bool bold = false;
    bool pictureRight = false; // the picture to the right of the caption
};
QPushButton* pictureButton(QWidget* parent, const PictureButton& button);
// A reset button of the stock Retry kind, with a tooltip saying what it clears.
QPushButton* retryButton(QWidget* parent, const char* name, const QRect& geometry,
                         const QString& clears);

QGroupBox* group(QWidget* parent, const char* name, const QString& title, const QRect& geometry);
// A raised bevel line: horizontal when it is 2 pixels high, vertical when 2 pixels wide.
QFrame* bevel(QWidget* parent, const char* name, const QRect& geometry);

// The tab order, from the first control to the last.
void tabOrder(const QList<QWidget*>& controls);

} // namespace terravue::board
