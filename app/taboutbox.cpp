#include "app/taboutbox.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace terravue {

TAboutBox::TAboutBox() : FixedWindow("AboutBox", QStringLiteral("About"), 324, 268) {
    // A dialog border: only the close box in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The panel: a lowered outer bevel around a raised inner one.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setGeometry(5, 5, 315, 233);
    auto* inner = new QFrame(Panel2);
    inner->setFrameStyle(QFrame::Panel | QFrame::Raised);
    inner->setGeometry(1, 1, 313, 231);

    // The picture is decoded when the window is first shown, not at start-up.
    Image1 = new QLabel(Panel2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setFrameStyle(QFrame::NoFrame);
    Image1->setGeometry((315 - 145) / 2, 10, 145, 110);

    const auto line = [this](const char* name, const QString& text, int y, int height,
                             const QFont& font) {
        auto* l = new QLabel(text, Panel2);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->setGeometry(12, y, 291, height);
        return l;
    };
    Label2 = line("Label2", QStringLiteral("Version :  1, 2"), 128, 18, boldFont(13));
    Label3 = line("Label3", QStringLiteral("Date :  December 2026"), 150, 15, boldFont(11));
    Label1 = line("Label1", QStringLiteral("Product Name : Terravue  ( Utm .. Azimuth  )"), 168, 15,
                  baseFont());
    Label4 = line("Label4",
                  QStringLiteral("Contact :  the Terravue team, through the project's issue "
                                 "tracker; suggestions from surveyors are always welcome."),
                  186, 40, boldFont(11));
    Label4->setWordWrap(true);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry((324 - 75) / 2, 240, 75, 25);
    OKButton->setDefault(true);
    OKButton->setFocus();
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::showEvent(QShowEvent* event) {
    if (!shownBefore_) {
        shownBefore_ = true;
        Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/about.jpg")));
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    FixedWindow::showEvent(event);
}

} // namespace terravue
