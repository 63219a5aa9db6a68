// The About window: a picture, the product's name and version. Centred on the screen the first
// time it is shown, afterwards where the user left it. OK, Enter and the close box hide it;
// there is no Cancel, so Esc does nothing.
#pragma once

#include "windows/fixedwindow.h"

class QFrame;
class QLabel;
class QPushButton;

namespace terravue {

class TAboutBox : public FixedWindow {
    Q_OBJECT
public:
    TAboutBox();

    void OKButtonClick() { close(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* Panel2;
    QLabel* Image1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label4;
    QPushButton* OKButton;
    bool shownBefore_ = false;
};

} // namespace terravue
