/*
 * Hands out the converter that turns a table's picture into JPEG data, falling back to a built-in
 * one that copies JPEG bytes and reports other input through the status alone.
 */
#include "tablefiles/imageconvert.h"

#include "tablefiles/tableinfo.h"

namespace tc {

namespace {
const ImageConverter* installed = nullptr;
}

JpegResult ImageConverter::toJpeg(std::string_view pictureBytes) const {
    JpegResult result;
    switch (detectImageFormat(pictureBytes)) {
        case ImageFormat::Jpeg:
            result.status = JpegResult::Ok;
            result.data.assign(pictureBytes);
            break;
        case ImageFormat::Png:
        case ImageFormat::Bmp:
        case ImageFormat::Gif:
            result.status = JpegResult::CannotConvert;
            break;
        case ImageFormat::None:
        case ImageFormat::Unknown:
            result.status = JpegResult::NotAPicture;
            break;
    }
    return result;
}

const ImageConverter& imageConverter() {
    static const ImageConverter plain;
    // Looked up on each call, so a newly installed converter takes effect at the next call; a
    // reference obtained earlier still means the previous one.
    return installed ? *installed : plain;
}

void setImageConverter(const ImageConverter* converter) { installed = converter; }

}  // namespace tc
