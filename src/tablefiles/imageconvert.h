// Screenshots are kept as JPEG files. A table file may store its screenshot in another
// format (the picture's original file, often PNG): the converter turns it into JPEG data.
// Decoding and encoding pictures needs the windowing library, so the converter is an
// interface that the program installs; without it only JPEG data passes, unchanged.
#pragma once

#include <string>
#include <string_view>

namespace tc {

// JPEG quality of every picture the program encodes.
inline constexpr int kJpegQuality = 90;

struct JpegResult {
    enum Status {
        Ok,             // data holds the JPEG file
        NotAPicture,    // the bytes are no picture that can be read
        CannotConvert,  // a picture in a format this converter cannot turn into JPEG
    };
    Status status = NotAPicture;
    std::string data;
};

class ImageConverter {
public:
    virtual ~ImageConverter() = default;
    // The picture as the bytes of a JPEG file: JPEG data as it is, any other picture
    // encoded at kJpegQuality.
    virtual JpegResult toJpeg(std::string_view pictureBytes) const;
};

// The converter in use: the one installed, else the plain one above, which passes JPEG
// data (by its signature) and cannot convert anything else. Not owned; null restores the
// plain one.
const ImageConverter& imageConverter();
void setImageConverter(const ImageConverter* converter);

}  // namespace tc
