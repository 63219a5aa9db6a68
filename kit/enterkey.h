// Which button Enter presses in a window: the one for the part of the window being edited. The
// default button, drawn as such, follows the focus: while it is in one of the fields given to
// route() Enter presses their button, elsewhere the window's default.
//
// passEnterToWindows() makes sure Enter reaches the window at all: a Return or Enter that the
// field with the focus leaves alone goes straight to its window, past the containers between
// them. Some platform themes (GTK's) make a group box take the keys that press a button, Return
// and Enter among them, even when the box has no check box to press, so the window never saw
// them and its default button was not pressed.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QPushButton;
class QWidget;

namespace terravue {

// Installs, once for the whole application, the filter that passes Return and Enter from a field
// to its window. Space and the theme's other keys are left to the containers.
void passEnterToWindows();

class EnterKey : public QObject {
    Q_OBJECT
public:
    explicit EnterKey(QWidget* window);
    ~EnterKey() override;

    // The button Enter presses while the focus is in none of the routed fields.
    void setDefault(QPushButton* button);
    // The button Enter presses while the focus is in one of fields.
    void route(QPushButton* button, const QList<QWidget*>& fields);

private:
    void onFocusChanged(QWidget* now);

    QWidget* window_;
    QPushButton* default_ = nullptr;
    QHash<const QWidget*, QPushButton*> routes_;
    QMetaObject::Connection focusWatch_;
};

} // namespace terravue
