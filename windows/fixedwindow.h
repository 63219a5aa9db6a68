// A top-level window of fixed size with a single border and only the system menu and minimise
// buttons, built from absolutely placed controls like a drawing board. Closing it only hides
// it; Esc does nothing; Enter presses the default button, which follows the part of the window
// being edited (enterPresses).
//
// The degrees, minutes and seconds triples of the window take whole angles and coordinates
// pasted into any of their fields, and each triple's context menu copies its angle, its point's
// position, or the window's grid coordinates in a plain form (fields.h).
#pragma once

#include "windows/fields.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>

#include <array>
#include <vector>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace terravue {

class FixedWindow : public QDialog {
    Q_OBJECT
public:
    FixedWindow(const char* objectName, const QString& caption, int clientWidth, int clientHeight);
    ~FixedWindow() override;

    // The window font: the toolkit's sans-serif at 11 pixels.
    static QFont baseFont();
    // The same, bold, at 11 or 13 pixels.
    static QFont boldFont(int pixelSize = 11);

    // Makes a field that only shows a result read-only: its text can be selected and copied but
    // not typed over, Tab passes it by (a click still focuses it), and its background is the
    // window's colour of the current palette, so it stands apart from the fields that take input
    // in light and dark palettes alike.
    void makeResultField(QLineEdit* field);

    // The context menu of a field: the toolkit's, whose Paste takes whole angles into a triple,
    // with "Copy angle" and "Copy position" for a triple and "Copy grid coordinates" for the
    // grid fields. The caller owns it.
    QMenu* fieldMenu(QLineEdit* field);
    // Pastes the clipboard's text into a field as Ctrl+V does: into a triple, one angle fills
    // the triple and a latitude with a longitude fills both triples of the point; anything else
    // goes in as plain text.
    void pasteInto(QLineEdit* field);
    // The clipboard texts of a triple's angle, of the point it belongs to, and of the grid
    // coordinates; empty when the field has none. A bad field text shows the error box.
    QString copyAngle(QLineEdit* field);
    QString copyPosition(QLineEdit* field);
    QString copyGridCoordinates();

    // Gives every edit field and drop-down without an accessible name the text of the label
    // before it on its row, with the column it stands in ("Phi degrees", "Y", "K (scale)"), so
    // a screen reader can tell the fields apart. Runs when the window is first shown.
    void nameFieldsAfterLabels();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Controls named with their layout names, placed in client coordinates of their parent.
    QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y,
                  bool bold = false);
    // An edit field showing a default number text with the user's separator.
    QLineEdit* numberField(QWidget* parent, const char* name, const char* text, int x, int y, int w,
                           int h = 21);

    // A degrees, minutes and seconds row: three fields side by side from (x, y), gap pixels
    // apart, and, when marks are named, the column marks "o", "'" and '"' centred above the
    // three fields, their tops at marksY. With an accessible name the fields are named
    // "<name> degrees", "<name> minutes" and "<name> seconds".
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
        const char* accessibleName = nullptr; // none when null
    };
    DmsFields dmsRow(QWidget* parent, const DmsRow& row);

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
    static QPushButton* pictureButton(QWidget* parent, const PictureButton& button);
    QGroupBox* group(QWidget* parent, const char* name, const QString& title, int x, int y, int w,
                     int h);
    // A raised bevel line: horizontal when h == 2, vertical when w == 2.
    QFrame* bevel(QWidget* parent, const char* name, int x, int y, int w, int h);
    // The tab order, from the first control to the last.
    static void tabOrder(const QList<QWidget*>& controls);
    // A reset button of the stock Retry kind, with a tooltip saying what it clears.
    QPushButton* retryButton(QWidget* parent, const char* name, int x, int y, int w, int h,
                             const QString& clears);

    // The button Enter presses while the focus is in none of the fields given to enterPresses,
    // drawn as the default; and the button it presses while the focus is in one of fields.
    void setDefaultButton(QPushButton* button);
    void enterPresses(QPushButton* button, const QList<QWidget*>& fields);

    // The two triples of a point: a latitude and a longitude pasted together fill both, and
    // their context menus copy the position. The grid coordinates the window copies out.
    void point(const DmsFields& latitude, const DmsFields& longitude);
    void gridCoordinates(QLineEdit* easting, QLineEdit* northing);

private:
    struct Triple {
        DmsFields fields;
        AngleKind kind;
        int partner = -1; // the other triple of its point
    };
    void onFocusChanged(QWidget* now);
    void showFieldMenu(QLineEdit* field, const QPoint& at);
    void styleResultField(QLineEdit* field);
    bool fillTriples(QLineEdit* field, const QString& text);
    const Triple* tripleOf(const QObject* field) const;
    static void toClipboard(const QString& text);

    bool named_ = false;
    QMetaObject::Connection focusWatch_;
    QPushButton* defaultButton_ = nullptr;
    QHash<const QWidget*, QPushButton*> enterButtons_;
    std::vector<Triple> triples_;
    QHash<const QObject*, int> tripleIndex_;
    QList<QLineEdit*> resultFields_;
    QLineEdit* copiedEasting_ = nullptr;
    QLineEdit* copiedNorthing_ = nullptr;
};

} // namespace terravue
