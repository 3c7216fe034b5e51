// CRC-32 of table files: the identity of a table file in the database ("$" + 8 hex digits).
#pragma once

#include <cstdint>
#include <string>

namespace tc {

// Fills the 256-entry table of the reflected CRC-32 (polynomial 0xEDB88320) used by
// crcUpdate. Called once at start; calling it again changes nothing.
void buildCrcTable();

// One byte fed to a running CRC: table[(crc ^ byte) & 255] ^ (crc >> 8).
std::uint32_t crcUpdate(std::uint8_t byte, std::uint32_t crc);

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
