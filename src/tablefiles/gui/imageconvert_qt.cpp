/*
 * Decodes picture bytes with Qt and turns them into JPEG data for the rest of the program, which
 * reaches the converter through a registered pointer.
 */
#include "tablefiles/gui/imageconvert_qt.h"

#include <QBuffer>
#include <QByteArray>
#include <QPainter>

#include "tablefiles/tableinfo.h"

namespace tc {

QImage imageFromBytes(std::string_view bytes) {
    QImage image;
    if (!bytes.empty())
        image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    return image;
}

std::string jpegData(const QImage& image, int quality) {
    if (image.isNull()) return {};
    // JPEG has no transparency, so the picture is painted onto an opaque white one first.
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!opaque.save(&buffer, "JPG", quality)) return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

JpegResult QtImageConverter::toJpeg(std::string_view pictureBytes) const {
    JpegResult result;
    QImage image = imageFromBytes(pictureBytes);
    if (image.isNull()) {
        result.status = JpegResult::NotAPicture;
        return result;
    }
    // Checked only after decoding succeeded, so damaged JPEG data is refused; good data avoids a
    // second lossy encoding.
    if (detectImageFormat(pictureBytes) == ImageFormat::Jpeg) {
        result.status = JpegResult::Ok;
        result.data.assign(pictureBytes);
        return result;
    }
    result.data = jpegData(image);
    result.status = result.data.empty() ? JpegResult::CannotConvert : JpegResult::Ok;
    return result;
}

void installQtImageConverter() {
    // Static, because only its address is handed over.
    static const QtImageConverter converter;
    setImageConverter(&converter);
}

}  // namespace tc
