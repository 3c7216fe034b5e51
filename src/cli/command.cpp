/*
 * Gives commands byte-exact access to their arguments and option values, and keeps their output
 * and messages apart on two streams. It also supplies the default message for a command line that
 * could not be parsed.
 */
#include "cli/command.h"

#include "cli/argumentbytes.h"

namespace tc::cli {

std::vector<std::string> CommandContext::arguments() const {
    std::vector<std::string> bytes;
    for (const QString& argument : parser.positionalArguments()) bytes.push_back(argumentBytes(argument));
    return bytes;
}

std::optional<std::string> CommandContext::value(const QCommandLineOption& option) const {
    if (!parser.isSet(option)) return std::nullopt;
    return argumentBytes(parser.value(option));
}

void CommandContext::print(std::string_view text) const {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void CommandContext::error(const std::string& text) const {
    // Flushing the output first keeps the order right when both streams end in the same terminal
    // or file.
    out.flush();
    const std::string line = "tablecrate-cli: " + text + "\n";
    err.write(line.data(), static_cast<std::streamsize>(line.size()));
    err.flush();
}

std::string Command::commandLineError(const CommandLineProblem& problem) const {
    if (problem.kind == CommandLineProblem::Kind::MissingValue) return problem.argument + " needs a value";
    return "unknown option " + problem.argument;
}

}  // namespace tc::cli
