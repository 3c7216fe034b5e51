// Pictures decoded and encoded with Qt's image plugins: table file screenshots of any
// format made into JPEG files, and clipboard pictures saved as JPEG.
#pragma once

#include <QImage>
#include <string>
#include <string_view>

#include "tablefiles/imageconvert.h"

namespace tc {

class QtImageConverter : public ImageConverter {
public:
    // JPEG data that Qt can decode passes unchanged; any other picture Qt reads is encoded
    // at quality 90 (transparent parts on white).
    JpegResult toJpeg(std::string_view pictureBytes) const override;
};

// The picture as a JPEG file at the quality given, full colour (transparent parts on
// white); empty when it cannot be encoded.
std::string jpegData(const QImage& image, int quality = kJpegQuality);

// A picture file's bytes decoded by their content; a null image when they are no picture.
QImage imageFromBytes(std::string_view bytes);

// Makes QtImageConverter the converter of the program (imageConverter()).
void installQtImageConverter();

}  // namespace tc
