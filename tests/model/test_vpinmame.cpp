// The VPinMAME controller on libpinmame. libpinmame cannot run here: these tests load a
// stand-in library of their own (tests/pinmame_standin) that exports the same C functions
// with the same signatures and serves a dozen games, through the same search and dlopen
// as the real library.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "configuration/configuration.h"
#include "support/casename.h"
#include "support/tempdir.h"
#include "vpinmame/pinmamecontroller.h"
#include "vpinmame/pinmamelibrary.h"
#include "vpinmame/versiontext.h"

using namespace tc;
namespace fs = std::filesystem;

namespace {

// Checks the controller in the order a user meets it: version texts are read, a library is
// searched for and loaded, its games are listed and audited, and one of them is run with its
// display and keys. Tests that need a library build a PinMameSetup, copy a library into its
// directory tree under a chosen name and make the controller with controllerFor. Connecting
// happens on demand, so a test may ask for games or start a run without calling connect first.
// Runs go on in another thread, so their results are polled for with a time limit.
const std::string kStandIn = TABLECRATE_PINMAME_STANDIN;        // .../libpinmame.so.3.6
const std::string kIncomplete = TABLECRATE_PINMAME_INCOMPLETE;  // lacks PinmameRun
// Passed as the system library name by default, so that a real libpinmame installed on the machine
// cannot be found and change a result.
const char* kNoSystemLibrary = "libpinmame-not-installed-here.so";

// A program's surroundings: a Visual Pinball directory, a PinMAME directory with roms/.
struct PinMameSetup {
    test::TempDir dir;
    Configuration config;

    PinMameSetup() {
        // Only the directory of this file matters to the search, so plain text does for the
        // executable. The library setting stays unset, which leaves the place beside Visual
        // Pinball as the first one that can succeed.
        config.vpPath = dir / "vpx/VPinballX_GL";
        dir.write("vpx/VPinballX_GL", "simulator");
        config.pinmamePath = dir / "pinmame";
        fs::create_directories(dir / "pinmame/roms");
    }
    // A copy of a library under a name, in a directory below the temporary one.
    std::string copy(const std::string& library, const std::string& name) const {
        // The name decides the version the controller reports: the same library copied as
        // libpinmame.so.3.7 gives 03070000.
        const std::string target = dir / name;
        fs::create_directories(fs::path(target).parent_path());
        fs::copy_file(library, target, fs::copy_options::overwrite_existing);
        return target;
    }
    void addRoms(const std::string& romName) const { dir.write("pinmame/roms/" + romName + ".zip", "zip"); }
};

// The controller goes on reading the caller's configuration, as the audit test shows by changing
// it later, so the configuration must outlive the controller. The system name is set before the
// first connect, which is when the search uses it.
std::unique_ptr<PinMameController> controllerFor(const Configuration& config,
                                                 const std::string& systemName = kNoSystemLibrary) {
    auto controller = std::make_unique<PinMameController>(config);
    controller->systemLibraryName = systemName;
    return controller;
}

// Looking games up by ROM name keeps the tests independent of the library's order. An unknown name
// gives -1, which game() refuses with a ControllerError.
int indexOf(TController& controller, const std::string& romName) {
    for (int i = 0; i < controller.gameCount(); ++i)
        if (controller.game(i).romName == romName) return i;
    return -1;
}

}  // namespace

// ---- version texts ----------------------------------------------------------------------

struct LibraryNameCase {
    const char* fileName;
    // Empty where the name yields no version.
    const char* version;
};

class VersionFromLibraryName : public testing::TestWithParam<LibraryNameCase> {};

TEST_P(VersionFromLibraryName, GivesEightDigitsOrNothing) {
    EXPECT_EQ(versionFromLibraryName(GetParam().fileName), GetParam().version) << GetParam().fileName;
}

// Major and minor take two digits each and a third part fills the last four, so 3.6.1 becomes 03,
// 06 and 0001. A part of three digits, a fourth part, an empty part or a letter makes the whole
// result empty, and so does a version that stands only in the directory name. The index keeps the
// test names distinct.
INSTANTIATE_TEST_SUITE_P(
    Names, VersionFromLibraryName,
    testing::Values(LibraryNameCase{"libpinmame.so.3.6", "03060000"},
                    LibraryNameCase{"/opt/vpx/libpinmame.so.3.6", "03060000"},
                    LibraryNameCase{"libpinmame.so.3.6.1", "03060001"},
                    LibraryNameCase{"libpinmame.so.3", "03000000"},
                    LibraryNameCase{"libpinmame.so.10.12", "10120000"},
                    LibraryNameCase{"libpinmame-3.6.so", "03060000"}, LibraryNameCase{"libpinmame.so", ""},
                    LibraryNameCase{"libpinmame.so.", ""}, LibraryNameCase{"libpinmame.so.3.6.1.2", ""},
                    LibraryNameCase{"libpinmame.so.3.x", ""}, LibraryNameCase{"libpinmame.so.3..6", ""},
                    LibraryNameCase{"libpinmame.so.300", ""}, LibraryNameCase{"/so.3.6/libpinmame", ""}),
    [](const auto& info) { return test::caseName(info.param.fileName) + "_" + std::to_string(info.index); });

struct VersionLabelCase {
    const char* version;
    const char* label;
};

class VersionLabel : public testing::TestWithParam<VersionLabelCase> {};

TEST_P(VersionLabel, ReadsMajorMinorBetaRevision) {
    EXPECT_EQ(versionLabelText(GetParam().version), GetParam().label);
}

// The text is read in pairs: 01070302 is major 1, minor 07, beta 3 and revision 02, shown as the
// letter B. Revision 10 becomes J, while a pair that is no decimal number, such as 1A, is shown as
// it stands. Zero pairs and missing pairs are left out, and a beta without a revision keeps its
// trailing space.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionLabel,
    testing::Values(VersionLabelCase{"01080000", "VPinMame Version: 1.08"},
                    VersionLabelCase{"01070302", "VPinMame Version: 1.07 Beta 3  Revision B"},
                    VersionLabelCase{"03060001", "VPinMame Version: 3.06 Revision A"},
                    VersionLabelCase{"02100010", "VPinMame Version: 2.10 Revision J"},
                    VersionLabelCase{"0210001A", "VPinMame Version: 2.10 Revision 1A"},
                    VersionLabelCase{"020000 X", "VPinMame Version: 2.00 Revision  X"},
                    VersionLabelCase{"10001200", "VPinMame Version: 10.00 Beta 12 "},
                    VersionLabelCase{"00000000", "VPinMame Version: 0.00"},
                    VersionLabelCase{"0108", "VPinMame Version: 1.08"},
                    VersionLabelCase{"010803", "VPinMame Version: 1.08 Beta 3 "},
                    VersionLabelCase{"1", "VPinMame Version: 1"},
                    VersionLabelCase{"", "VPinMame Version: unknown"}),
    [](const auto& info) { return test::caseName(info.param.version) + "_" + std::to_string(info.index); });

// ---- finding and loading the library -----------------------------------------------------

TEST(PinMameLibrarySearchOrder, ConfiguredThenBesideVisualPinballThenSystem) {
    test::TempDir dir;
    // One byte of content is enough, because the search picks candidates by name and kind of file
    // and loads nothing.
    for (const char* name :
         {"libpinmame.so.3.6", "libpinmame.so.3.10", "libpinmame.so", "libpinmame.txt", "VPinballX_GL"})
        dir.write(std::string("vpx/") + name, "x");
    fs::create_directories(dir / "vpx/libpinmame.so.9");  // a directory is no library
    dir.write("mine/libpinmame.so.3.5", "x");

    // The configured file is never created here, yet it is expected in the list: a configured path
    // is not dropped for being absent.
    std::vector<LibraryCandidate> candidates =
        libraryCandidates({dir / "lib/libpinmame.so.3.4", dir / "vpx/VPinballX_GL", "libpinmame.so"});
    std::vector<std::string> paths;
    for (const LibraryCandidate& candidate : candidates) paths.push_back(candidate.path);
    // The plain name comes before the versioned ones, and those are ordered by number, newest
    // first: 3.10 precedes 3.6, which a comparison as text would reverse.
    EXPECT_EQ(paths, (std::vector<std::string>{dir / "lib/libpinmame.so.3.4", dir / "vpx/libpinmame.so",
                                               dir / "vpx/libpinmame.so.3.10", dir / "vpx/libpinmame.so.3.6",
                                               "libpinmame.so"}));
    EXPECT_TRUE(candidates.front().configured);
    EXPECT_FALSE(candidates[1].configured);
    EXPECT_TRUE(candidates.back().systemSearch);

    // a configured directory gives its library files; nothing configured, only the system
    candidates = libraryCandidates({dir / "mine", "", "libpinmame.so"});
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(candidates[0].path, dir / "mine/libpinmame.so.3.5");
    EXPECT_EQ(libraryCandidates({"", "", "libpinmame.so"}).size(), 1u);
}

TEST(PinMameConnect, WithoutALibraryFailsQuietly) {
    PinMameSetup setup;
    auto controller = controllerFor(setup.config);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(controller->connect());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(controller->connected());
    // Asking for the count tries to connect by itself, so the failure shows as an exception here,
    // where connect only returned false.
    EXPECT_THROW(controller->gameCount(), ControllerError);
    EXPECT_THROW(controller->run(), ControllerError);
}

TEST(PinMameConnect, FindsTheLibraryInEachPlaceInOrder) {
    PinMameSetup setup;
    // beside the Visual Pinball executable, as the standalone simulator ships it
    const std::string besideVpx = setup.copy(kStandIn, "vpx/libpinmame.so.3.6");
    auto controller = controllerFor(setup.config);
    ASSERT_TRUE(controller->connect());
    // The controller reports the path with links resolved, so the expected path is made canonical
    // as well.
    EXPECT_EQ(controller->libraryPath(), fs::canonical(besideVpx).string());
    EXPECT_EQ(controller->version(), "03060000");

    // a configured file comes first; through a link, the version is the link target's
    const std::string configured = setup.copy(kStandIn, "own/libpinmame.so.3.7");
    fs::create_symlink(configured, setup.dir / "own/libpinmame.so");
    setup.config.pinmameLibrary = setup.dir / "own/libpinmame.so";
    controller = controllerFor(setup.config);
    ASSERT_TRUE(controller->connect());
    EXPECT_EQ(controller->libraryPath(), fs::canonical(configured).string());
    EXPECT_EQ(controller->version(), "03070000");

    // a configured directory
    setup.config.pinmameLibrary = setup.dir / "own";
    // The directory holds both the file and the link to it. Either one resolves to the same path,
    // so the check does not depend on which is tried first.
    controller = controllerFor(setup.config);
    ASSERT_TRUE(controller->connect());
    EXPECT_EQ(controller->libraryPath(), fs::canonical(configured).string());

    // the system's library path (the stand-in's directory is on this test program's)
    Configuration nothingConfigured;
    // A bare file name leaves the search to the dynamic loader. The path and the version checked
    // below must therefore come from the library actually loaded, not from the name asked for.
    controller = controllerFor(nothingConfigured, fs::path(kStandIn).filename().string());
    ASSERT_TRUE(controller->connect());
    EXPECT_EQ(controller->libraryPath(), fs::canonical(kStandIn).string());
    EXPECT_EQ(controller->version(), "03060000");
}

TEST(PinMameConnect, ALibraryLackingAFunctionIsLoggedAndPassedOver) {
    PinMameSetup setup;
    setup.config.pinmameLibrary = setup.copy(kIncomplete, "broken/libpinmame.so");
    auto controller = controllerFor(setup.config);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(controller->connect());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("libpinmame.so is no usable libpinmame: it lacks the function PinmameRun"),
              std::string::npos)
        << log;
    EXPECT_FALSE(controller->connected());

    // the next place is tried
    const std::string good = setup.copy(kStandIn, "vpx/libpinmame.so.3.6");
    controller = controllerFor(setup.config);
    // The broken library is still configured and is tried first again, so its message is caught
    // and dropped to keep the test output quiet.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(controller->connect());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(controller->libraryPath(), fs::canonical(good).string());
}

TEST(PinMameConnect, AConfiguredFileThatIsNoLibraryIsLogged) {
    PinMameSetup setup;
    setup.config.pinmameLibrary = setup.dir.write("notalib/libpinmame.so", "just text");
    auto controller = controllerFor(setup.config);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(controller->connect());
    const std::string log = testing::internal::GetCapturedStderr();
    // The check stops at the colon, since the reason after it is the loader's own wording.
    EXPECT_NE(log.find("notalib/libpinmame.so cannot be loaded: "), std::string::npos) << log;
}

// ---- games, audits and runs ----------------------------------------------------------------

TEST(PinMameGames, ComeFromTheLibraryWithTheirRomState) {
    PinMameSetup setup;
    setup.copy(kStandIn, "vpx/libpinmame.so.3.6");
    setup.addRoms("afm_113");
    setup.addRoms("proto1");
    auto controller = controllerFor(setup.config);
    ASSERT_EQ(controller->gameCount(), 12);  // connects first

    const PinMameGame clone = controller->game(indexOf(*controller, "afm_113"));
    EXPECT_EQ(clone.description, "Attack from Mars (1.13)");
    EXPECT_EQ(clone.year, "1995");
    EXPECT_EQ(clone.manufacturer, "Bally");
    EXPECT_EQ(clone.cloneOf, "afm_113b");
    EXPECT_TRUE(clone.romsAvailable);
    const PinMameGame parent = controller->game(indexOf(*controller, "afm_113b"));
    EXPECT_EQ(parent.cloneOf, "");
    EXPECT_FALSE(parent.romsAvailable);
    const PinMameGame prototype = controller->game(indexOf(*controller, "proto1"));
    EXPECT_EQ(prototype.year, "");
    EXPECT_EQ(prototype.manufacturer, "");  // the library gave none
    EXPECT_EQ(controller->game(indexOf(*controller, "gw_l5")).year, "199?");

    // With twelve games the valid indexes are 0 to 11, so 12 is the first one past the end.
    EXPECT_THROW(controller->game(12), ControllerError);
    EXPECT_THROW(controller->game(-1), ControllerError);
}

TEST(PinMameGames, AnAuditAsksTheLibraryAgain) {
    PinMameSetup setup;
    setup.copy(kStandIn, "vpx/libpinmame.so.3.6");
    auto controller = controllerFor(setup.config);
    const int index = indexOf(*controller, "mm_109c");
    EXPECT_FALSE(controller->game(index).romsAvailable);
    EXPECT_EQ(controller->auditRoms(index), "ROMs missing");
    setup.addRoms("mm_109c");
    EXPECT_EQ(controller->auditRoms(index), "ROMs found");
    // The audit also refreshes the state kept for the game, so game() now agrees with it.
    EXPECT_TRUE(controller->game(index).romsAvailable);
    EXPECT_THROW(controller->auditRoms(99), ControllerError);

    // another ROM path is taken into use
    setup.config.pinmamePath = setup.dir / "elsewhere/";
    controller->applyRomPath();
    EXPECT_EQ(controller->auditRoms(index), "ROMs missing");
}

TEST(PinMameRun, RunsInTheLibrarysThreadShowsTheDisplayAndStops) {
    PinMameSetup setup;
    setup.copy(kStandIn, "vpx/libpinmame.so.3.6");
    auto controller = controllerFor(setup.config);
    ASSERT_TRUE(controller->connect());
    EXPECT_THROW(controller->run(), ControllerError);  // no game named
    controller->setGameName("nosuchgame");
    // Caught by hand because the message is checked too, and FAIL covers a run that does not
    // throw.
    try {
        controller->run();
        FAIL() << "an unknown game runs";
    } catch (const ControllerError& error) {
        EXPECT_EQ(std::string(error.what()), "libpinmame does not know the game \"nosuchgame\".");
    }

    setup.addRoms("tz_92");
    controller->setGameName("tz_92");
    controller->run();
    EXPECT_TRUE(controller->running());
    DisplayFrame frame = controller->displayFrame();
    // run() returns before the library's thread has delivered a picture, and a serial of 0 means
    // none has arrived. The wait ends after at most 500 rounds of 10 ms, about five seconds.
    for (int wait = 0; frame.serial == 0 && wait < 500; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frame = controller->displayFrame();
    }
    ASSERT_EQ(frame.serial, 1u);
    EXPECT_EQ(frame.width, 128);
    EXPECT_EQ(frame.height, 32);
    EXPECT_FALSE(frame.rgb);
    ASSERT_EQ(frame.dots.size(), 128u * 32u);
    // levels 0..3 of two bits, stretched to brightness
    EXPECT_EQ(frame.dots[0], 0);
    // Each level is multiplied by 85, since 3 * 85 = 255: level 1 gives 85 and level 2 gives 170.
    EXPECT_EQ(frame.dots[32], 85);
    EXPECT_EQ(frame.dots[64], 170);
    // Dots are stored row by row, so column 127 of row 31 is 127 + 31 * 128 = 4095, the last of
    // the 4096.
    EXPECT_EQ(frame.dots[127 + 31 * 128], 255);

    // a second start replaces the running game
    setup.addRoms("mm_109c");
    controller->setGameName("mm_109c");
    controller->run();
    EXPECT_TRUE(controller->running());
    controller->stop();
    EXPECT_FALSE(controller->running());
    controller->stop();  // stopping twice is harmless
}

TEST(PinMameRun, AGameThatCannotStartEndsByItselfWithTheLibrarysReason) {
    PinMameSetup setup;
    setup.copy(kStandIn, "vpx/libpinmame.so.3.6");
    auto controller = controllerFor(setup.config);
    controller->setGameName("ww_l5");  // no ROMs
    testing::internal::CaptureStderr();
    // Missing ROMs do not make run() throw. The failure arises in the library's thread, so the
    // test waits for running() to turn false before it reads the reason.
    controller->run();
    for (int wait = 0; controller->running() && wait < 500; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(controller->running());
    EXPECT_EQ(controller->emulationError(), "ww_l5: ROM set not found");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Tablecrate: libpinmame: ww_l5: ROM set not found"),
              std::string::npos);
    EXPECT_EQ(controller->displayFrame().serial, 0u);

    // the next run starts clean
    setup.addRoms("ww_l5");
    // The game name is still set from before, and starting again clears the earlier error.
    controller->run();
    EXPECT_EQ(controller->emulationError(), "");
    controller->stop();
}

TEST(PinMameKeys, AShortPressIsSeenOnceAHeldKeyUntilReleased) {
    Configuration config;
    // Never connected: key states are kept in the controller itself, so no library is needed.
    PinMameController controller(config);
    const int coin = 31;
    controller.setKeyDown(coin, true);
    controller.setKeyDown(coin, false);  // between two looks of the library
    // The press is remembered although the key is already up, and the first look uses it up, so
    // the second finds nothing.
    EXPECT_TRUE(controller.keyPressed(coin));
    EXPECT_FALSE(controller.keyPressed(coin));
    controller.setKeyDown(coin, true);
    EXPECT_TRUE(controller.keyPressed(coin));
    EXPECT_TRUE(controller.keyPressed(coin));
    controller.setKeyDown(coin, false);
    // The looks made while the key was held have used up the remembered press, so nothing remains
    // after the release.
    EXPECT_FALSE(controller.keyPressed(coin));
    controller.setKeyDown(500, true);  // no such key: ignored
    EXPECT_FALSE(controller.keyPressed(500));
    EXPECT_FALSE(controller.keyPressed(-1));
}
