// Two kinds of command that share their command line: one that takes no arguments, and
// one that takes the word of a database family (vp or fp).
#pragma once

#include "cli/command.h"
#include "core/tablefile.h"

namespace tc::cli {

// "NAME": any argument or option is "NAME takes no arguments".
class CommandWithoutArguments : public Command {
public:
    std::string commandLineError(const CommandLineProblem& problem) const override;
    int run(const CommandContext& context) const final;

protected:
    virtual int runWithoutArguments(const CommandContext& context) const = 0;

private:
    std::string wrongCommandLine() const;
};

// "NAME [vp|fp]" (or "NAME vp|fp" without a default family): anything else is
// "NAME takes vp or fp".
class FamilyCommand : public Command {
public:
    const char* usage() const override;
    void addOptions(QCommandLineParser& parser) const override;
    std::string commandLineError(const CommandLineProblem& problem) const override;
    int run(const CommandContext& context) const final;

protected:
    // The family without an argument: "vp"; none when the argument is required.
    virtual const char* defaultFamily() const { return "vp"; }
    virtual int runForFamily(const CommandContext& context, Family family) const = 0;

private:
    std::string wrongCommandLine() const;
};

}  // namespace tc::cli
