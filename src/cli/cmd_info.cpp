#include "cli/cmd_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/cli.h"
#include "cli/escape.h"
#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/tablefile.h"
#include "core/text.h"
#include "tablefiles/tableinfo.h"

namespace tc::cli {

namespace {

const char* reasonOf(TableInfoStatus status, Family family) {
    switch (status) {
    case TableInfoStatus::NotStorageFile: return "it is no table file (no compound file)";
    case TableInfoStatus::CannotOpen: return "the compound file is damaged";
    case TableInfoStatus::NoInformationStorage:
        return family == Family::FuturePinball ? "it has no \"Future Pinball\" storage" : "it has no \"TableInfo\" storage";
    case TableInfoStatus::Read: break;
    }
    return "";
}

void printField(std::string& out, const std::string& name, const std::string& utf8) {
    out += escapeInfoValue(name);
    out += '\t';
    out += escapeInfoValue(utf8);
    out += '\n';
}

}  // namespace

std::string escapeInfoValue(const std::string& text) { return escapeField(text, CrLf::OneLineBreak); }

int runInfoCommand(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].empty()) {
        printError("info needs exactly one table file (see --help)");
        return 2;
    }
    const std::string& path = args[0];
    {
        // Looked at without waiting: a FIFO given as the file would block the reader.
        int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (probe < 0) {
            printError(path + ": " + std::strerror(errno));
            return 1;
        }
        struct stat st {};
        bool regular = ::fstat(probe, &st) == 0 && S_ISREG(st.st_mode);
        ::close(probe);
        if (!regular) {
            errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
            printError(fileOpenError(path).what());
            return 1;
        }
    }
    const Family family = familyOfTableFile(path);
    TableInformation info;
    TableInfoStatus status = readTableInformation(path, family, false, info);
    if (status != TableInfoStatus::Read) {
        printError(path + ": " + tr(msg::RSnoTableInfo) + " (" + reasonOf(status, family) + ")");
        return 1;
    }

    std::string out;
    for (const auto& [name, value] : info.standardFields()) printField(out, name, displayText(*value));
    for (std::size_t i = 0; i + 1 < info.customFields.size(); i += 2)
        printField(out, displayText(info.customFields[i]), displayText(info.customFields[i + 1]));
    std::string shot;
    if (info.screenshotRead)
        shot = std::to_string(info.screenshot.size()) + " bytes, " + imageFormatName(info.screenshotFormat);
    printField(out, "Screenshot", shot);
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        printError(std::string("cannot write the output: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace tc::cli
