// The launcher: five picture buttons and a menu that show the other windows. It is the main
// window; closing it ends the program.
#pragma once

#include "windows/fixedwindow.h"

namespace terravue {

class Launcher : public FixedWindow {
    Q_OBJECT
public:
    Launcher();

    // The windows the launcher shows, handed over by the application; a window not built yet is
    // null and its command does nothing.
    struct Windows {
        QWidget* utm = nullptr;
        QWidget* lambert = nullptr;
        QWidget* tm = nullptr;
        QWidget* about = nullptr;
        QWidget* azimuth = nullptr;
    };
    void setWindows(const Windows& windows) { windows_ = windows; }
    const Windows& windows() const { return windows_; }

    void showUtmWindow() { bringToFront(windows_.utm); }
    void showLambertWindow() { bringToFront(windows_.lambert); }
    void showTmWindow() { bringToFront(windows_.tm); }
    void showAzimuthWindow() { bringToFront(windows_.azimuth); }
    void showAboutWindow() { bringToFront(windows_.about); }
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

    Windows windows_;
    QList<const QWidget*> placed_;
    QWidget* client_;
};

} // namespace terravue
