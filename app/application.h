// The application object's windows (app/windowtable.h): each created once, in the table's order,
// hidden but for the launcher, and destroyed only when the program ends. Those the table builds at
// start-up are created with the launcher; each other one when it is first opened.
#pragma once

#include "app/launcher.h"

#include <memory>
#include <vector>

namespace terravue {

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
    std::vector<std::unique_ptr<QWidget>> windows_; // in creation order
};

} // namespace terravue
