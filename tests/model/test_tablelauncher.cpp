// The table launcher as its listeners see it: a run started, a start that failed with the
// reason the user reads, a run finished with its run time. The simulators stand in as small
// scripts (tests/support/standinsimulator.h); the processes and files are real.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>

#include "mainwindow/tablelauncher.h"
#include "support/casename.h"
#include "support/standinsimulator.h"
#include "support/tempdir.h"

namespace tc {
namespace {

// What a listener was told, in order.
class ToldRecord : public LaunchListener {
public:
    using LaunchListener::LaunchListener;
    std::vector<std::string> told;
    std::vector<LaunchedRun> started;
    std::vector<FinishedRun> finished;

    void runStarted(const LaunchedRun& run) override {
        told.push_back("started " + run.name);
        started.push_back(run);
    }
    void launchFailed(const std::string& reason) override { told.push_back("failed: " + reason); }
    void runFinished(const FinishedRun& run) override {
        told.push_back("finished " + run.run.name);
        finished.push_back(run);
    }
};

// The end of a process is announced through the event loop: each test has one.
class TableLauncherTest : public ::testing::Test {
protected:
    void TearDown() override {
        launcher_.closeWatch().stop();
        // The end of a run lets go of its notifier later, through the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Handles events until the condition holds; false when it did not within a minute, far
    // more than any stand-in takes, so that a fault fails the test instead of hanging it.
    template <typename Condition>
    static bool eventsUntil(Condition condition) {
        QTimer wake;
        wake.start(50);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

    static std::unique_ptr<QCoreApplication> makeApplication() {
        static int argc = 1;
        static char name[] = "model_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance()) return nullptr;
        return std::make_unique<QCoreApplication>(argc, argv);
    }

    // First made (the launcher's timer belongs to its thread), last gone.
    std::unique_ptr<QCoreApplication> application_ = makeApplication();
    test::TempDir dir_;
    Configuration config_;
    TableLauncher launcher_{config_, dir_ / "TablecrateSimulator.log"};
    ToldRecord record_{launcher_};
};

TEST_F(TableLauncherTest, TellsTheStartAndTheEndWithTheRunTime) {
    const std::string simulator = test::writeLingeringStandIn(dir_, "VPinballX_GL");
    test::LingeringStandIns running(simulator);
    const std::string table = dir_.write("Tables/Big Game 1.2.vpx", "table");
    config_.vpPath = simulator;
    config_.killAfterPlay = true;

    const auto before = std::chrono::steady_clock::now();
    launcher_.launchTable(table, "Big Game");
    const std::string cwd = std::filesystem::canonical(dir_ / "Tables").string();
    EXPECT_EQ(test::waitForFile(simulator + ".record"), cwd + "\n-play\n" + table + "\n");
    ASSERT_EQ(record_.told, std::vector<std::string>{"started Big Game"});
    EXPECT_EQ(record_.started[0].tablePath, table);
    EXPECT_TRUE(record_.started[0].isTable());
    ASSERT_TRUE(launcher_.anyRunning());
    EXPECT_EQ(launcher_.latestRunning()->name, "Big Game");
    // "Close pinball program when exiting a table": the close watch looks for this table.
    EXPECT_TRUE(launcher_.closeWatch().isActive());
    EXPECT_EQ(launcher_.closeWatch().baseName(), "Big Game 1.2");

    // The stand-in runs until it is ended; then the end is told.
    ASSERT_TRUE(running.end(1));
    ASSERT_TRUE(eventsUntil([&] { return !record_.finished.empty(); }));
    const auto after = std::chrono::steady_clock::now();
    EXPECT_EQ(record_.told, (std::vector<std::string>{"started Big Game", "finished Big Game"}));
    const FinishedRun& finished = record_.finished[0];
    EXPECT_EQ(finished.run.name, "Big Game");
    EXPECT_EQ(finished.run.tablePath, table);
    EXPECT_TRUE(finished.end.bySignal);
    EXPECT_EQ(finished.end.number, SIGTERM);
    // Ended by someone: not a failure, nothing to tell the user.
    EXPECT_EQ(finished.quickFailure, "");
    // The run time lies within what this test saw of the run.
    EXPECT_GT(finished.runTime, std::chrono::steady_clock::duration::zero());
    EXPECT_LE(finished.runTime, after - before);
    EXPECT_FALSE(launcher_.anyRunning());
    EXPECT_EQ(launcher_.latestRunning(), nullptr);
}

TEST_F(TableLauncherTest, ASimulatorAloneIsARunWithoutTableAndEndsOnItsOwn) {
    const std::string simulator = test::writeStandInSimulator(dir_, "Future Pinball");
    // A listener that has gone is told nothing.
    { ToldRecord gone(launcher_); }
    launcher_.startSimulator("Future Pinball", simulator);
    EXPECT_EQ(test::waitForFile(simulator + ".record"), std::filesystem::current_path().string() + "\n");
    ASSERT_TRUE(eventsUntil([&] { return !record_.finished.empty(); }));
    EXPECT_EQ(record_.told, (std::vector<std::string>{"started Future Pinball", "finished Future Pinball"}));
    EXPECT_FALSE(record_.started[0].isTable());
    EXPECT_FALSE(record_.finished[0].end.bySignal);
    EXPECT_EQ(record_.finished[0].end.number, 0);
    EXPECT_EQ(record_.finished[0].quickFailure, "");
    EXPECT_FALSE(launcher_.closeWatch().isActive());
}

struct FailureCase {
    const char* what;
    std::string vpPath;  // "{dir}" stands for the test's directory
    std::string wine;
    std::string table;     // empty: Visual Pinball started alone
    std::string expected;  // the reason, "{dir}" for the test's directory
};

inline void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class TableLauncherFailures : public TableLauncherTest, public ::testing::WithParamInterface<FailureCase> {};

std::string withDirectory(std::string text, const std::string& directory) {
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, directory);
    return text;
}

TEST_P(TableLauncherFailures, AreToldWithTheirReasonAndStartNothing) {
    const FailureCase& c = GetParam();
    const std::string standIn = test::writeStandInSimulator(dir_, "VPinballX_GL");
    dir_.write("Tables/Old Timer.vpt", "table");
    dir_.write("VPinball.exe", "MZ");
    config_.vpPath = withDirectory(c.vpPath, dir_.path());
    config_.killAfterPlay = true;
    launcher_.setWineProgram(withDirectory(c.wine, dir_.path()));
    if (c.table.empty())
        launcher_.startSimulator("Visual Pinball", config_.vpPath);
    else
        launcher_.launchTable(withDirectory(c.table, dir_.path()));
    EXPECT_EQ(record_.told, std::vector<std::string>{"failed: " + withDirectory(c.expected, dir_.path())});
    EXPECT_FALSE(launcher_.anyRunning());
    EXPECT_FALSE(launcher_.closeWatch().isActive());
    EXPECT_FALSE(std::filesystem::exists(standIn + ".record"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, TableLauncherFailures,
    ::testing::Values(
        FailureCase{"directory gone", "{dir}VPinballX_GL", "wine", "{dir}Gone/Old Timer.vpt",
                    "Cannot change to the directory {dir}Gone/: No such file or directory"},
        FailureCase{"no simulator set", "", "wine", "{dir}Tables/Old Timer.vpt",
                    "No path of Visual Pinball is set, so the table \"{dir}Tables/Old Timer.vpt\" cannot be "
                    "played.\r\nSet the path of Visual Pinball in System > Configuration."},
        FailureCase{"simulator missing", "{dir}VPinballX", "wine", "{dir}Tables/Old Timer.vpt",
                    "The Visual Pinball program \"{dir}VPinballX\" does not exist.\r\nSet the path of Visual "
                    "Pinball in System > Configuration."},
        FailureCase{
            "Windows program, Wine missing", "{dir}VPinball.exe", "{dir}no-wine", "{dir}Tables/Old Timer.vpt",
            "Visual Pinball could not be started: \"{dir}VPinball.exe\" (No such file or "
            "directory).\r\nWindows programs run through \"{dir}no-wine\"; it must be installed.\r\nSet "
            "the path of Visual Pinball in System > Configuration."},
        FailureCase{"simulator alone, missing", "{dir}VPinballX", "wine", "",
                    "The Visual Pinball program \"{dir}VPinballX\" does not exist.\r\nSet the path of Visual "
                    "Pinball in System > Configuration."}),
    ::tc::test::NameByWhat());

struct QuickEndCase {
    const char* what;
    int status;
    bool soon;  // within the time that counts as "right after the start"
    bool told;  // the end carries a message for the user
};

inline void PrintTo(const QuickEndCase& c, std::ostream* os) { *os << c.what; }

class TableLauncherQuickEnds : public TableLauncherTest,
                               public ::testing::WithParamInterface<QuickEndCase> {};

TEST_P(TableLauncherQuickEnds, CarryTheLastLinesOfTheErrorOutput) {
    const QuickEndCase& c = GetParam();
    config_.vpPath = test::writeFailingStandIn(dir_, "VPinballX_GL",
                                               {"line 1", "line 2", "fatal: cannot open display"}, c.status);
    const std::string table = dir_.write("Tables/Old Timer.vpt", "table");
    launcher_.quotedLines = 2;
    // "Right after the start" is a time from the start; here it is either endless or nothing.
    launcher_.quickEnd = c.soon ? std::chrono::steady_clock::duration(std::chrono::hours(1))
                                : std::chrono::steady_clock::duration::zero();
    launcher_.launchTable(table, "Old Timer");
    ASSERT_TRUE(eventsUntil([&] { return !record_.finished.empty(); }));
    EXPECT_EQ(record_.told, (std::vector<std::string>{"started Old Timer", "finished Old Timer"}));
    EXPECT_EQ(record_.finished[0].end.number, c.status);
    EXPECT_EQ(
        record_.finished[0].quickFailure,
        c.told
            ? "Old Timer ended right after its start with an error (exit status " + std::to_string(c.status) +
                  ").\r\n\r\nThe last lines it wrote to its error output:\r\n\r\nline 2\r\nfatal: cannot "
                  "open display\r\n\r\nAll of it is in \"" +
                  dir_ / "TablecrateSimulator.log\"."
            : std::string());
}

INSTANTIATE_TEST_SUITE_P(Ends, TableLauncherQuickEnds,
                         ::testing::Values(QuickEndCase{"fails at once", 3, true, true},
                                           QuickEndCase{"ends well at once", 0, true, false},
                                           QuickEndCase{"fails after a long play", 3, false, false}),
                         ::tc::test::NameByWhat());

TEST_F(TableLauncherTest, ACrashRightAfterTheStartIsToldWithItsSignal) {
    const std::string simulator = test::writeLingeringStandIn(dir_, "VPinballX_GL");
    test::LingeringStandIns running(simulator);
    config_.vpPath = simulator;
    launcher_.quickEnd = std::chrono::hours(1);
    launcher_.launchTable(dir_.write("Tables/Old Timer.vpt", "table"));
    ASSERT_NE(test::waitForFile(simulator + ".record"), "(nothing recorded)");
    // The stand-in wrote its process number before its record.
    const int pid = std::stoi(dir_.read("VPinballX_GL.pids"));
    ASSERT_EQ(::kill(pid, SIGSEGV), 0);
    ASSERT_TRUE(eventsUntil([&] { return !record_.finished.empty(); }));
    EXPECT_TRUE(record_.finished[0].end.bySignal);
    EXPECT_EQ(record_.finished[0].end.number, SIGSEGV);
    EXPECT_EQ(record_.finished[0].quickFailure,
              "Old Timer ended right after its start with an error (ended by signal " +
                  std::to_string(SIGSEGV) + ", " + ::strsignal(SIGSEGV) +
                  ").\r\n\r\nIt wrote nothing to its error output.");
}

TEST_F(TableLauncherTest, ASecondStartWhileOneRunsIsAskedFirst) {
    const std::string simulator = test::writeLingeringStandIn(dir_, "VPinballX_GL");
    test::LingeringStandIns running(simulator);
    const std::string oldTimer = dir_.write("Tables/Old Timer.vpt", "table");
    const std::string fantasy = dir_.write("Tables/Fantasy.vpt", "table");
    config_.vpPath = simulator;
    std::vector<std::pair<std::string, std::string>> asked;
    bool answer = false;
    launcher_.askBeforeSecondStart = [&](const std::string& runningName, const std::string& starting) {
        asked.emplace_back(runningName, starting);
        return answer;
    };

    // Nothing runs: nothing asked. The name is the file's base name when none is given.
    launcher_.launchTable(oldTimer);
    EXPECT_NE(test::waitForFile(simulator + ".record"), "(nothing recorded)");
    EXPECT_TRUE(asked.empty());
    std::filesystem::remove(simulator + ".record");

    // No: nothing starts, nothing is told.
    launcher_.launchTable(fantasy, "Fantasy");
    using Asked = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(asked, (Asked{{"Old Timer", "Fantasy"}}));
    EXPECT_EQ(record_.told, std::vector<std::string>{"started Old Timer"});
    EXPECT_FALSE(std::filesystem::exists(simulator + ".record"));

    // Yes: the second runs beside the first and is the latest.
    answer = true;
    launcher_.launchTable(fantasy, "Fantasy");
    EXPECT_NE(test::waitForFile(simulator + ".record"), "(nothing recorded)");
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(record_.told, (std::vector<std::string>{"started Old Timer", "started Fantasy"}));
    EXPECT_EQ(launcher_.latestRunning()->name, "Fantasy");

    // The second ends first: the first is the latest running again.
    ASSERT_TRUE(running.end(2));
    ASSERT_TRUE(eventsUntil([&] { return record_.finished.size() == 1; }));
    EXPECT_EQ(record_.finished[0].run.name, "Fantasy");
    ASSERT_TRUE(launcher_.latestRunning());
    EXPECT_EQ(launcher_.latestRunning()->name, "Old Timer");
    ASSERT_TRUE(running.end(1));
    ASSERT_TRUE(eventsUntil([&] { return record_.finished.size() == 2; }));
    EXPECT_EQ(record_.finished[1].run.name, "Old Timer");
    EXPECT_FALSE(launcher_.anyRunning());
}

}  // namespace
}  // namespace tc
