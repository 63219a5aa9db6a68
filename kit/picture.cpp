/*
 * Supplies icons whose image file is read on first use. picture() wraps a file name in a
 * QIconEngine, and the engine's drawing, size and pixmap requests all pass through icon(), which
 * decodes the file once and keeps the result. Creating an icon therefore costs no decoding.
 */
#include "kit/picture.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace terravue {
namespace {

class LazyPicture : public QIconEngine {
public:
    explicit LazyPicture(const QString& file) : file_(file) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    // Answered without calling icon(), since a mere null test would otherwise decode the file.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("LazyPicture"); }
    // The clone gets only the file name, so it decodes for itself when first used.
    QIconEngine* clone() const override { return new LazyPicture(file_); }

private:
    const QIcon& icon() {
        // A flag is tested rather than icon_.isNull(), so a file that failed to decode is not read
        // again at each request.
        if (!loaded_) {
            // Read by the toolkit's own PNG reader, named outright: probing the format would load
            // every image plugin first.
            icon_ = QIcon(QPixmap::fromImage(QImage(file_, "PNG")));
            loaded_ = true;
        }
        return icon_;
    }

    QString file_;
    QIcon icon_;
    bool loaded_ = false;
};

} // namespace

QIcon picture(const QString& file) {
    // The QIcon takes ownership of the engine.
    return QIcon(new LazyPicture(file));
}

} // namespace terravue
