#include "app/application.h"

#include "windows/tform6.h"

namespace terravue {

Application::Application() : form1_(std::make_unique<TForm1>()) {
    // Created once each, in this order: launcher, UTM, Lambert, TM, About, Azimuth. Each line
    // below builds one window and hands it to the launcher.
    // UTM:
    // Lambert:
    // TM:
    // About:
    form1_->Form6 = own(new TForm6);
}

Application::~Application() {
    // Destroyed in the reverse order of creation, the launcher last.
    while (!windows_.empty())
        windows_.pop_back();
}

} // namespace terravue
