// The launcher: five picture buttons and a menu that show the other windows. It is the main
// window; closing it ends the program.
#pragma once

#include "kit/fixedwindow.h"

#include <QHash>

#include <functional>

namespace terravue {

class Launcher : public FixedWindow {
    Q_OBJECT
public:
    Launcher();

    // The windows the launcher shows, by object name (app/windowtable.h), handed over by the
    // application: one built already, or a maker run the first time the window is shown. The
    // command of a window the launcher has neither of does nothing.
    void setWindow(const QString& name, QWidget* window);
    void setWindowMaker(const QString& name, std::function<QWidget*()> make);
    // Asked before the program ends; false keeps it running (converted rows not saved).
    void setMayQuit(std::function<bool()> mayQuit) { mayQuit_ = std::move(mayQuit); }
    // The window of that name, null before it is built.
    QWidget* window(const QString& name) const { return windows_.value(name).window; }
    // Shows the window of that name, building it the first time if it is built when first
    // shown.
    void showWindow(const QString& name);
    // Closes the launcher, which ends the program.
    void exitProgram() { close(); }

    // The area below the menu bar, 213 x 315 pixels.
    QWidget* clientArea() const { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows a window without making it modal and brings it to the front; no second instance.
    // A calculator window shown for the first time opens beside the launcher (placeBeside).
    void bringToFront(QWidget* window);
    // To the launcher's right, each window a title bar's height below the one placed before,
    // kept within the screen's available area; after that it stays where the user leaves it.
    void placeBeside(QWidget* window);

    struct Shown {
        QWidget* window = nullptr;
        std::function<QWidget*()> make; // when built the first time it is shown
    };
    QHash<QString, Shown> windows_;
    std::function<bool()> mayQuit_;
    QList<const QWidget*> placed_;
    QWidget* client_;
};

} // namespace terravue
