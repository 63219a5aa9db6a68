// A top-level window of fixed size with a single border and only the system menu and minimise
// buttons, built from absolutely placed controls like a drawing board. Closing it only hides
// it; Esc does nothing; Enter presses the default button.
#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>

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

    // Controls named with their design names, placed in client coordinates of their parent.
    QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y,
                  bool bold = false);
    QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int x, int y, int w,
                    int h = 21);
    QGroupBox* group(QWidget* parent, const char* name, const QString& title, int x, int y, int w,
                     int h);
    // A raised bevel line: horizontal when h == 2, vertical when w == 2.
    QFrame* bevel(QWidget* parent, const char* name, int x, int y, int w, int h);
    // The tab order, from the first control to the last.
    static void tabOrder(std::initializer_list<QWidget*> controls);
    // A reset button of the stock Retry kind.
    QPushButton* retryButton(QWidget* parent, const char* name, int x, int y, int w, int h);

private:
    bool named_ = false;
};

} // namespace terravue
