// Writes a seed corpus for fuzz_tableinfo into a directory: small Visual Pinball and
// Future Pinball table files and bare "Table Data" streams.
#include <cstdio>
#include <fstream>
#include <string>

#include "compound_writer.h"
#include "tablefiles/tableinfo.h"

using namespace tctest;

namespace {

// The directory must exist already, as opening the stream creates a file but no directory. The
// stream is a temporary, so the file is flushed and closed when the statement ends.
void save(const std::string& dir, const std::string& name, const std::string& bytes) {
    std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// The chunks cover the cases a reader has to tell apart: a tag it does not know, text in UTF-16
// and in single bytes, and rules with a number in front of their string. The closing name chunk
// carries the number 99 but only three characters, so a length taken from it points past the
// chunk.
std::string tableData() {
    return fpChunk(0x11111111, "unread") + fpChunk(tc::kFpTagName, fpString(utf16le("Seed Table"))) +
           fpChunk(tc::kFpTagAuthor, fpString("Eight Bit")) +
           fpChunk(tc::kFpTagVersion, fpString(utf16le("1.0"))) +
           fpChunk(tc::kFpTagReleaseDate, fpString(utf16le("01.02.2003"))) +
           fpChunk(tc::kFpTagEmail, fpString("a@b.c")) + fpChunk(tc::kFpTagWebSite, fpString("http://x")) +
           fpChunk(tc::kFpTagDescription, fpString(utf16le("Line\r\nline"))) +
           fpChunk(tc::kFpTagRules, le32(3) + fpString(utf16le("Rules"))) +
           fpChunk(tc::kFpTagName, le32(99) + "cut") + le32(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    save(dir, "tabledata.bin", tableData());
    // After one whole chunk come only the numbers 2 and 7, and the data ends there.
    save(dir, "tabledata-short.bin", fpChunk(tc::kFpTagName, fpString("x")) + le32(2) + le32(7));
    save(dir, "fp.fpt", fpTable(tableData()).bytes());
    save(
        dir, "vp.vpt",
        vpTable({{"TableName", "Seed"}, {"AuthorName", "Ann"}, {"TableRules", "r\r\n"}, {"COMPANYNAME", "W"}})
            .stream("TableInfo/Screenshot", tinyJpeg())
            .bytes());
    save(dir, "vp-png.vpt",
         vpTable({{"TableName", "Png"}}).stream("TableInfo/Screenshot", tinyPng()).bytes());
    // The explicit 5 keeps the bytes behind the first NUL; being odd, it also leaves half a UTF-16
    // unit at the end.
    save(dir, "vp-mixed.vpt",
         CompoundFile()
             .stream("TableInfo/TableName", std::string("O\0d\0d", 5))
             .storage("TableInfo/Sub")
             .stream("TableInfo/Table Data", tableData())
             .stream("Future Pinball/Table Data", tableData())
             .bytes());
    return 0;
}
