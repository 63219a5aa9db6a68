#include "app/application.h"

#include "app/taboutbox.h"
#include "windows/tform2.h"
#include "windows/tform3.h"
#include "windows/tform4.h"
#include "windows/tform6.h"

namespace terravue {

Application::Application() : form1_(std::make_unique<TForm1>()) {
    // Created once each, in this order: launcher, UTM, Lambert, TM, About, Azimuth. Each line
    // below builds one window and hands it to the launcher.
    form1_->Form2 = own(new TForm2);
    form1_->Form3 = own(new TForm3);
    form1_->Form4 = own(new TForm4);
    form1_->AboutBox = own(new TAboutBox);
    form1_->Form6 = own(new TForm6);
}

Application::~Application() {
    // Destroyed in the reverse order of creation, the launcher last.
    while (!windows_.empty())
        windows_.pop_back();
}

} // namespace terravue
