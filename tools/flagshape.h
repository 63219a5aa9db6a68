// The waving flag of the program's pictures, on the 32 x 32 grid of tools/drawpictures.cpp:
// three bands of cloth and the cloth's outline, shared with the application icon
// (tools/drawicon.cpp), which draws them enlarged.
#pragma once

#include <QColor>
#include <QPainterPath>

// The colours of the three bands, top to bottom.
inline const QColor kFlagBands[3] = {QColor(0, 150, 60), QColor(250, 250, 250),
                                     QColor(210, 30, 40)};

// Band 0, 1 or 2 of the cloth.
inline QPainterPath flagBand(int band) {
    QPainterPath path;
    const double top = 4 + band * 5.0;
    path.moveTo(6, top);
    path.cubicTo(12, top - 3, 18, top + 3, 29, top);
    path.lineTo(29, top + 5);
    path.cubicTo(18, top + 8, 12, top + 2, 6, top + 5);
    path.closeSubpath();
    return path;
}

// The outline of the whole cloth.
inline QPainterPath flagOutline() {
    QPainterPath outline;
    outline.moveTo(6, 4);
    outline.cubicTo(12, 1, 18, 7, 29, 4);
    outline.lineTo(29, 19);
    outline.cubicTo(18, 22, 12, 16, 6, 19);
    outline.closeSubpath();
    return outline;
}
