// Renders the About window's picture, a 640 x 480 landscape (valley, ridges, a lake and a
// surveyor's tripod on a hill), and stores it as JPEG. Run once by hand after a change:
//   cmake --build build --target drawphoto
//   QT_QPA_PLATFORM=offscreen build/tools/drawphoto resources/pictures/about.jpg
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Mixes the lattice coordinates and the seed into a repeatable value from 0 to 1, both ends
// included, so each run draws the same picture. The arithmetic is unsigned because its overflow
// must wrap; negative coordinates convert modulo 2^32.
double hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffff) / double(0xffffff);
}

// The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a visible crease.
// For example, 0.25 gives 0.15625.
double smooth(double t) {
    return t * t * (3 - 2 * t);
}

// Blends the hashes of the four surrounding lattice points, first along x on both rows, then along
// y. Floor rather than truncation keeps the fractions within 0 to 1 for negative coordinates too.
double noise(double x, double y, int seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const double fx = smooth(x - xi), fy = smooth(y - yi);
    const double a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed);
    const double c = hash(xi, yi + 1, seed), d = hash(xi + 1, yi + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave has half the amplitude of the last and its own seed. The sum stays below 1: at most
// 0.984 for six octaves.
double fractal(double x, double y, int seed, int octaves = 6) {
    double sum = 0, amplitude = 0.5, frequency = 1;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * noise(x * frequency, y * frequency, seed + o);
        amplitude *= 0.5;
        frequency *= 2.03;
    }
    return sum;
}

// Clamping matters to the callers: they pass weights below 0 to mean "leave a as it is" and above
// 1 to mean "fully b".
QColor mix(const QColor& a, const QColor& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Height of a ridge line (pixels from the top) at column x.
double ridge(double x, double base, double height, double scale, int seed) {
    // One fixed row of the noise serves as the profile. With base 250 and height 150 the crest
    // lies between about 101 and 250.
    return base - height * fractal(x / scale, 0.5, seed, 7);
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const int w = 640, h = 480;
    QImage image(w, h, QImage::Format_RGB32);
    const int lake = 330; // the water line

    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int sy = y < lake ? y : 2 * lake - y; // mirrored in the lake
            // Sky with a few clouds.
            QColor c = mix(QColor(70, 120, 200), QColor(200, 220, 240), sy / double(lake));
            const double cloud = fractal(x / 120.0, sy / 45.0, 11);
            // Only noise above 0.55 shows as cloud, fading towards the horizon: 0.75 gives a
            // weight of 0.6 at the top and 0.3 halfway down.
            c = mix(c, QColor(250, 250, 252), (cloud - 0.55) * 3 * (1 - sy / double(lake)));
            // Far, middle and near ridges.
            const struct {
                double base, height, scale;
                int seed;
                QColor near, far;
            } ridges[] = {
                {250, 150, 260, 3, QColor(120, 130, 160), QColor(160, 170, 195)},
                {300, 120, 180, 5, QColor(70, 100, 80), QColor(110, 130, 120)},
                {345, 90, 140, 7, QColor(60, 95, 45), QColor(95, 130, 60)},
            };
            // The order is far to near, since each ridge replaces the colour beneath it.
            for (const auto& r : ridges) {
                const double top = ridge(x, r.base, r.height, r.scale, r.seed);
                if (sy >= top) {
                    const double depth = (sy - top) / 80.0;
                    const double shade = fractal(x / 25.0, sy / 25.0, r.seed + 20, 5);
                    c = mix(r.far, r.near, depth);
                    c = mix(c, QColor(30, 40, 30), (shade - 0.5) * 0.8);
                    // Seed 3 also identifies the far ridge here, so changing it in the table loses
                    // the snow.
                    if (r.seed == 3 && sy < top + 18 * fractal(x / 40.0, 1, 2))
                        c = mix(c, QColor(245, 245, 250), 0.85); // snow on the far peaks
                }
            }
            if (y >= lake) { // the water darkens and ripples
                // Uses y, not the mirrored sy; the unequal divisors stretch the ripples sideways.
                const double ripple = fractal(x / 60.0, y / 3.0, 31, 3);
                c = mix(c, QColor(30, 60, 90), 0.35 + 0.25 * ripple);
            }
            const double grain = (hash(x, y, 99) - 0.5) * 0.04;
            c = mix(c, grain > 0 ? Qt::white : Qt::black, std::fabs(grain));
            image.setPixelColor(x, y, c);
        }
    }

    // The near shore with a tripod and a theodolite on it.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shore;
    shore.moveTo(0, 480);
    shore.lineTo(0, 400);
    shore.cubicTo(150, 370, 300, 420, 640, 395);
    shore.lineTo(640, 480);
    shore.closeSubpath();
    QLinearGradient grass(0, 380, 0, 480);
    grass.setColorAt(0, QColor(90, 120, 50));
    grass.setColorAt(1, QColor(50, 70, 30));
    p.fillPath(shore, grass);
    p.setPen(QPen(QColor(60, 45, 30), 4, Qt::SolidLine, Qt::RoundCap));
    // The legs meet at the middle of the instrument's lower edge, which is painted afterwards over
    // their ends.
    p.drawLine(QPointF(470, 322), QPointF(445, 412));
    p.drawLine(QPointF(470, 322), QPointF(500, 410));
    p.drawLine(QPointF(470, 322), QPointF(472, 418));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 190, 40));
    p.drawRoundedRect(QRectF(458, 300, 24, 22), 3, 3);
    p.setBrush(QColor(40, 40, 40));
    p.drawRect(QRectF(476, 306, 16, 8));
    p.end();

    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("about.jpg");
    // The format is given explicitly, so the path's extension does not decide it. A failed save
    // gives exit code 1.
    return image.save(path, "JPEG", 85) ? 0 : 1;
}
