// The export of table information into a text file of ";"-separated values: the ten
// fields a user may pick, their values and the file.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tc {

struct TableRecord;

// The field names in table order, as the export lists and the header line show them.
inline constexpr std::array<const char*, 10> kExportFieldNames = {"Table Name",
                                                                  "Version",
                                                                  "CRC32/File Name",
                                                                  "Author",
                                                                  "Year",
                                                                  "Company",
                                                                  "Type",
                                                                  "Screenshot File Name",
                                                                  "Flyer File Name(s)",
                                                                  "Rules File Name"};

// The index of a field name; none for another text.
std::optional<int> exportFieldIndex(std::string_view name);

// The value of field index (0-9) of a table.
std::string exportFieldValue(const TableRecord& table, int fieldIndex);

// A value as it goes into the file: as it stands, or, when it holds ";", a double quote or
// a line break, between double quotes with its double quotes doubled, so that it keeps
// its column.
std::string exportCell(std::string_view value);

// The file's content: the header line of the field names, then one line per table, every
// line ended by CR LF.
std::string exportText(const std::vector<int>& fieldIndexes, const std::vector<const TableRecord*>& tables);

// Writes the export file atomically. Throws FileError; an earlier file then stays as it was.
void writeExportFile(const std::string& path, const std::vector<int>& fieldIndexes,
                     const std::vector<const TableRecord*>& tables);

}  // namespace tc
