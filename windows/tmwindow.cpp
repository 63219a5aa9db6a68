#include "windows/tmwindow.h"

#include "windows/ellipsoidselector.h"
#include "windows/picture.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace terravue {

TmWindow::TmWindow(const char* objectName, const QString& caption, int clientWidth,
                   int clientHeight, int half, const Captions& captions)
    : FixedWindow(objectName, caption, clientWidth, clientHeight) {
    GroupBox1 = group(this, "GroupBox1", QString(), 4, 2, clientWidth - 8, clientHeight - 6);
    QWidget* g = GroupBox1;
    const int right = GroupBox1->width() - 8; // the right edge of the grid half
    const int grid = half + 12;               // the left edge of the grid half
    Bevel1 = bevel(g, "Bevel1", half, 8, 2, 188);
    Bevel2 = bevel(g, "Bevel2", 4, 200, GroupBox1->width() - 8, 2);

    // Geographic half: Phi and Lan as degrees, minutes, seconds.
    const int secondsWidth = half - 148;
    label(g, "Label28", QStringLiteral("o"), 76, 8);
    label(g, "Label29", QStringLiteral("'"), 116, 8);
    label(g, "Label30", QStringLiteral("\""), 140 + secondsWidth / 2 - 2, 8);
    label(g, "Label19", QStringLiteral("Phi  :"), 8, 27, true);
    Ed1 = edit(g, "Ed1", localizedDefault("35"), 60, 24, 40);
    Ed2 = edit(g, "Ed2", localizedDefault("40"), 104, 24, 32);
    Ed3 = edit(g, "Ed3", localizedDefault("37"), 140, 24, secondsWidth);
    label(g, "Label20", QStringLiteral("Lan :"), 8, 53, true);
    Ed4 = edit(g, "Ed4", localizedDefault("51"), 60, 50, 40);
    Ed5 = edit(g, "Ed5", localizedDefault("22"), 104, 50, 32);
    Ed6 = edit(g, "Ed6", localizedDefault("49"), 140, 50, secondsWidth);

    // Grid half: X and Y in metres.
    const int metres = right - 44; // where "( M )" stands
    label(g, "Label21", QStringLiteral("X :"), grid, 27, true);
    Ed7 = edit(g, "Ed7", localizedDefault(captions.defaultX), grid + 28, 24, metres - grid - 34);
    label(g, "Label26", QStringLiteral("( M )"), metres, 27);
    label(g, "Label22", QStringLiteral("Y :"), grid, 53, true);
    Ed8 = edit(g, "Ed8", localizedDefault("3948184.64318727"), grid + 28, 50, metres - grid - 34);
    label(g, "Label27", QStringLiteral("( M )"), metres, 53);

    // The two commands side by side.
    const auto command = [&](const char* name, const char* picture, const char* text, int x,
                             int w) {
        auto* b = new QPushButton(Picture(QStringLiteral(":/pictures/%1").arg(picture)),
                                  QString::fromLatin1(text), g);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, 80, w, 32);
        b->setIconSize(QSize(20, 20));
        return b;
    };
    BitBtn4 = command("BitBtn4", "grid.png", captions.forward, 8, half - 16);
    BitBtn5 = command("BitBtn5", "globe.png", captions.inverse, grid, right - grid);

    // Ellipsoid row with K; below the selector the "Other Ellipsoid" fields.
    label(g, "Label18", QStringLiteral("Ellipsoid :"), 8, 125);
    Selector = new EllipsoidSelector(this, g, EllipsoidSelector::kTransverseMercator);
    Selector->ComboBox1->setGeometry(72, 121, half - 80, 22);
    const int otherWidth = (half - 84) / 2;
    Selector->Label33->setGeometry(8, 151, 30, 18);
    Selector->Edit5->setGeometry(38, 150, otherWidth, 21);
    Selector->Label34->setGeometry(42 + otherWidth, 151, 44, 18);
    Selector->Edit6->setGeometry(86 + otherWidth, 150, half - 94 - otherWidth, 21);
    label(g, "Label23", QStringLiteral("K (scale) : "), grid, 125);
    Edit1 =
        edit(g, "Edit1", localizedDefault("0.999614592693803"), grid + 68, 121, right - grid - 68);
    disableResultField(Edit1);

    BitBtn4->setDefault(true);
    Ed1->setFocus();
}

void TmWindow::resetPositionAndGrid() {
    for (QLineEdit* field : {Ed1, Ed2, Ed3, Ed4, Ed5, Ed6})
        writeText(field, localizedDefault("00"));
    writeText(Ed7, localizedDefault("0"));
    writeText(Ed8, localizedDefault("0"));
}

} // namespace terravue
