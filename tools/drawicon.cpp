// Draws the application icon, the globe with the waving flag planted on it, as a scalable SVG and
// as PNGs of 48, 64, 128 and 256 px, into resources/icons/hicolor. Run once by hand after a change:
//   cmake --build build --target drawicon
//   QT_QPA_PLATFORM=offscreen build/tools/drawicon resources/icons/hicolor
// The picture is a list of filled or stroked paths on a 256 x 256 canvas, written once as SVG
// path data and painted once per PNG size, so both come from the same shapes. The globe and the
// flag are the 32 x 32 ones of tools/drawpictures.cpp, enlarged.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <QTransform>

#include <cmath>
#include <vector>

#include "flagshape.h"

namespace {

const char* const kId = "io.github.terravue.Terravue";
constexpr int kCanvas = 256;

// One shape: filled when fill is valid, outlined when width > 0 (round caps and joins).
struct Layer {
    QPainterPath path;
    QColor fill;
    QColor stroke;
    double width = 0;
};

std::vector<Layer> icon() {
    std::vector<Layer> layers;
    // The globe: the 32 x 32 ball of radius 13.5 about (16, 16), enlarged to radius 96.
    const QPointF centre(108, 152);
    const double radius = 96, s = radius / 13.5;
    const QTransform globe =
        QTransform::fromTranslate(centre.x(), centre.y()).scale(s, s).translate(-16, -16);
    QPainterPath ball;
    ball.addEllipse(centre, radius, radius);
    layers.push_back({ball, QColor(40, 110, 220), {}, 0});
    // Land masses; every control point lies inside the ball, so nothing needs clipping.
    QPainterPath land;
    land.moveTo(9, 7);
    land.cubicTo(14, 5, 17, 9, 15, 13);
    land.cubicTo(13, 17, 17, 20, 14, 25);
    land.cubicTo(10, 23, 8, 18, 6, 15);
    land.cubicTo(5, 11, 6, 9, 9, 7);
    land.closeSubpath();
    land.moveTo(20, 9);
    land.cubicTo(24, 8, 27, 12, 26, 16);
    land.cubicTo(24, 18, 21, 16, 20, 13);
    land.closeSubpath();
    layers.push_back({globe.map(land), QColor(40, 160, 60), {}, 0});
    // Graticule: a meridian ellipse, the central meridian, the equator and two parallels, each
    // parallel a chord of the ball.
    QPainterPath graticule;
    graticule.addEllipse(globe.mapRect(QRectF(9.5, 2.5, 13, 27)));
    graticule.moveTo(centre.x(), centre.y() - radius);
    graticule.lineTo(centre.x(), centre.y() + radius);
    for (const double dy : {-6.5 * s, 0.0, 6.5 * s}) {
        const double half = std::sqrt(radius * radius - dy * dy);
        graticule.moveTo(centre.x() - half, centre.y() + dy);
        graticule.lineTo(centre.x() + half, centre.y() + dy);
    }
    layers.push_back({graticule, {}, QColor(230, 240, 255), 0.8 * s});
    layers.push_back({ball, {}, QColor(0, 0, 128), 1.2 * s});

    // The flag: the 32 x 32 one, four times as large, its pole planted on the globe.
    const QTransform flag = QTransform::fromTranslate(127, -4).scale(4, 4);
    QPainterPath pole;
    pole.moveTo(147, 8);
    pole.lineTo(147, 70);
    layers.push_back({pole, {}, QColor(80, 50, 20), 8});
    for (int band = 0; band < 3; ++band)
        layers.push_back({flag.map(flagBand(band)), kFlagBands[band], {}, 0});
    layers.push_back({flag.map(flagOutline()), {}, QColor(60, 60, 60), 3.2});
    return layers;
}

QImage png(const std::vector<Layer>& layers, int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(size) / kCanvas, double(size) / kCanvas);
    for (const Layer& layer : layers) {
        p.setBrush(layer.fill.isValid() ? QBrush(layer.fill) : QBrush(Qt::NoBrush));
        p.setPen(layer.width > 0
                     ? QPen(layer.stroke, layer.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                     : QPen(Qt::NoPen));
        p.drawPath(layer.path);
    }
    return image;
}

QString number(double value) {
    return QString::number(std::round(value * 100) / 100, 'g', 8);
}

// SVG path data of a path: moves, lines and cubic curves, each closed subpath ended with Z.
QString pathData(const QPainterPath& path) {
    QStringList out;
    QPointF start;
    QPointF last;
    const auto close = [&] {
        if (!out.isEmpty() && last == start)
            out << QStringLiteral("Z");
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = number(e.x) + ' ' + number(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close();
            out << "M" + point;
            start = last = e;
            break;
        case QPainterPath::LineToElement:
            out << "L" + point;
            last = e;
            break;
        case QPainterPath::CurveToElement:
            out << "C" + point;
            break;
        case QPainterPath::CurveToDataElement:
            out << point;
            last = e;
            break;
        }
    }
    close();
    return out.join(' ');
}

bool writeSvg(const std::vector<Layer>& layers, const QString& file) {
    QFile svg(file);
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&svg);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kCanvas << "\" height=\""
        << kCanvas << "\" viewBox=\"0 0 " << kCanvas << ' ' << kCanvas << "\">\n"
        << "  <title>Terravue</title>\n";
    for (const Layer& layer : layers) {
        out << "  <path d=\"" << pathData(layer.path) << '"';
        if (layer.fill.isValid())
            out << " fill=\"" << layer.fill.name() << "\" fill-rule=\"evenodd\"";
        else
            out << " fill=\"none\"";
        if (layer.width > 0)
            out << " stroke=\"" << layer.stroke.name() << "\" stroke-width=\""
                << number(layer.width) << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
        out << "/>\n";
    }
    out << "</svg>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const std::vector<Layer> layers = icon();
    const QString name = QString::fromLatin1(kId);
    bool ok = dir.mkpath(QStringLiteral("scalable/apps")) &&
              writeSvg(layers, dir.filePath("scalable/apps/" + name + ".svg"));
    for (const int size : {48, 64, 128, 256}) {
        const QString sub = QStringLiteral("%1x%1/apps").arg(size);
        ok = ok && dir.mkpath(sub) &&
             png(layers, size).save(dir.filePath(sub + '/' + name + ".png"));
    }
    return ok ? 0 : 1;
}
