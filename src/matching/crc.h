// CRC-32 of table files: the identity of a table file in the database ("$" + 8 hex digits).
#pragma once

#include <cstdint>
#include <string>

namespace tc {

// 4 and 8 upper-case hexadecimal digits, most significant first.
std::string hexWord(std::uint16_t value);
std::string hexLong(std::uint32_t value);

// "$" + hexLong(crc): the form kept in the search name of CRC entries.
std::string crcText(std::uint32_t crc);

// The standard CRC-32 (zip, Ethernet) of a file's content as "$" + 8 hex digits. Throws
// FileError naming the file when it cannot be opened or read.
std::string fileCrcText(const std::string& path);

// The same as a number.
std::uint32_t fileCrc(const std::string& path);

}  // namespace tc
