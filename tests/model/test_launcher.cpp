// The launcher: the commands that play a table or start a simulator alone, and starting
// them for real with a stand-in simulator.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>

#include <filesystem>
#include <ostream>

#include "mainwindow/launcher.h"
#include "mainwindow/simulatorprocess.h"
#include "support/casename.h"
#include "support/standinsimulator.h"
#include "support/tempdir.h"

namespace tc {
namespace {

// Only the last extension goes: a.fpt.vpt keeps its .fpt, and the dot inside "Big Game 1.2" does
// not cut the name short.
TEST(Launcher, BaseNameWithoutDirectoryAndLastExtension) {
    EXPECT_EQ(launchBaseName("/t/Big Game 1.2.vpt"), "Big Game 1.2");
    EXPECT_EQ(launchBaseName("/t/Big Game"), "Big Game");
    EXPECT_EQ(launchBaseName("/t/a.fpt.vpt"), "a.fpt");
    EXPECT_EQ(launchBaseName("table.vpt"), "table");
}

// The Wine form puts Z: before the absolute path, the drive on which Wine shows the root directory
// by default, and turns each slash into a backslash. The directory part keeps its final slash. An
// executable counts as a Windows one by its .exe ending, in upper or lower case.
TEST(Launcher, WineFormAndDirectoryPart) {
    EXPECT_EQ(wineForm("/home/me/Tables/Big Game.vpt"), "Z:\\home\\me\\Tables\\Big Game.vpt");
    EXPECT_EQ(directoryPart("/home/me/Tables/Big Game.vpt"), "/home/me/Tables/");
    EXPECT_TRUE(isWindowsExecutable("/opt/VP/VPinball.EXE"));
    EXPECT_FALSE(isWindowsExecutable("/opt/vpx/VPinballX_GL"));
}

// One row of the table below: the configured paths, the close option and the table file go in; the
// program, its arguments and the close watch are what must come out.
struct CommandCase {
    const char* what;
    std::string vpPath;
    std::string fpPath;
    bool kill;
    std::string table;
    std::string program;
    std::vector<std::string> arguments;
    bool watch;
};

// How gtest names the case in its messages and in ctest.
inline void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.what; }

// Holds no state of its own; it only hands each row to the test.
class LaunchCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(LaunchCommands, ArgumentsAsTheSimulatorReadsThem) {
    const CommandCase& c = GetParam();
    Configuration config;
    config.vpPath = c.vpPath;
    config.fpPath = c.fpPath;
    config.killAfterPlay = c.kill;
    // "wine" is passed in as a bare name, so the expected program does not depend on what the
    // machine has installed. The command is only built here, not started.
    LaunchCommand command = tableLaunchCommand(config, c.table, "wine");
    EXPECT_EQ(command.program, c.program) << c.what;
    EXPECT_EQ(command.arguments, c.arguments) << c.what;
    // Holds for every row, even the one without a simulator: the working directory comes from the
    // table's path alone.
    EXPECT_EQ(command.workingDirectory, directoryPart(c.table)) << c.what;
    EXPECT_EQ(command.startCloseWatch, c.watch) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Simulators, LaunchCommands,
    ::testing::Values(
        // Windows Visual Pinball: -play and the path in its Wine form, as it is.
        CommandCase{"VP exe, close option",
                    "/opt/vp/VPinball.exe",
                    "",
                    true,
                    "/t/My Table.vpt",
                    "wine",
                    {"/opt/vp/VPinball.exe", "-play", "Z:\\t\\My Table.vpt"},
                    true},
        CommandCase{"VP exe, no close option",
                    "/opt/vp/VPinball.exe",
                    "",
                    false,
                    "/t/My Table.vpt",
                    "wine",
                    {"/opt/vp/VPinball.exe", "-play", "Z:\\t\\My Table.vpt"},
                    false},
        CommandCase{"native Linux VP",
                    "/opt/vpx/VPinballX_GL",
                    "",
                    true,
                    "/t/My Table.vpx",
                    "/opt/vpx/VPinballX_GL",
                    {"-play", "/t/My Table.vpx"},
                    true},
        CommandCase{"FP exe with /exit",
                    "",
                    "/opt/fp/Future Pinball.exe",
                    true,
                    "/t/Space.FpT",
                    "wine",
                    {"/opt/fp/Future Pinball.exe", "/open", "Z:\\t\\Space.FpT", "/play", "/exit"},
                    false},
        CommandCase{"FP exe without /exit",
                    "",
                    "/opt/fp/Future Pinball.exe",
                    false,
                    "/t/Space.fpt",
                    "wine",
                    {"/opt/fp/Future Pinball.exe", "/open", "Z:\\t\\Space.fpt", "/play"},
                    false},
        CommandCase{".fpt.vpt goes to Visual Pinball",
                    "/opt/vpx/vpx",
                    "/opt/fp/fp.exe",
                    true,
                    "/t/a.fpt.vpt",
                    "/opt/vpx/vpx",
                    {"-play", "/t/a.fpt.vpt"},
                    true},
        // A quote in a file name stays inside its argument.
        CommandCase{"quote in the name",
                    "/opt/vp/VPinball.exe",
                    "",
                    false,
                    "/t/a\" -x \".vpt",
                    "wine",
                    {"/opt/vp/VPinball.exe", "-play", "Z:\\t\\a\" -x \".vpt"},
                    false},
        // A leading "-" and Windows-1252 bytes of a file name stay as they are, in both forms.
        CommandCase{"leading dash and Windows-1252 bytes, Wine",
                    "/opt/vp/VPinball.exe",
                    "",
                    false,
                    "/t/-Caf\xe9 Bar.vpx",
                    "wine",
                    {"/opt/vp/VPinball.exe", "-play", "Z:\\t\\-Caf\xe9 Bar.vpx"},
                    false},
        CommandCase{"leading dash and Windows-1252 bytes, native",
                    "/opt/vpx/VPinballX_BGFX",
                    "",
                    true,
                    "/t/-Caf\xe9 Bar.vpx",
                    "/opt/vpx/VPinballX_BGFX",
                    {"-play", "/t/-Caf\xe9 Bar.vpx"},
                    true},
        // Nothing configured: nothing to start, the close watch still follows the option.
        CommandCase{"no VP configured", "", "/opt/fp/fp.exe", true, "/t/x.vpt", "", {}, true}),
    ::tc::test::NameByWhat());

// Without a table there is no -play and no working directory. A Windows program becomes the first
// argument of Wine, a native one is the program itself, and an empty path gives an empty command.
TEST(Launcher, SimulatorAlone) {
    LaunchCommand windows = simulatorCommand("/opt/vp/VPinball.exe", "wine");
    EXPECT_EQ(windows.program, "wine");
    EXPECT_EQ(windows.arguments, std::vector<std::string>{"/opt/vp/VPinball.exe"});
    EXPECT_EQ(windows.workingDirectory, "");
    LaunchCommand native = simulatorCommand("/opt/vpx/VPinballX_GL", "wine");
    EXPECT_EQ(native.program, "/opt/vpx/VPinballX_GL");
    EXPECT_TRUE(native.arguments.empty());
    EXPECT_TRUE(simulatorCommand("", "wine").empty());
}

TEST(Launcher, StartsTheSimulatorWithArgumentsAndWorkingDirectory) {
    test::TempDir dir;
    const std::string simulator = test::writeStandInSimulator(dir, "VPinballX_GL");
    dir.write("Tables/Big Game 1.2.vpx", "table");
    Configuration config;
    config.vpPath = simulator;
    const std::string table = dir / "Tables/Big Game 1.2.vpx";
    ASSERT_TRUE(startDetached(tableLaunchCommand(config, table)));
    // The simulator records its working directory as the system reports it, with symbolic links
    // resolved. The temporary directory may lie behind such a link, so the expected path is
    // resolved too.
    const std::string cwd = std::filesystem::canonical(dir / "Tables").string();
    // A detached start does not wait for the program, so the record may appear later than this
    // line is reached. It holds the working directory first, then one argument per line.
    EXPECT_EQ(test::waitForFile(simulator + ".record"), cwd + "\n-play\n" + table + "\n");
}

TEST(Launcher, WindowsExecutableRunsThroughWine) {
    test::TempDir dir;
    const std::string wine = test::writeStandInSimulator(dir, "wine");
    dir.write("Tables/Space.fpt", "table");
    Configuration config;
    // This path need not exist: the program that is started is wine, here the script written
    // above, and the path is merely its first argument.
    config.fpPath = "/opt/fp/Future Pinball.exe";
    config.killAfterPlay = true;
    ASSERT_TRUE(startDetached(tableLaunchCommand(config, dir / "Tables/Space.fpt", wine)));
    const std::string cwd = std::filesystem::canonical(dir / "Tables").string();
    EXPECT_EQ(test::waitForFile(wine + ".record"), cwd + "\n/opt/fp/Future Pinball.exe\n/open\n" +
                                                       wineForm(dir / "Tables/Space.fpt") +
                                                       "\n/play\n/exit\n");
}

// Names as collections copied from Windows hold them: UTF-8 and Windows-1252 bytes, and
// characters a shell would act on. Each reaches the simulator as exactly the same bytes.
TEST(Launcher, TableNamesReachTheSimulatorAsTheirBytes) {
    // In C++ a \x escape takes in all hex digits that follow it. In "caf\xE9 cp1252" the blank
    // ends it; without the blank the c would become part of the number. Keep a character that is
    // no hex digit behind each such byte when adding names.
    const std::string names[] = {
        "Pinball Magic \xE2\x80\x93 Special.vpx",  // UTF-8 en dash
        "Th\xC3\xA9 Pinball.vpt",                  // UTF-8
        "Th\xE9 Pinball.vpt",                      // Windows-1252
        "caf\xE9 cp1252.VPX",
        "it's \"quoted\" $(touch pwned) `id`.vpx",
        "-dash first.vpx",
        "back\\slash.vpx",
    };
    for (const std::string& name : names) {
        // A new directory for each name: with a shared one, the record of the name before could be
        // found at once and taken for this one's.
        test::TempDir dir;
        const std::string simulator = test::writeStandInSimulator(dir, "VPinballX_GL");
        dir.write("Tables \xE9/" + name, "table");
        Configuration config;
        config.vpPath = simulator;
        const std::string table = dir / ("Tables \xE9/" + name);
        std::string reason;
        ASSERT_TRUE(startDetached(tableLaunchCommand(config, table), &reason)) << name << ": " << reason;
        const std::string cwd = std::filesystem::canonical(dir / "Tables \xE9").string();
        EXPECT_EQ(test::waitForFile(simulator + ".record"), cwd + "\n-play\n" + table + "\n") << name;
        // Had a shell read the name, $(touch pwned) would have created this file in the
        // simulator's working directory, which is the table's directory.
        EXPECT_FALSE(std::filesystem::exists(dir / "Tables \xE9/pwned")) << name;
    }
}

// A start that fails says so at once through its result, and gives a reason when the caller passes
// a string for it. The empty command of an unset path fails the same way, and there no string is
// passed.
TEST(Launcher, MissingExecutableStartsNothing) {
    test::TempDir dir;
    Configuration config;
    config.vpPath = dir / "no-such-simulator";
    std::string reason;
    EXPECT_FALSE(startDetached(tableLaunchCommand(config, dir / "t.vpt"), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(startDetached(simulatorCommand("")));
    // wine missing from the machine: the same.
    config.vpPath = "/opt/vp/VPinball.exe";
    // For an .exe the program to be found is Wine, so the missing no-wine is enough to make the
    // start fail.
    EXPECT_FALSE(startDetached(tableLaunchCommand(config, dir / "t.vpt", dir / "no-wine")));
}

TEST(Launcher, UsableDirectory) {
    test::TempDir dir;
    std::string reason;
    EXPECT_TRUE(usableDirectory(dir.path(), reason));
    // A path that is missing and a path that names a plain file are both refused. The reason is
    // checked right after the first refusal, while it can only come from there.
    EXPECT_FALSE(usableDirectory(dir / "missing/", reason));
    EXPECT_FALSE(reason.empty());
    dir.write("file", "x");
    EXPECT_FALSE(usableDirectory(dir / "file", reason));
}

// Waits (at most a minute) until the descriptor is readable: the process has ended.
bool endAnnounced(const SimulatorProcess& process) {
    pollfd watched{process.endDescriptor(), POLLIN, 0};
    // poll() gives 1 when the descriptor is ready, 0 after the 60,000 ms and -1 on an error, so a
    // timeout and an error both count as no end seen.
    return ::poll(&watched, 1, 60000) == 1;
}

// The simulators the window starts stand in here as small scripts.
TEST(SimulatorProcess, AFailingStartIsSeenWithItsStatusAndItsErrorLines) {
    test::TempDir dir;
    const std::string simulator =
        test::writeFailingStandIn(dir, "VPinballX_GL", {"one", "two", "cannot open display"}, 3);
    dir.write("Tables/t.vpx", "table");
    Configuration config;
    config.vpPath = simulator;
    std::string reason;
    // The third argument empties the error file first. The pointer is null when the start fails,
    // and then the reason tells why.
    const std::unique_ptr<SimulatorProcess> process = SimulatorProcess::start(
        tableLaunchCommand(config, dir / "Tables/t.vpx"), dir / "errors.log", true, &reason);
    ASSERT_TRUE(process) << reason;
    ASSERT_TRUE(endAnnounced(*process));
    // Asked only after the end was announced; before that, end() has nothing to give, and the
    // ASSERT below would fail now and then.
    const std::optional<ProcessEnd> end = process->end();
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->bySignal);
    EXPECT_EQ(end->number, 3);
    EXPECT_TRUE(end->failed());
    // Three lines were written and two are asked for, so "one" is left out. The result has no line
    // break at its end.
    EXPECT_EQ(lastLinesOf(dir / "errors.log", 2), "two\ncannot open display");
}

TEST(SimulatorProcess, ARunningOneHasNoEndUntilItIsEnded) {
    test::TempDir dir;
    const std::string simulator = test::writeLingeringStandIn(dir, "VPinballX_GL");
    Configuration config;
    config.vpPath = simulator;
    const std::unique_ptr<SimulatorProcess> process =
        SimulatorProcess::start(simulatorCommand(simulator), dir / "errors.log", true);
    ASSERT_TRUE(process);
    // The record shows that the script itself is running by now. So the missing end checked next
    // belongs to a live process, and the signal reaches the script and not a process still about
    // to become it.
    EXPECT_NE(test::waitForFile(simulator + ".record"), "(nothing recorded)");
    EXPECT_FALSE(process->end());
    ::kill(process->pid(), SIGTERM);
    ASSERT_TRUE(endAnnounced(*process));
    // end() is asked several times from here on and must give the same answer each time. The
    // system hands out the status of an ended child only once, so the object has to keep it.
    ASSERT_TRUE(process->end());
    EXPECT_TRUE(process->end()->bySignal);
    EXPECT_EQ(process->end()->number, SIGTERM);
    // Ended by someone, not failed; a crash fails.
    EXPECT_FALSE(process->end()->failed());
    // The extra parentheses are needed: the comma between the braces would otherwise split the
    // macro's argument in two. SIGSEGV counts as a failure although bySignal is true, just as for
    // SIGTERM above, so failed() has to look at the number too.
    EXPECT_TRUE((ProcessEnd{true, SIGSEGV}.failed()));
}

TEST(SimulatorProcess, TheErrorFileIsEmptiedOnlyWhenAsked) {
    test::TempDir dir;
    const std::string first = test::writeFailingStandIn(dir, "first", {"first"}, 0);
    const std::string second = test::writeFailingStandIn(dir, "second", {"second"}, 0);
    const std::string log = dir / "errors.log";
    // The three runs share one log, so their order matters. The first starts it, the second adds
    // to it and so expects "first" still there, and the third empties it, which leaves "second"
    // alone. All three tuples need the same types, or the list could not be formed.
    for (const auto& [program, truncate, expected] :
         {std::tuple{first, true, "first"}, std::tuple{second, false, "first\nsecond"},
          std::tuple{second, true, "second"}}) {
        const std::unique_ptr<SimulatorProcess> process =
            SimulatorProcess::start(simulatorCommand(program), log, truncate);
        ASSERT_TRUE(process);
        // The log is read only after the end, when the script has written its line.
        ASSERT_TRUE(endAnnounced(*process));
        EXPECT_FALSE(process->end()->failed());
        EXPECT_EQ(lastLinesOf(log, 10), expected);
    }
    // A file that cannot be written leaves the error output as it is; the start goes on.
    EXPECT_TRUE(SimulatorProcess::start(simulatorCommand(first), dir / "missing/errors.log", true));
    // A missing program gives a null pointer, in contrast to the unwritable log just above, which
    // does not stop the start.
    EXPECT_FALSE(SimulatorProcess::start(simulatorCommand(dir / "no-such-program"), log, true));
}

struct LastLinesCase {
    const char* what;
    std::string content;
    int lines;
    // How many bytes from the end of the file may be read. 8192 is more than any content below, so
    // only the row with 12 meets the limit.
    std::size_t maxBytes;
    std::string expected;
};

inline void PrintTo(const LastLinesCase& c, std::ostream* os) { *os << c.what; }

class LastLines : public ::testing::TestWithParam<LastLinesCase> {};

TEST_P(LastLines, OfTheErrorOutput) {
    const LastLinesCase& c = GetParam();
    test::TempDir dir;
    dir.write("errors.log", c.content);
    EXPECT_EQ(lastLinesOf(dir / "errors.log", c.lines, c.maxBytes), c.expected);
}

// In the last row the file has 24 bytes, of which the last 12 are read: "econd", a line break,
// "third" and a line break. The first piece may be only part of a line, so it is dropped and
// "third" is left, though ten lines were asked for. Blank lines at the end are taken off before
// lines are counted, otherwise the row that asks for one line would get an empty one.
INSTANTIATE_TEST_SUITE_P(
    Files, LastLines,
    ::testing::Values(LastLinesCase{"empty", "", 3, 8192, ""},
                      LastLinesCase{"fewer lines than asked", "a\nb\n", 3, 8192, "a\nb"},
                      LastLinesCase{"the last of many", "a\nb\nc\nd\n", 2, 8192, "c\nd"},
                      LastLinesCase{"no final line break", "a\nb", 1, 8192, "b"},
                      LastLinesCase{"Windows line ends", "a\r\nb\r\n", 5, 8192, "a\nb"},
                      LastLinesCase{"blank lines at the end", "a\nb\n\n\n", 1, 8192, "b"},
                      // Only the end of a long file is read; a line cut there is left out.
                      LastLinesCase{"cut by the limit", "first line\nsecond\nthird\n", 10, 12, "third"}),
    ::tc::test::NameByWhat());

// The answer is the same as for an empty file, so a caller cannot tell the two apart by it.
TEST(LastLines, OfAMissingFileIsNothing) {
    test::TempDir dir;
    EXPECT_EQ(lastLinesOf(dir / "missing.log", 3), "");
}

}  // namespace
}  // namespace tc
