// Chunk reader for Future Pinball's "Table Data" stream: a sequence of chunks, each a
// 32-bit little-endian length L (tag and data), a 32-bit tag and L - 4 bytes of data.
// Lengths and string counts are trusted only as far as the chunk and the data reach.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tc {

class TIFFReader {
public:
    // Reads from a copy of the stream's bytes, starting at the first.
    explicit TIFFReader(std::string data);

    // Moves to the next chunk, passing over what is left of the current one. False at the
    // end: a length of 0, or no whole length and tag left in the data.
    bool nextChunk();

    // The current chunk's length and tag (0 when there is none).
    std::uint32_t length() const { return length_; }
    std::uint32_t tag() const { return tag_; }
    // Bytes of the chunk consumed so far, counted from the tag on.
    std::uint64_t consumed() const { return consumed_; }

    // A 32-bit little-endian value of the chunk's data; false (value 0) when fewer than 4
    // bytes of the chunk or the data are left, which are then passed over.
    bool readInt32(std::uint32_t& value);
    std::uint32_t readInt32();

    // A string: a 32-bit byte count and that many bytes, cut at the chunk's end and at the
    // end of the data. The bytes as they are; readString gives them as stored text
    // (tabletext.h).
    std::string readStringBytes();
    std::string readString();

private:
    std::uint64_t leftInChunk() const;
    std::uint64_t leftInData() const { return data_.size() - position_; }
    // Consumes up to count bytes of the chunk (never beyond the data); returns them.
    std::string_view take(std::uint64_t count);

    std::string data_;
    std::uint64_t position_ = 0;
    bool inChunk_ = false;
    std::uint32_t length_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint32_t tag_ = 0;
};

}  // namespace tc
