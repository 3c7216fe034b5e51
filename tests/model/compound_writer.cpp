/*
 * Builds compound files, the storage-and-stream containers, in memory through libgsf, with small
 * helpers that make the bytes to put in them. Calls to stream() and storage() only record paths
 * and contents; nothing is checked or laid out until bytes() runs. That call turns the records
 * into a tree of nodes, walks the tree into libgsf and copies the finished image out, and write()
 * saves that same image to disk. vpTable and fpTable return a prefilled CompoundFile, to which a
 * caller can still add entries before asking for the bytes.
 */
#include "compound_writer.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>

#include <fstream>
#include <stdexcept>

#include "tablefiles/docfile.h"

namespace tctest {

namespace {

// One entry of the tree. A stream uses bytes and a storage uses children; writeChildren looks at
// one or the other according to isStream. The root is a storage whose name is never written.
struct Node {
    std::string name;
    bool isStream = false;
    std::string bytes;
    std::vector<Node> children;
};

// Finds or adds the storage of that name; a stream with the same name does not match. The
// reference points into parent.children, so the next entry added to the same parent may invalidate
// it. buildTree only walks downwards from it and starts again at the root for each path.
Node& childOf(Node& parent, const std::string& name) {
    for (Node& child : parent.children)
        if (!child.isStream && child.name == name) return child;
    parent.children.push_back(Node{name, false, {}, {}});
    return parent.children.back();
}

// Gives at least one part, so back() on the result is valid: "TableInfo" gives one part,
// "GameStg/Version" two, and an empty path one empty part.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

void writeChildren(GsfOutfile* parent, const Node& node) {
    for (const Node& child : node.children) {
        // The last argument asks for a directory, hence the negation.
        GsfOutput* out = gsf_outfile_new_child(parent, child.name.c_str(), !child.isStream);
        if (!out) throw std::runtime_error("libgsf cannot add " + child.name);
        if (child.isStream) {
            if (!child.bytes.empty() &&
                !gsf_output_write(out, child.bytes.size(),
                                  reinterpret_cast<const guint8*>(child.bytes.data())))
                throw std::runtime_error("libgsf cannot write " + child.name);
        } else {
            // The children must be complete before their storage is closed below.
            writeChildren(GSF_OUTFILE(out), child);
        }
        gsf_output_close(out);
        g_object_unref(out);
    }
}

}  // namespace

CompoundFile& CompoundFile::stream(const std::string& path, std::string bytes) {
    // The size before the append is the index of the entry about to be added, so this line must
    // come first. A stream, a storage and a stream record (true, 0), (false, 0), (true, 1), which
    // keeps the order of calls across the two lists.
    order_.emplace_back(true, streams_.size());
    streams_.emplace_back(path, std::move(bytes));
    return *this;
}

CompoundFile& CompoundFile::storage(const std::string& path) {
    order_.emplace_back(false, storages_.size());
    storages_.push_back(path);
    return *this;
}

// Replays the records in call order. Missing parent storages are made on the way, so
// "GameStg/Version" needs no earlier storage("GameStg"). Naming a storage again reuses it, while a
// stream is appended without a lookup.
static Node buildTree(const std::vector<std::pair<std::string, std::string>>& streams,
                      const std::vector<std::string>& storages,
                      const std::vector<std::pair<bool, std::size_t>>& order) {
    Node root;
    for (const auto& [isStream, index] : order) {
        std::vector<std::string> parts = splitPath(isStream ? streams[index].first : storages[index]);
        Node* node = &root;
        for (std::size_t i = 0; i + 1 < parts.size(); ++i) node = &childOf(*node, parts[i]);
        if (isStream)
            node->children.push_back(Node{parts.back(), true, streams[index].second, {}});
        else
            childOf(*node, parts.back());
    }
    return root;
}

void CompoundFile::write(const std::string& fileName) const {
    // Built before the file is opened: if building throws, an existing file is not truncated.
    std::string content = bytes();
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Closing flushes the buffer, so the check after it also catches a failure in the last write.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + fileName);
}

std::string CompoundFile::bytes() const {
    tc::initCompoundFiles();
    Node root = buildTree(streams_, storages_, order_);
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* outfile = gsf_outfile_msole_new(sink);
    if (!outfile) throw std::runtime_error("libgsf cannot make a compound file");
    writeChildren(outfile, root);
    // The container's directory and allocation tables are written on close, so the sink is
    // complete only after this.
    gsf_output_close(GSF_OUTPUT(outfile));
    g_object_unref(outfile);
    // The memory belongs to the sink, so it is copied before the sink is released.
    std::string result(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
                       static_cast<std::size_t>(gsf_output_size(sink)));
    g_object_unref(sink);  // closed with the outfile
    return result;
}

// Converts without a byte order mark or a terminator; invalid UTF-8 throws. Splitting each unit by
// shifts makes the low byte come first on any host: U+20AC becomes AC 20. A character beyond
// U+FFFF takes two units, four bytes.
std::string utf16le(std::string_view utf8) {
    gunichar2* units =
        g_utf8_to_utf16(utf8.data(), static_cast<glong>(utf8.size()), nullptr, nullptr, nullptr);
    if (!units) throw std::runtime_error("no valid UTF-8");
    std::string bytes;
    for (gunichar2* u = units; *u; ++u) {
        bytes += static_cast<char>(*u & 0xFF);
        bytes += static_cast<char>(*u >> 8);
    }
    g_free(units);
    return bytes;
}

// Lowest byte first: 1070 is 0x42E and becomes 2E 04 00 00.
std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The length counts the four tag bytes but not itself: three bytes of data give a length of 7 and
// 11 bytes in all.
std::string fpChunk(std::uint32_t tag, std::string_view data) {
    return le32(static_cast<std::uint32_t>(data.size() + 4)) + le32(tag) + std::string(data);
}

// Unlike in fpChunk, the length covers the text alone: three bytes give a length of 3 and 7 bytes
// in all.
std::string fpString(std::string_view bytes) {
    return le32(static_cast<std::uint32_t>(bytes.size())) + std::string(bytes);
}

CompoundFile vpTable(const std::vector<std::pair<std::string, std::string>>& fields) {
    CompoundFile file;
    file.stream("GameStg/Version", le32(1070));
    // Named explicitly so that the storage exists even when there are no fields.
    file.storage("TableInfo");
    for (const auto& [name, text] : fields) file.stream("TableInfo/" + name, utf16le(text));
    return file;
}

CompoundFile fpTable(std::string tableData) {
    CompoundFile file;
    // These sixteen bytes are fixed and do not depend on tableData.
    file.stream("Future Pinball/Table MAC", std::string(16, '\x11'));
    file.stream("Future Pinball/Table Data", std::move(tableData));
    return file;
}

std::string tinyJpeg() {
    static const char bytes[] =
        "\xFF\xD8\xFF\xE0\x00\x10\x4A\x46\x49\x46\x00\x01\x01\x01\x00\x60\x00\x60\x00\x00"
        "\xFF\xDB\x00\x43\x00\x03\x02\x02\x03\x02\x02\x03\x03\x03\x03\x04\x03\x03\x04\x05"
        "\x08\x05\x05\x04\x04\x05\x0A\x07\x07\x06\x08\x0C\x0A\x0C\x0C\x0B\x0A\x0B\x0B\x0D"
        "\x0E\x12\x10\x0D\x0E\x11\x0E\x0B\x0B\x10\x16\x10\x11\x13\x14\x15\x15\x15\x0C\x0F"
        "\x17\x18\x16\x14\x18\x12\x14\x15\x14\xFF\xDB\x00\x43\x01\x03\x04\x04\x05\x04\x05"
        "\x09\x05\x05\x09\x14\x0D\x0B\x0D\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14"
        "\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14"
        "\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\x14\xFF\xC0"
        "\x00\x11\x08\x00\x02\x00\x02\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xC4\x00"
        "\x1F\x00\x00\x01\x05\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x01"
        "\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x10\x00\x02\x01\x03\x03"
        "\x02\x04\x03\x05\x05\x04\x04\x00\x00\x01\x7D\x01\x02\x03\x00\x04\x11\x05\x12\x21"
        "\x31\x41\x06\x13\x51\x61\x07\x22\x71\x14\x32\x81\x91\xA1\x08\x23\x42\xB1\xC1\x15"
        "\x52\xD1\xF0\x24\x33\x62\x72\x82\x09\x0A\x16\x17\x18\x19\x1A\x25\x26\x27\x28\x29"
        "\x2A\x34\x35\x36\x37\x38\x39\x3A\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56"
        "\x57\x58\x59\x5A\x63\x64\x65\x66\x67\x68\x69\x6A\x73\x74\x75\x76\x77\x78\x79\x7A"
        "\x83\x84\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95\x96\x97\x98\x99\x9A\xA2\xA3\xA4"
        "\xA5\xA6\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xC2\xC3\xC4\xC5\xC6"
        "\xC7\xC8\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE1\xE2\xE3\xE4\xE5\xE6\xE7"
        "\xE8\xE9\xEA\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xC4\x00\x1F\x01\x00\x03"
        "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x00\x00\x00\x00\x00\x01\x02\x03\x04\x05"
        "\x06\x07\x08\x09\x0A\x0B\xFF\xC4\x00\xB5\x11\x00\x02\x01\x02\x04\x04\x03\x04\x07"
        "\x05\x04\x04\x00\x01\x02\x77\x00\x01\x02\x03\x11\x04\x05\x21\x31\x06\x12\x41\x51"
        "\x07\x61\x71\x13\x22\x32\x81\x08\x14\x42\x91\xA1\xB1\xC1\x09\x23\x33\x52\xF0\x15"
        "\x62\x72\xD1\x0A\x16\x24\x34\xE1\x25\xF1\x17\x18\x19\x1A\x26\x27\x28\x29\x2A\x35"
        "\x36\x37\x38\x39\x3A\x43\x44\x45\x46\x47\x48\x49\x4A\x53\x54\x55\x56\x57\x58\x59"
        "\x5A\x63\x64\x65\x66\x67\x68\x69\x6A\x73\x74\x75\x76\x77\x78\x79\x7A\x82\x83\x84"
        "\x85\x86\x87\x88\x89\x8A\x92\x93\x94\x95\x96\x97\x98\x99\x9A\xA2\xA3\xA4\xA5\xA6"
        "\xA7\xA8\xA9\xAA\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xC2\xC3\xC4\xC5\xC6\xC7\xC8"
        "\xC9\xCA\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA"
        "\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11"
        "\x00\x3F\x00\xF9\xD2\x8A\x28\xAF\xC3\x0F\xF5\x4C\xFF\xD9";
    // The array holds zero bytes, so the length is passed explicitly; a plain C string conversion
    // would stop at the first one. The subtraction drops the terminator the compiler adds to the
    // literal.
    return std::string(bytes, sizeof bytes - 1);
}

std::string tinyPng() {
    static const char bytes[] =
        "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x01"
        "\x00\x00\x00\x01\x08\x02\x00\x00\x00\x90\x77\x53\xDE\x00\x00\x00\x09\x70\x48\x59"
        "\x73\x00\x00\x0E\xC4\x00\x00\x0E\xC4\x01\x95\x2B\x0E\x1B\x00\x00\x00\x0F\x49\x44"
        "\x41\x54\x08\x1D\x01\x04\x00\xFB\xFF\x00\x00\x00\xFF\x01\x03\x01\x00\x36\xD9\x03"
        "\x36\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82";
    // As in tinyJpeg, the explicit length keeps the zero bytes and leaves out the literal's
    // terminator.
    return std::string(bytes, sizeof bytes - 1);
}

}  // namespace tctest
