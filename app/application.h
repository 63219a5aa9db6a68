// The application object's windows: each created once, in a fixed order, hidden but for the
// launcher, and destroyed only when the program ends. Six are created at start-up; each later
// window (Geodesic Line, Point List, UTM / UPS / MGRS, Coordinate Transformation, Map) when it is
// first opened.
#pragma once

#include "app/launcher.h"

#include <memory>
#include <vector>

namespace terravue {

class PointListWindow;

class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Launcher* launcher() const { return launcher_.get(); }

private:
    template <class Window> Window* own(Window* window) {
        windows_.emplace_back(window);
        return window;
    }

    std::unique_ptr<Launcher> launcher_;
    PointListWindow* pointList_ = nullptr;          // once built
    std::vector<std::unique_ptr<QWidget>> windows_; // in creation order
};

} // namespace terravue
