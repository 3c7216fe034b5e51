// tablecrate-cli crc FILE...: the CRC-32 text the databases use, per file.
#include "cli/commandregistry.h"
#include "core/errors.h"
#include "matching/crc.h"

namespace tc::cli {

namespace {

// Prints a checksum line for each file argument and goes on after a failure. The run method takes
// the files in command-line order and catches FileError inside the loop, so one unreadable file
// does not cost the results of the others. Status 2 means that no file was given, 1 that at least
// one failed.
class CrcCommand : public Command {
public:
    const char* name() const override { return "crc"; }
    const char* usage() const override { return "FILE..."; }
    const char* summary() const override { return "Prints the CRC-32 text of each file."; }
    const char* description() const override {
        return "Prints the CRC-32 text (\"$\" and 8 hexadecimal digits) of each file, a tab and the\n"
               "file's name. A file that cannot be read is named on standard error; the exit\n"
               "status is then 1.";
    }
    void addOptions(QCommandLineParser& parser) const override {
        parser.addPositionalArgument("FILE", "a file (any number of them)", "FILE...");
    }

    int run(const CommandContext& context) const override {
        const std::vector<std::string> files = context.arguments();
        if (files.empty()) {
            context.error(std::string("crc needs at least one file") + kSeeHelp);
            return 2;
        }
        int status = 0;
        for (const std::string& file : files) {
            try {
                // The whole line is built before print is called, so a file that throws leaves no
                // partial line in the output.
                context.print(fileCrcText(file) + "\t" + file + "\n");
            } catch (const FileError& e) {
                context.error(e.what());
                // Not set back by later files: good, unreadable, good prints two lines and still
                // ends with 1.
                status = 1;
            }
        }
        return status;
    }
};

}  // namespace

std::unique_ptr<Command> makeCrcCommand() { return std::make_unique<CrcCommand>(); }

}  // namespace tc::cli
