// A top-level window of fixed size with a single border and only the system menu and minimise
// buttons, built from absolutely placed controls like a drawing board. Closing it only hides
// it; Esc does nothing; Enter presses the default button.
#pragma once

#include "windows/fields.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace terravue {

class FixedWindow : public QDialog {
    Q_OBJECT
public:
    FixedWindow(const char* objectName, const QString& caption, int clientWidth, int clientHeight);

    // The window font: the toolkit's sans-serif at 11 pixels.
    static QFont baseFont();
    // The same, bold, at 11 or 13 pixels.
    static QFont boldFont(int pixelSize = 11);

    // Disables a field that only shows a result (the user cannot type into it) while keeping its
    // text as dark as in an enabled field, so the result stays easy to read.
    static void disableResultField(QLineEdit* field);

    // Gives every edit field and drop-down without an accessible name the text of the label
    // before it on its row, with the column it stands in ("Phi degrees", "Y", "K (scale)"), so
    // a screen reader can tell the fields apart. Runs when the window is first shown.
    void nameFieldsAfterLabels();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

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
    // A reset button of the stock Retry kind.
    QPushButton* retryButton(QWidget* parent, const char* name, int x, int y, int w, int h);

private:
    bool named_ = false;
};

} // namespace terravue
