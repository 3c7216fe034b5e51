/*
 * Paints a picture from two copies, image_ in full size and scaled_ fitted to the widget; loading,
 * clearing and resizing drop scaled_, and the next paint rebuilds it from image_, so repeated
 * resizing costs no sharpness.
 */
#include "display/gui/jpegimage.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include "core/errors.h"
#include "core/text.h"

namespace tc {

TJPEGImage::TJPEGImage(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TJPEGImage::loadFromFile(const std::string& path) {
    // Read as bytes by its own name: a file name in Windows-1252 would not survive QString.
    std::string content;
    if (!readFileBytes(path, content)) throw fileOpenError(path);
    QByteArray bytes = QByteArray::fromStdString(content);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        throw FileError("Cannot load the picture " + path + ": " + reader.errorString().toStdString());
    // Both throws lie above this line, so a failed load leaves picture, name and scaled copy
    // untouched.
    image_ = std::move(image);
    fileName_ = path;
    scaled_ = QPixmap();
    update();
}

void TJPEGImage::clear() {
    image_ = QImage();
    scaled_ = QPixmap();
    fileName_.clear();
    update();
}

void TJPEGImage::resizeEvent(QResizeEvent* event) {
    scaled_ = QPixmap();
    QWidget::resizeEvent(event);
}

void TJPEGImage::paintEvent(QPaintEvent*) {
    if (image_.isNull() || width() <= 0 || height() <= 0) return;
    // One matching side is enough: with the aspect ratio kept, a 400x300 picture in a 200x200
    // widget scales to 200x150 and fits in width only.
    if (scaled_.isNull() || (scaled_.width() != width() && scaled_.height() != height()))
        scaled_ = QPixmap::fromImage(image_.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QPainter painter(this);
    painter.drawPixmap((width() - scaled_.width()) / 2, (height() - scaled_.height()) / 2, scaled_);
}

void TJPEGImage::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing the button outside the control cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace tc
