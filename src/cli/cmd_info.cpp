// tablecrate-cli info FILE: the table information stored in one table file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/commandregistry.h"
#include "cli/escape.h"
#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/tablefile.h"
#include "core/text.h"
#include "tablefiles/tableinfo.h"

namespace tc::cli {

namespace {

// Prints the information stored in one table file as lines of name and value. The run method first
// opens the path only to learn whether it is a regular file, then has it read as a table of the
// family that familyOfTableFile gives for the path. The lines are gathered in one string through
// printField and printed together, and the stream is tested afterwards so that a failed write
// reaches the exit status. When reading fails, reasonOf supplies the cause; its empty text for
// Read is not used, as run asks only about other statuses.
const char* reasonOf(TableInfoStatus status, Family family) {
    switch (status) {
        case TableInfoStatus::NotStorageFile:
            return "it is no table file (no compound file)";
        case TableInfoStatus::CannotOpen:
            return "the compound file is damaged";
        case TableInfoStatus::NoInformationStorage:
            return family == Family::FuturePinball ? "it has no \"Future Pinball\" storage"
                                                   : "it has no \"TableInfo\" storage";
        case TableInfoStatus::Read:
            break;
    }
    return "";
}

// A name and a value as one line: CR LF, LF and CR become \n, a tab \t, a backslash \\.
void printField(std::string& out, const std::string& name, const std::string& utf8) {
    // The name is escaped as well, because names of custom fields come from the table file: a tab
    // inside one would otherwise be taken for the separator.
    out += escapeField(name, CrLf::OneLineBreak);
    out += '\t';
    out += escapeField(utf8, CrLf::OneLineBreak);
    out += '\n';
}

class InfoCommand : public Command {
public:
    const char* name() const override { return "info"; }
    const char* usage() const override { return "FILE"; }
    const char* summary() const override { return "Prints the table information stored in a table file."; }
    const char* description() const override {
        return "Prints the table information stored in a table file (.vpt, .vpx: Visual Pinball;\n"
               ".fpt: Future Pinball; the extension in any letter case), one line per field:\n"
               "name, tab, value (UTF-8; \\n line break, \\t tab, \\\\ backslash). Exit status 1\n"
               "when the file holds no table information.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addPositionalArgument("FILE", "the table file");
    }
    std::string commandLineError(const CommandLineProblem&) const override {
        return "info needs exactly one table file";
    }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> arguments = context.arguments();
        if (arguments.size() != 1 || arguments[0].empty()) {
            context.error(std::string("info needs exactly one table file") + kSeeHelp);
            return 2;
        }
        const std::string& path = arguments[0];
        {
            // Looked at without waiting: a FIFO given as the file would block the reader.
            int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (probe < 0) {
                context.error(path + ": " + std::strerror(errno));
                return 1;
            }
            // Zeroed so that after a failed fstat the mode is 0, neither a regular file nor a
            // directory, and the case ends as EINVAL below.
            struct stat st {};
            bool regular = ::fstat(probe, &st) == 0 && S_ISREG(st.st_mode);
            ::close(probe);
            if (!regular) {
                // Opening a directory for reading succeeds, so no call has left a fitting error
                // number. It is set by hand for the message made from fileOpenError, which is
                // given only the path.
                errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
                context.error(fileOpenError(path).what());
                return 1;
            }
        }
        const Family family = familyOfTableFile(path);
        TableInformation info;
        TableInfoStatus status = readTableInformation(path, family, false, info);
        if (status != TableInfoStatus::Read) {
            context.error(path + ": " + tr(msg::RSnoTableInfo) + " (" + reasonOf(status, family) + ")");
            return 1;
        }

        std::string out;
        for (const auto& [name, value] : info.standardFields()) printField(out, name, displayText(*value));
        // Names and values alternate in customFields. The test on i + 1 passes over a last name
        // without a value, so 5 entries give 2 lines; size() - 1 would wrap around for an empty
        // list.
        for (std::size_t i = 0; i + 1 < info.customFields.size(); i += 2)
            printField(out, displayText(info.customFields[i]), displayText(info.customFields[i + 1]));
        std::string shot;
        if (info.screenshotRead)
            shot =
                std::to_string(info.screenshot.size()) + " bytes, " + imageFormatName(info.screenshotFormat);
        // Printed without a screenshot too, then with an empty value, so a reader of the output
        // can count on this line.
        printField(out, "Screenshot", shot);
        // Cleared so that a number left by an earlier call is not blamed on the output. A stream
        // can also fail without setting errno; the message then gives no reason.
        errno = 0;
        context.print(out);
        // Buffered text may meet a full disk only when it is flushed; without this the test below
        // could pass and the status be 0.
        context.out.flush();
        if (!context.out) {
            // Saved at once, since building the message may change errno.
            const int failure = errno;
            context.error(std::string("cannot write the output") +
                          (failure ? std::string(": ") + std::strerror(failure) : ""));
            return 1;
        }
        return 0;
    }
};

}  // namespace

std::unique_ptr<Command> makeInfoCommand() { return std::make_unique<InfoCommand>(); }

}  // namespace tc::cli
