/*
 * Walks length-prefixed chunks in a byte string. nextChunk must succeed before values can be read,
 * and reads go through take(), which keeps them inside both chunk and data.
 */
#include "tablefiles/iffreader.h"

#include <algorithm>
#include <utility>

#include "tablefiles/tabletext.h"

namespace tc {

namespace {

// Needs four bytes. Going through unsigned char stops a byte such as 0xFF from being sign-extended
// over the others.
std::uint32_t le32(std::string_view bytes) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[3])) << 24;
}

}  // namespace

TIFFReader::TIFFReader(std::string data) : data_(std::move(data)) {}

std::uint64_t TIFFReader::leftInChunk() const {
    // A length below 4 is already exceeded by the counted tag; subtracting would wrap around.
    if (!inChunk_ || consumed_ >= length_) return 0;
    return length_ - consumed_;
}

std::string_view TIFFReader::take(std::uint64_t count) {
    count = std::min({count, leftInChunk(), leftInData()});
    std::string_view bytes(data_.data() + position_, static_cast<std::size_t>(count));
    position_ += count;
    consumed_ += count;
    return bytes;
}

bool TIFFReader::nextChunk() {
    if (inChunk_) position_ += std::min(leftInChunk(), leftInData());
    inChunk_ = false;
    length_ = 0;
    consumed_ = 0;
    tag_ = 0;
    if (leftInData() < 8) {
        position_ = data_.size();
        return false;
    }
    std::uint32_t length = le32(std::string_view(data_).substr(position_, 4));
    // The position stays on the zero length, so further calls return false too.
    if (length == 0) return false;
    tag_ = le32(std::string_view(data_).substr(position_ + 4, 4));
    position_ += 8;
    length_ = length;
    // The length includes the tag: length 12 leaves 8 data bytes.
    consumed_ = 4;
    inChunk_ = true;
    return true;
}

bool TIFFReader::readInt32(std::uint32_t& value) {
    value = 0;
    if (std::min(leftInChunk(), leftInData()) < 4) {
        take(4);
        return false;
    }
    value = le32(take(4));
    return true;
}

std::uint32_t TIFFReader::readInt32() {
    std::uint32_t value = 0;
    readInt32(value);
    return value;
}

std::string TIFFReader::readStringBytes() {
    std::uint32_t count = 0;
    if (!readInt32(count)) return {};
    // A count of 100 with 10 bytes left gives those 10.
    return std::string(take(count));
}

std::string TIFFReader::readString() { return textFromTableString(readStringBytes()); }

}  // namespace tc
