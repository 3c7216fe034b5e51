// libFuzzer target of the table information readers. An input that begins with the
// compound-file signature is read as a table file, once as Visual Pinball and once as
// Future Pinball table; any other input is read as a Future Pinball "Table Data" stream.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tablefiles/docfile.h"
#include "tablefiles/iffreader.h"
#include "tablefiles/tableinfo.h"

namespace {

void quiet(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

// Touches every byte of what was read, so that the sanitizer sees bad memory.
std::size_t weigh(const tc::TableInformation& info) {
    std::size_t sum = info.screenshot.size();
    for (const auto& [name, value] : info.standardFields())
        sum += value->size() + std::string_view(name).size();
    for (const std::string& field : info.customFields) sum += field.size();
    for (const std::string& name : info.customFieldNames()) sum += info.customFieldText(name).size();
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libgsf reports damaged files on the log; the readers report them by their results.
    g_log_set_default_handler(quiet, nullptr);
    tc::initCompoundFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static volatile std::size_t sink = 0;
    if (bytes.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        auto root = tc::openStorageMemory(bytes);
        if (!root) return 0;
        for (tc::Family family : {tc::Family::VisualPinball, tc::Family::FuturePinball}) {
            tc::TableInformation info;
            tc::readTableInformation(*root, family, false, info);
            sink = sink + weigh(info);
        }
        return 0;
    }
    tc::TableInformation info;
    info.family = tc::Family::FuturePinball;
    tc::readTableData(std::string(bytes), false, info);
    sink = sink + weigh(info);

    // The reader's own operations in an order the data chooses.
    tc::TIFFReader reader{std::string(bytes)};
    std::size_t step = 0;
    while (reader.nextChunk() && step < 10000) {
        switch ((reader.tag() ^ step++) % 4) {
            case 0:
                sink = sink + reader.readInt32();
                break;
            case 1:
                sink = sink + reader.readString().size();
                break;
            case 2:
                sink = sink + reader.readStringBytes().size() + reader.readInt32();
                break;
            default:
                break;
        }
        if (reader.consumed() > std::uint64_t(reader.length()) + 4) __builtin_trap();
    }
    return 0;
}
