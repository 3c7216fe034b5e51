// Test helper: writes compound files (the table files' format) with libgsf, and builds the
// byte layouts found inside table files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tctest {

// A compound file's content: streams and storages addressed by paths such as
// "TableInfo/TableName". Storages on a stream's path are made as needed; storage() adds an
// empty one. Elements are written in the order they were added.
class CompoundFile {
public:
    CompoundFile& stream(const std::string& path, std::string bytes);
    CompoundFile& storage(const std::string& path);

    // Writes the file; throws std::runtime_error when it cannot.
    void write(const std::string& fileName) const;
    // The file's bytes.
    std::string bytes() const;

private:
    std::vector<std::pair<std::string, std::string>> streams_;
    std::vector<std::string> storages_;
    std::vector<std::pair<bool, std::size_t>> order_;  // (is stream, index)
};

// UTF-8 text as 16-bit little-endian characters, without terminator.
std::string utf16le(std::string_view utf8);

// A 32-bit little-endian value.
std::string le32(std::uint32_t value);
// A "Table Data" chunk: length (tag + data), tag, data.
std::string fpChunk(std::uint32_t tag, std::string_view data);
// A chunk string: byte count, bytes.
std::string fpString(std::string_view bytes);

// A Visual Pinball table file's "TableInfo" streams, each text stored as UTF-16LE.
CompoundFile vpTable(const std::vector<std::pair<std::string, std::string>>& fields);
// A Future Pinball table file with the given "Table Data" stream.
CompoundFile fpTable(std::string tableData);

// Small real pictures: a 2x2 JPEG and a 1x1 PNG.
std::string tinyJpeg();
std::string tinyPng();

}  // namespace tctest
