/*
 * Turns table records into ";"-separated text and writes it to a file. A field is known by its
 * index, which must mean the same in kExportFieldNames and in the switch of exportFieldValue; the
 * chosen indexes set the columns and their order for the header and the rows alike.
 */
#include "maintenance/csvexport.h"

#include "core/atomicfile.h"
#include "core/tabledb.h"

namespace tc {

// The comparison is exact, including upper and lower case.
std::optional<int> exportFieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < kExportFieldNames.size(); ++i)
        if (name == kExportFieldNames[i]) return static_cast<int>(i);
    return std::nullopt;
}

std::string exportFieldValue(const TableRecord& table, int fieldIndex) {
    switch (fieldIndex) {
        case 0:
            return table.name;
        case 1:
            return table.version;
        case 2:
            return table.searchname;
        case 3:
            return table.authors;
        case 4:
            return table.year;
        case 5:
            return table.company;
        case 6:
            return table.tabletype;
        case 7:
            return table.pictures[0];
        case 8: {
            // The flyers share one column: "a.jpg", "" and "c.jpg" give "a.jpg/c.jpg".
            std::string flyers = table.pictures[1];
            for (int i = 2; i <= 3; ++i)
                if (!table.pictures[i].empty()) flyers += "/" + table.pictures[i];
            return flyers;
        }
        case 9:
            return table.rulesname;
        default:
            return {};
    }
}

// The value a;b"c becomes "a;b""c".
std::string exportCell(std::string_view value) {
    if (value.find_first_of(";\"\r\n") == std::string_view::npos) return std::string(value);
    std::string cell = "\"";
    for (char c : value) {
        if (c == '"') cell += '"';
        cell += c;
    }
    cell += '"';
    return cell;
}

std::string exportText(const std::vector<int>& fieldIndexes, const std::vector<const TableRecord*>& tables) {
    std::string text;
    // Only an estimate of the size; longer values make the string grow.
    text.reserve(64 + tables.size() * fieldIndexes.size() * 16);
    for (std::size_t i = 0; i < fieldIndexes.size(); ++i) {
        if (i) text += ';';
        // An index outside 0 to 9 throws std::out_of_range here, before a row is built.
        text += kExportFieldNames.at(static_cast<std::size_t>(fieldIndexes[i]));
    }
    text += "\r\n";
    for (const TableRecord* table : tables) {
        for (std::size_t i = 0; i < fieldIndexes.size(); ++i) {
            if (i) text += ';';
            text += exportCell(exportFieldValue(*table, fieldIndexes[i]));
        }
        text += "\r\n";
    }
    return text;
}

void writeExportFile(const std::string& path, const std::vector<int>& fieldIndexes,
                     const std::vector<const TableRecord*>& tables) {
    // The text is complete before the file is touched.
    writeFileAtomic(path, exportText(fieldIndexes, tables));
}

}  // namespace tc
