// The launcher: five picture buttons and a menu that show the other windows. It is the main
// window; closing it ends the program.
#pragma once

#include "kit/fixedwindow.h"

#include <functional>

namespace terravue {

class Launcher : public FixedWindow {
    Q_OBJECT
public:
    Launcher();

    // The windows the launcher shows, handed over by the application; a window not built yet is
    // null and its command does nothing. The windows beyond those built at start-up come as
    // factories, run when the window is first shown.
    struct Windows {
        QWidget* utm = nullptr;
        QWidget* lambert = nullptr;
        QWidget* tm = nullptr;
        QWidget* about = nullptr;
        QWidget* azimuth = nullptr;
        // Built when first shown, by these.
        std::function<QWidget*()> geodesic = nullptr;
        std::function<QWidget*()> pointList = nullptr;
        // Asked before the program ends; false keeps it running (converted rows not saved).
        std::function<bool()> mayQuit = nullptr;
        std::function<QWidget*()> datum = nullptr;
        std::function<QWidget*()> gridReference = nullptr;
        std::function<QWidget*()> map = nullptr;
        std::function<QWidget*()> area = nullptr;
    };
    void setWindows(const Windows& windows) {
        windows_ = windows;
        geodesic_ = nullptr;
        pointList_ = nullptr;
        datum_ = nullptr;
        gridReference_ = nullptr;
        map_ = nullptr;
        area_ = nullptr;
    }
    const Windows& windows() const { return windows_; }
    // The windows built when first shown, null before.
    QWidget* geodesicWindow() const { return geodesic_; }
    QWidget* pointListWindow() const { return pointList_; }
    QWidget* datumWindow() const { return datum_; }
    QWidget* gridReferenceWindow() const { return gridReference_; }
    QWidget* mapWindow() const { return map_; }
    QWidget* areaWindow() const { return area_; }

    void showUtmWindow() { bringToFront(windows_.utm); }
    void showLambertWindow() { bringToFront(windows_.lambert); }
    void showTmWindow() { bringToFront(windows_.tm); }
    void showAzimuthWindow() { bringToFront(windows_.azimuth); }
    void showGeodesicWindow();
    void showAboutWindow() { bringToFront(windows_.about); }
    void showPointListWindow();
    void showDatumWindow();
    void showGridReferenceWindow();
    void showMapWindow();
    void showAreaWindow();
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
    // A window built by make the first time it is shown.
    void showBuilt(const std::function<QWidget*()>& make, QWidget*& window);

    QWidget* geodesic_ = nullptr;
    QWidget* pointList_ = nullptr;
    QWidget* datum_ = nullptr;
    QWidget* gridReference_ = nullptr;
    QWidget* map_ = nullptr;
    QWidget* area_ = nullptr;
    QList<const QWidget*> placed_;
    QWidget* client_;
};

} // namespace terravue
