// Draws the program's 32 x 32 pictures into resources/pictures. Run once by hand after a change:
//   cmake --build build --target drawpictures
//   QT_QPA_PLATFORM=offscreen build/tools/drawpictures resources/pictures
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "flagshape.h"

#include <cmath>

namespace {

QImage canvas() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage globe() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ball(2.5, 2.5, 27, 27);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.setBrush(QColor(40, 110, 220));
    p.drawEllipse(ball);
    // Land masses.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 160, 60));
    QPainterPath land;
    land.moveTo(9, 7);
    land.cubicTo(14, 5, 17, 9, 15, 13);
    land.cubicTo(13, 17, 17, 20, 14, 25);
    land.cubicTo(10, 23, 8, 18, 6, 15);
    land.cubicTo(5, 11, 6, 9, 9, 7);
    land.moveTo(20, 9);
    land.cubicTo(24, 8, 27, 12, 26, 16);
    land.cubicTo(24, 18, 21, 16, 20, 13);
    land.closeSubpath();
    p.setClipRegion(QRegion(ball.toRect(), QRegion::Ellipse));
    p.drawPath(land);
    // Graticule.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(230, 240, 255), 0.8));
    p.drawEllipse(QRectF(9.5, 2.5, 13, 27));
    p.drawLine(QPointF(16, 2.5), QPointF(16, 29.5));
    p.drawLine(QPointF(2.5, 16), QPointF(29.5, 16));
    p.drawLine(QPointF(4.5, 9.5), QPointF(27.5, 9.5));
    p.drawLine(QPointF(4.5, 22.5), QPointF(27.5, 22.5));
    p.setClipping(false);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.drawEllipse(ball);
    return image;
}

QImage book() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Pages seen from the side, then the cover and the spine.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(250, 248, 235));
    p.drawRect(QRectF(7.5, 6.5, 20, 21));
    p.setPen(QPen(QColor(70, 0, 0), 1));
    p.setBrush(QColor(170, 20, 20));
    p.drawRect(QRectF(5.5, 4.5, 20, 21));
    p.setBrush(QColor(110, 10, 10));
    p.drawRect(QRectF(5.5, 4.5, 4, 21));
    p.setPen(QPen(QColor(240, 200, 60), 1.5));
    p.drawLine(QPointF(13, 11), QPointF(22, 11));
    p.drawLine(QPointF(13, 15), QPointF(20, 15));
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (int y = 9; y <= 27; y += 3)
        p.drawLine(QPointF(26.5, y), QPointF(27, y));
    return image;
}

QImage flag() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 50, 20), 2));
    p.drawLine(QPointF(5, 3), QPointF(5, 30));
    // A waving cloth in three bands.
    for (int band = 0; band < 3; ++band) {
        p.setPen(Qt::NoPen);
        p.setBrush(kFlagBands[band]);
        p.drawPath(flagBand(band));
    }
    p.setPen(QPen(QColor(60, 60, 60), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(flagOutline());
    return image;
}

QImage retry() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 128, 0), 3.5, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(6, 6, 20, 20), 100 * 16, 290 * 16);
    QPainterPath head;
    head.moveTo(12, 1);
    head.lineTo(20, 7);
    head.lineTo(12, 13);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    p.drawPath(head);
    return image;
}

// A red arrow from one corner toward the other; dx, dy give its direction.
QImage arrow(int dx, int dy) {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(16, 16);
    p.rotate(std::atan2(dy, dx) * 180 / 3.14159265358979);
    QPainterPath path;
    path.moveTo(-12, -3);
    path.lineTo(3, -3);
    path.lineTo(3, -9);
    path.lineTo(13, 0);
    path.lineTo(3, 9);
    path.lineTo(3, 3);
    path.lineTo(-12, 3);
    path.closeSubpath();
    p.setPen(QPen(QColor(110, 0, 0), 1));
    p.setBrush(QColor(220, 20, 20));
    p.drawPath(path);
    return image;
}

// A small grid with a point: plane coordinates.
QImage grid() {
    QImage image = canvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(255, 255, 240));
    p.drawRect(QRectF(3.5, 3.5, 25, 25));
    p.setPen(QPen(QColor(120, 140, 200), 1));
    for (int k = 1; k < 5; ++k) {
        p.drawLine(QPointF(3.5 + 5 * k, 4), QPointF(3.5 + 5 * k, 28));
        p.drawLine(QPointF(4, 3.5 + 5 * k), QPointF(28, 3.5 + 5 * k));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 20, 20));
    p.drawEllipse(QPointF(18.5, 13.5), 3, 3);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    globe().save(dir + "/globe.png");
    book().save(dir + "/book.png");
    flag().save(dir + "/flag.png");
    retry().save(dir + "/retry.png");
    arrow(-1, 1).save(dir + "/arrow-down-left.png");
    arrow(1, -1).save(dir + "/arrow-up-right.png");
    grid().save(dir + "/grid.png");
    return 0;
}
