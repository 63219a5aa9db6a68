// What the widget tests share: catching the modal error boxes a command shows.
#pragma once

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace terravue::test {

// Runs an action and answers every modal message box it shows with OK, recording each box's
// text. A box that is not a critical box titled "terravue" with a single OK button is recorded
// as "unexpected box: <text>".
QStringList boxesDuring(const std::function<void()>& action);

// The named child of a window, which must exist.
template <class T = QLineEdit> T* child(const QWidget* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr)
        qFatal("no control %s in %s", name, qPrintable(window->objectName()));
    return found;
}

// The texts of the named fields, in order.
QStringList texts(const QWidget* window, std::initializer_list<const char*> names);

} // namespace terravue::test
