// One command of tablecrate-cli ("scan", "crc", ...): its name, what it does, the options it
// takes, and its run on the parsed command line.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tc {
class UserPrompts;
}

namespace tc::cli {

// The options before the command.
struct ProgramOptions {
    std::string programDir;  // ends with "/"
    std::string configId = "1";
    bool adminMode = false;
};

// What a command's run works with: its parsed options and arguments, the program options,
// where its output and its messages go, and the prompts of the model code.
struct CommandContext {
    const QCommandLineParser& parser;
    ProgramOptions program;
    std::ostream& out;
    std::ostream& err;
    UserPrompts& prompts;

    // The arguments after the command that are no option, byte for byte as given.
    std::vector<std::string> arguments() const;
    // The value of an option the command registered, byte for byte; none when it was not
    // given.
    std::optional<std::string> value(const QCommandLineOption& option) const;
    // Writes bytes to the output as they are.
    void print(std::string_view text) const;
    // Writes "tablecrate-cli: " + text and a line end to the error stream, after what the
    // output holds so far.
    void error(const std::string& text) const;
};

// A command line the command cannot take: an option it does not know, or one whose value
// is missing; argument is the word as given ("--frobnicate", "--output-dir").
struct CommandLineProblem {
    enum class Kind { UnknownOption, MissingValue } kind;
    std::string argument;
};

class Command {
public:
    virtual ~Command() = default;
    // The word that picks the command.
    virtual const char* name() const = 0;
    // What follows the name on the usage line ("FILE...", "[vp|fp]"); empty for nothing.
    virtual const char* usage() const { return ""; }
    // One line for the list of commands.
    virtual const char* summary() const = 0;
    // The full description for "COMMAND --help" (lines of up to 79 characters).
    virtual const char* description() const = 0;
    // The command's options and the descriptions of its arguments.
    virtual void addOptions(QCommandLineParser&) const {}
    // The message (without "(see --help)") for a command line it cannot take.
    virtual std::string commandLineError(const CommandLineProblem& problem) const;
    // Returns the exit status: 0 done, 1 a file could not be read or written, 2 a wrong
    // command line.
    virtual int run(const CommandContext& context) const = 0;
};

// The "see --help" every message about a wrong command line ends with.
inline constexpr const char* kSeeHelp = " (see --help)";

}  // namespace tc::cli
