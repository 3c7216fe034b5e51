/*
 * Turns the arguments of one process into the run of one command and an exit status. Two parsers
 * share the work: the first reads the program options and stops at the command word, the second
 * reads the words after that with the options the command itself adds. Help, version and wrong
 * command lines are answered before a program directory is settled on for the run. The help texts
 * are built from the same set-up functions as the parsers, so an option cannot be accepted and yet
 * be missing from the option list. Process-wide prompts and lock settings are swapped just around
 * the command's run.
 */
#include "cli/commandline.h"

#include <chrono>
#include <exception>

#include "cli/argumentbytes.h"
#include "cli/command.h"
#include "cli/commandregistry.h"
#include "cli/consoleprompts.h"
#include "core/fileops.h"
#include "core/programdir.h"
#include "core/programdirlock.h"
#include "core/version.h"
#include "platform/prompts.h"

namespace tc::cli {

namespace {

const QCommandLineOption kHelpOption({"h", "help"}, "this help");
const QCommandLineOption kVersionOption("version", "the version and the program directory in use");
const QCommandLineOption kProgramDirOption(
    "program-dir",
    "the program directory with the database, configuration and cache files (default: the directory of this "
    "program when it holds such files or a file \"portable\", else $XDG_DATA_HOME/tablecrate/, i.e. "
    "~/.local/share/tablecrate/)",
    "DIR");
const QCommandLineOption kConfigOption("config",
                                       "configuration number N, file \"TablecrateN.ini\" (default 1)", "N");
const QCommandLineOption kAdminOption("admin", "administrator mode (as the program's -admin)");
const QCommandLineOption kLockWaitOption(
    "lock-wait",
    "how long to wait while another Tablecrate program writes the program directory's shared files (default "
    "10); then the command fails with exit status 1 and changes nothing more",
    "SECONDS");

// Serves the parse and the help alike: an option added here is read and listed at once. The
// "Usage:" lines in programHelpText() are written by hand and have to be changed along with it.
void setUpProgramParser(QCommandLineParser& parser) {
    parser.addOptions(
        {kHelpOption, kVersionOption, kProgramDirOption, kConfigOption, kAdminOption, kLockWaitOption});
    // Everything after the command word belongs to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
}

// The parser keeps Qt's default mode here, so a command's options may stand before, between or
// after its other arguments, unlike the program options, which end at the command word.
void setUpCommandParser(const Command& command, QCommandLineParser& parser) {
    parser.addOption(kHelpOption);
    parser.setApplicationDescription(QString::fromUtf8(command.description()));
    command.addOptions(parser);
}

// The parser's help without its first line, which names the program as it was started.
std::string helpAfterUsageLine(const QCommandLineParser& parser) {
    const std::string text = parser.helpText().toStdString();
    const std::size_t lineEnd = text.find('\n');
    return lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
}

// A command with an empty usage() yields its bare name, with no space after it.
std::string usageOf(const Command& command) {
    std::string usage = command.name();
    if (*command.usage()) usage += std::string(" ") + command.usage();
    return usage;
}

// What made the parse fail, as the user wrote it; words[1] up to words[end] are the ones
// the parser read as options.
CommandLineProblem problemOf(const QStringList& words, qsizetype end, const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        const QString& name = unknown.first();
        // Qt reports an unknown option by its name alone, so the word is searched for that holds
        // it. "--bogus=3" is cut to "bogus" and compared whole; "-xh" is a group of one-letter
        // options, so it is enough that it contains "x", and the whole group is reported. A "--"
        // ends the options, and the search with them.
        for (qsizetype i = 1; i < end && words[i] != "--"; ++i) {
            const QString& word = words[i];
            const bool holdsIt = word.startsWith("--")
                                     ? word.mid(2).section('=', 0, 0) == name
                                     : word.size() > 1 && word.startsWith('-') && word.contains(name);
            if (holdsIt) return {CommandLineProblem::Kind::UnknownOption, argumentBytes(word)};
        }
        // No word matched: the option is spelled from its name, one letter with "-", a longer name
        // with "--".
        return {CommandLineProblem::Kind::UnknownOption,
                (name.size() == 1 ? "-" : "--") + argumentBytes(name)};
    }
    // A value option misses its value only as the last word: it takes the next word,
    // whatever that is.
    const QString& last = words[end - 1];
    // With end == 1 the last word is the program's own name, which is no option. A word with "="
    // brought its value along, and a lone "-" is an ordinary argument to Qt.
    if (end > 1 && last.startsWith('-') && !last.contains('=') && last != "-")
        return {CommandLineProblem::Kind::MissingValue, argumentBytes(last)};
    // An option that takes no value, given one ("--admin=1").
    for (qsizetype i = 1; i < end; ++i)
        if (words[i].startsWith("--") && words[i].contains('='))
            return {CommandLineProblem::Kind::UnknownOption, argumentBytes(words[i])};
    return {CommandLineProblem::Kind::UnknownOption, argumentBytes(last)};
}

// Digits alone pass, without sign or space. At most nine of them, so the largest value, 999999999,
// fits a 32-bit long and std::stol cannot throw on it.
bool isPlainNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The prompts and the lock's wait of a run, for the whole process; the ones before come
// back when the run ends.
class RunSettings {
public:
    // The previous prompts and wait limit are read before anything is replaced. Both notices keep
    // a reference to err, so the stream has to outlive this object.
    RunSettings(UserPrompts& runPrompts, std::ostream& err)
        : previousPrompts_(&prompts()), previousWaitLimit_(ProgramDirLock::waitLimit()) {
        setPrompts(&runPrompts);
        ProgramDirLock::setWaitNotice([&err](const std::string& programDir) {
            // The limit is read when the notice fires, not when it is installed, so a --lock-wait
            // applied after construction is the one named. Parts of a second are cut off: 1500 ms
            // is shown as 1 s.
            const long long seconds =
                std::chrono::duration_cast<std::chrono::seconds>(ProgramDirLock::waitLimit()).count();
            err << "tablecrate-cli: another Tablecrate program is writing in \"" << programDir
                << "\"; waiting up to " << seconds << " s\n";
            err.flush();
        });
        ProgramDirLock::setUnlockableNotice([&err](const std::string& problem) {
            err << "tablecrate-cli: " << problem << "\n";
            err.flush();
        });
    }
    ~RunSettings() {
        // The notices are cleared first, since their reference to err must not be used once the
        // run is over.
        ProgramDirLock::setWaitNotice(nullptr);
        ProgramDirLock::setUnlockableNotice(nullptr);
        ProgramDirLock::setWaitLimit(previousWaitLimit_);
        setPrompts(previousPrompts_);
    }
    // A copy would put the old settings back a second time, possibly in the middle of a later run.
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;

private:
    UserPrompts* previousPrompts_;
    std::chrono::milliseconds previousWaitLimit_;
};

}  // namespace

std::string programHelpText() {
    QCommandLineParser parser;
    setUpProgramParser(parser);
    std::string text =
        "Usage: tablecrate-cli [--program-dir DIR] [--config N] [--admin] [--lock-wait SECONDS]\n"
        "                      COMMAND [ARGUMENTS]\n"
        "       tablecrate-cli COMMAND --help\n"
        "       tablecrate-cli --help | --version\n";
    text += helpAfterUsageLine(parser);
    text += "\nCommands:\n";
    for (const auto& command : registeredCommands())
        text += "  " + usageOf(*command) + "\n      " + command->summary() + "\n";
    text += "\n\"tablecrate-cli COMMAND --help\" describes a command in full.\n";
    return text;
}

std::string commandHelpText(const std::string& commandName) {
    const Command* command = findCommand(commandName);
    if (!command) return "";
    QCommandLineParser parser;
    setUpCommandParser(*command, parser);
    return "Usage: tablecrate-cli [PROGRAM OPTIONS] " + usageOf(*command) + "\n" + helpAfterUsageLine(parser);
}

int runCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                   const std::string& executableDirectory) {
    // Hands the status back, so a caller can print the message and return in one statement.
    auto fail = [&err](int status, const std::string& text) {
        err << "tablecrate-cli: " << text << '\n';
        err.flush();
        return status;
    };
    // Qt skips the first word as the program's name. It is filled in here because the arguments
    // come without it, and problemOf() counts on it by starting at index 1.
    QStringList words{"tablecrate-cli"};
    for (const std::string& argument : arguments) words << argumentText(argument);
    QCommandLineParser programParser;
    setUpProgramParser(programParser);
    if (!programParser.parse(words)) {
        // The words after the command word are the command's.
        const qsizetype end = words.size() - programParser.positionalArguments().size();
        // For "--bogus scan x" there are four words with the program's name and two positional
        // ones, so end is 2 and just "--bogus" is searched. A dash word meant for the command is
        // never blamed on the program.
        const CommandLineProblem problem = problemOf(words, end, programParser);
        return fail(2, (problem.kind == CommandLineProblem::Kind::MissingValue
                            ? problem.argument + " needs a value"
                            : "unknown option " + problem.argument) +
                           kSeeHelp);
    }
    if (programParser.isSet(kHelpOption)) {
        out << programHelpText();
        out.flush();
        return 0;
    }

    ProgramOptions options;
    // A repeated option is checked at each occurrence, and the last one counts: "--config 2
    // --config x" fails, "--config 2 --config 3" takes 3.
    for (const QString& value : programParser.values(kConfigOption)) {
        // The number becomes part of a file name: only a plain number is taken.
        const std::string number = argumentBytes(value);
        // A leading zero is refused too: "0" is no configuration, and "01" would name another file
        // than "1".
        if (!isPlainNumber(number) || number[0] == '0')
            return fail(2, "--config needs a configuration number (1, 2, ...), not \"" + number + "\"");
        options.configId = number;
    }
    // Stays empty without the option, and then the lock's present limit is left alone. Zero is
    // accepted as a number of seconds.
    std::optional<std::chrono::seconds> lockWait;
    for (const QString& value : programParser.values(kLockWaitOption)) {
        const std::string seconds = argumentBytes(value);
        if (!isPlainNumber(seconds))
            return fail(2, "--lock-wait needs a number of seconds, not \"" + seconds + "\"");
        lockWait = std::chrono::seconds(std::stol(seconds));
    }
    if (programParser.isSet(kProgramDirOption))
        options.programDir = withTrailingSlash(argumentBytes(programParser.value(kProgramDirOption)));
    options.adminMode = programParser.isSet(kAdminOption);
    // Answered before a command is looked for, so "--version" works alone. The directory is chosen
    // for display here, with a given --program-dir taken into account.
    if (programParser.isSet(kVersionOption)) {
        const ProgramDirChoice choice = chooseProgramDir(options.programDir, executableDirectory);
        out << "tablecrate-cli " << kVersionNumber << '\n' << describeProgramDir(choice) << '\n';
        out.flush();
        return 0;
    }

    const QStringList positional = programParser.positionalArguments();
    if (positional.isEmpty()) return fail(2, std::string("no command given") + kSeeHelp);
    const std::string name = argumentBytes(positional.first());
    const Command* command = findCommand(name);
    if (!command) return fail(2, "unknown command \"" + name + "\"" + kSeeHelp);

    QCommandLineParser commandParser;
    setUpCommandParser(*command, commandParser);
    // The command word is joined to the program's name as the one word Qt skips, so what follows
    // it is exactly the command's own arguments.
    const QStringList commandWords = QStringList{"tablecrate-cli " + positional.first()} + positional.mid(1);
    const bool parsed = commandParser.parse(commandWords);
    // Asked before the result of the parse is looked at: "--help" next to a mistyped option still
    // shows the help and returns 0.
    if (commandParser.isSet(kHelpOption)) {
        out << commandHelpText(name);
        out.flush();
        return 0;
    }
    if (!parsed)
        return fail(2,
                    command->commandLineError(problemOf(commandWords, commandWords.size(), commandParser)) +
                        kSeeHelp);

    // A directory given by the user is taken as it is. Otherwise one is chosen, and a failed
    // choice ends with status 1, as the command line itself was right.
    if (options.programDir.empty()) {
        const ProgramDirChoice choice = chooseProgramDir("", executableDirectory);
        if (!choice.error.empty()) return fail(1, choice.error);
        options.programDir = choice.directory;
    }
    // Declared before settings, and so destroyed after it: the previous prompts are back in place
    // before this object is gone.
    ConsolePrompts consolePrompts(err);
    RunSettings settings(consolePrompts, err);
    // Has to follow the construction of settings, which saves the old limit; set earlier, the new
    // limit would be saved and would outlast the run.
    if (lockWait) ProgramDirLock::setWaitLimit(*lockWait);
    const CommandContext context{commandParser, options, out, err, consolePrompts};
    // Stays 1 when run() throws, so a command that ended by an exception is not reported as done.
    int status = 1;
    try {
        status = command->run(context);
    } catch (const std::exception& failure) {
        // What a command does not handle itself still ends the run with a message.
        context.error(failure.what());
    }
    out.flush();
    return status;
}

}  // namespace tc::cli
