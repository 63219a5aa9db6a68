#include "app/application.h"

#include "app/aboutwindow.h"
#include "kit/fieldmenu.h"
#include "windows/areawindow.h"
#include "windows/azimuthwindow.h"
#include "windows/datumwindow.h"
#include "windows/geodesicwindow.h"
#include "windows/gridreferencewindow.h"
#include "windows/lambertwindow.h"
#include "windows/mapwindow.h"
#include "windows/pointlistwindow.h"
#include "windows/tmwindow.h"
#include "windows/utmwindow.h"

namespace terravue {

Application::Application() : launcher_(std::make_unique<Launcher>()) {
    installContextMenuKey();
    // Created once each, in this order: launcher, UTM, Lambert, TM, About, Azimuth.
    Launcher::Windows windows;
    windows.utm = own(new UtmWindow);
    windows.lambert = own(new LambertWindow);
    windows.tm = own(new TmWindow);
    windows.about = own(new AboutWindow);
    windows.azimuth = own(new AzimuthWindow);
    // Built when first opened, so start-up builds only the six above.
    windows.geodesic = [this] { return own(new GeodesicWindow); };
    windows.pointList = [this] { return pointList_ = own(new PointListWindow); };
    windows.mayQuit = [this] { return pointList_ == nullptr || pointList_->mayClose(); };
    windows.gridReference = [this] { return own(new GridReferenceWindow); };
    windows.datum = [this] { return own(new DatumWindow); };
    windows.map = [this] { return own(new MapWindow); };
    windows.area = [this] { return own(new AreaWindow); };
    launcher_->setWindows(windows);
}

Application::~Application() {
    // Destroyed in the reverse order of creation, the launcher last.
    while (!windows_.empty())
        windows_.pop_back();
}

} // namespace terravue
