/*
 * Exercises the named list of table configurations against real temporary directories, checking
 * both the object's answers and the files it leaves behind. A configuration's number is its place
 * in the list, counted from 1, and the same number stands in its file names, so deleting an entry
 * has to shift both together. List changes stay in memory and reach TablecrateConfigs.ini when the
 * object is destroyed, whereas file renames and the start choice take effect at once. That is why
 * many tests put the object in an inner block, look at the directory after it closes, and then
 * load a second object to prove that the result reads back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "configuration/configurations.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

using Names = std::vector<std::string>;

// Every file of configuration n, each holding its own original name, so that a moved
// file shows where it came from.
void writeConfigurationFiles(const test::TempDir& dir, int n, bool withDisplayFiles = true) {
    // For n = 3 this writes Tablecrate3.ini plus Tablecrate3D1.ini to Tablecrate3D9.ini, ten files
    // in total, or just the first when withDisplayFiles is false.
    std::string base = "Tablecrate" + std::to_string(n);
    dir.write(base + ".ini", base + ".ini");
    if (!withDisplayFiles) return;
    for (int d = 1; d <= 9; ++d) {
        std::string name = base + "D" + std::to_string(d) + ".ini";
        dir.write(name, name);
    }
}

// File name -> content of every "Tablecrate<n>..." file in the directory.
std::map<std::string, std::string> configurationFilesIn(const test::TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        // Leaves out the list file, which is compared separately. Other names stay in, so a
        // leftover or unexpected file, TablecrateStart.ini included, makes a comparison of the
        // whole map fail.
        if (name.rfind("TablecrateConfigs", 0) == 0) continue;
        files[name] = test::TempDir::readFile(entry.path().string());
    }
    return files;
}

}  // namespace

TEST(Configurations, ListFileIsReadAndWrittenAtTheEnd) {
    test::TempDir dir;
    // Mixes CR LF with LF alone, and uses \xe9 bytes that are not valid UTF-8 here, so the names
    // must pass through byte for byte.
    dir.write("TablecrateConfigs.ini", "Standard Configuration\r\nCabinet\nKids \xe9t\xe9\r\n");
    {
        TConfigurations configurations(dir.path());
        EXPECT_EQ(configurations.configurationNames(),
                  (Names{"Standard Configuration", "Cabinet", "Kids \xe9t\xe9"}));
        EXPECT_EQ(configurations.configurationCount(), 3);
        // The return value is the new entry's number: three names are loaded, so this one becomes
        // 4. The empty name below is an entry like the others and gets 5.
        EXPECT_EQ(configurations.addConfiguration("Desk"), 4);
        EXPECT_EQ(configurations.addConfiguration(""), 5);
        // nothing is written before the end
        EXPECT_EQ(dir.read("TablecrateConfigs.ini"), "Standard Configuration\r\nCabinet\nKids \xe9t\xe9\r\n");
    }
    // The empty name is stored as a bare CR LF after Desk's line. On reading, a final line break
    // closes the last name instead of opening another, so five names come back, not six.
    EXPECT_EQ(dir.read("TablecrateConfigs.ini"),
              "Standard Configuration\r\nCabinet\r\nKids \xe9t\xe9\r\nDesk\r\n\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "TablecrateConfigs.ini.new"));

    TConfigurations again(dir.path());
    EXPECT_EQ(again.configurationNames(),
              (Names{"Standard Configuration", "Cabinet", "Kids \xe9t\xe9", "Desk", ""}));
}

TEST(Configurations, NoListFileGivesAnEmptyListAndAnEmptyFile) {
    test::TempDir dir;
    {
        TConfigurations configurations(dir.path());
        EXPECT_EQ(configurations.configurationCount(), 0);
        EXPECT_EQ(configurations.currentConfigurationName("1"), "");
    }
    ASSERT_TRUE(std::filesystem::exists(dir / "TablecrateConfigs.ini"));
    EXPECT_EQ(dir.read("TablecrateConfigs.ini"), "");

    // a name with a line break stays one configuration
    {
        TConfigurations configurations(dir.path());
        // Written unchanged, this name would fill two lines and be read back as two
        // configurations, shifting the number of every later one away from its files.
        configurations.addConfiguration("two\r\nlines");
    }
    EXPECT_EQ(TConfigurations(dir.path()).configurationCount(), 1);
}

TEST(Configurations, CurrentConfigurationName) {
    test::TempDir dir;
    dir.write("TablecrateConfigs.ini", "A\r\nB\r\nC\r\n");
    TConfigurations configurations(dir.path());
    // The number arrives as text, counted from 1. Zero, negative, too large, empty and non-numeric
    // texts yield an empty name, not an exception.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", ""}, {"0", ""}, {"", ""}, {"-1", ""}, {"x", ""},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(configurations.currentConfigurationName(id), name) << id;
}

TEST(Configurations, DeletingRenumbersTheFilesOfLaterConfigurations) {
    struct Case {
        const char* what;
        Names names;
        const char* deleted;
        Names remaining;
        // the files afterwards: name -> the file it was before
        std::map<std::string, std::string> files;
    };
    auto filesOf = [](std::initializer_list<std::pair<int, int>> moves) {
        // (number now, number before) for every file of a configuration
        std::map<std::string, std::string> files;
        for (auto [now, before] : moves) {
            std::string a = "Tablecrate" + std::to_string(now), b = "Tablecrate" + std::to_string(before);
            // The pair {2, 3} expects Tablecrate2.ini to hold "Tablecrate3.ini", and likewise for
            // its nine display files, meaning configuration 3 has moved down to 2.
            files[a + ".ini"] = b + ".ini";
            for (int d = 1; d <= 9; ++d)
                files[a + "D" + std::to_string(d) + ".ini"] = b + "D" + std::to_string(d) + ".ini";
        }
        return files;
    };
    // In "first", files 2, 3 and 4 must move down in ascending order: moving 3 to 2 before 2 has
    // gone to 1 would overwrite a configuration still needed. In "the first of equal names", "X"
    // already matches "x" at number 2, so the later "X" survives and moves from 3 to 2.
    const Case cases[] = {
        {"middle", {"A", "B", "C"}, "B", {"A", "C"}, filesOf({{1, 1}, {2, 3}})},
        {"without regard to case", {"A", "B", "C"}, "b", {"A", "C"}, filesOf({{1, 1}, {2, 3}})},
        {"first", {"A", "B", "C", "D"}, "A", {"B", "C", "D"}, filesOf({{1, 2}, {2, 3}, {3, 4}})},
        {"last renames nothing", {"A", "B", "C"}, "C", {"A", "B"}, filesOf({{1, 1}, {2, 2}})},
        {"unknown name", {"A", "B"}, "Z", {"A", "B"}, filesOf({{1, 1}, {2, 2}})},
        {"the first of equal names",
         {"A", "x", "X", "B"},
         "X",
         {"A", "X", "B"},
         filesOf({{1, 1}, {2, 3}, {3, 4}})},
        {"the only one", {"A"}, "a", {}, {}},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // There is no list file yet, so the names added below get numbers 1 upwards and line up
        // with these files.
        for (int n = 1; n <= static_cast<int>(c.names.size()); ++n) writeConfigurationFiles(dir, n);
        {
            TConfigurations configurations(dir.path());
            for (const std::string& name : c.names) configurations.addConfiguration(name);
            configurations.deleteConfiguration(c.deleted);
            EXPECT_EQ(configurations.configurationNames(), c.remaining) << c.what;
        }
        // Comparing the whole map also proves that the highest number is vacated: after deleting
        // one of three, no Tablecrate3 file may remain.
        EXPECT_EQ(configurationFilesIn(dir), c.files) << c.what;
        Names written;
        for (const std::string& name : c.remaining) written.push_back(name);
        EXPECT_EQ(TConfigurations(dir.path()).configurationNames(), written) << c.what;
    }
}

TEST(Configurations, MissingFilesAreSkippedWhileRenumbering) {
    test::TempDir dir;
    writeConfigurationFiles(dir, 1);
    // configuration 2 has no files; configuration 3 has only its configuration file
    writeConfigurationFiles(dir, 3, false);
    writeConfigurationFiles(dir, 4);
    dir.write("Tablecrate9.ini", "an orphan beyond the list");
    TConfigurations configurations(dir.path());
    for (const char* name : {"A", "B", "C", "D"}) configurations.addConfiguration(name);
    // Number 1 loses its files and gets none from 2, which has none; 3 moves to 2 with its single
    // file, and 4 moves to 3 with ten.
    configurations.deleteConfiguration("A");

    // The object is still alive here, so the renaming must have happened inside
    // deleteConfiguration and not at destruction.
    std::map<std::string, std::string> files = configurationFilesIn(dir);
    // Absence is tested with count, because operator[] would insert an empty entry and upset the
    // size checked at the end.
    EXPECT_EQ(files.count("Tablecrate1.ini"), 0u);
    EXPECT_EQ(files["Tablecrate2.ini"], "Tablecrate3.ini");
    EXPECT_EQ(files.count("Tablecrate2D1.ini"), 0u);  // no stale display file of another configuration
    EXPECT_EQ(files["Tablecrate3.ini"], "Tablecrate4.ini");
    EXPECT_EQ(files["Tablecrate3D9.ini"], "Tablecrate4D9.ini");
    EXPECT_EQ(files.count("Tablecrate4.ini"), 0u);
    EXPECT_EQ(files["Tablecrate9.ini"], "an orphan beyond the list");
    // One file for number 2, ten for number 3 and the orphan make 12.
    EXPECT_EQ(files.size(), 12u);
}

TEST(Configurations, RenamingKeepsTheFileNumbers) {
    test::TempDir dir;
    dir.write("TablecrateConfigs.ini", "A\r\nB\r\nb\r\n");
    writeConfigurationFiles(dir, 2);
    auto before = configurationFilesIn(dir);
    {
        TConfigurations configurations(dir.path());
        // "B" and "b" are equal when case is ignored, so just the first, number 2, is renamed.
        // Once it is "Cabinet", the next call for "b" reaches number 3.
        configurations.renameConfiguration("B", "Cabinet");
        EXPECT_EQ(configurations.configurationNames(), (Names{"A", "Cabinet", "b"}));
        // Renaming to an empty text keeps the entry in place; removing it would renumber whatever
        // follows.
        configurations.renameConfiguration("b", "");  // the first equal name without regard to case
        EXPECT_EQ(configurations.configurationNames(), (Names{"A", "Cabinet", ""}));
        configurations.renameConfiguration("Missing", "X");
        EXPECT_EQ(configurations.configurationNames(), (Names{"A", "Cabinet", ""}));
        EXPECT_EQ(configurations.currentConfigurationName("2"), "Cabinet");
        EXPECT_EQ(dir.read("TablecrateConfigs.ini"), "A\r\nB\r\nb\r\n");
    }
    EXPECT_EQ(configurationFilesIn(dir), before);
    EXPECT_EQ(dir.read("TablecrateConfigs.ini"), "A\r\nCabinet\r\n\r\n");
}

TEST(Configurations, NamesCompareWithoutRegardToCaseBeyondAscii) {
    test::TempDir dir;
    TConfigurations configurations(dir.path());
    // The literal is split because b and e are hex digits and would otherwise be swallowed by the
    // \x9c escape.
    configurations.addConfiguration(
        "\xc3\x9c"
        "ber");                                    // UTF-8
    configurations.addConfiguration("\xc9t\xe9");  // Windows-1252
    // findConfiguration returns an index from 0, or -1 for no match, unlike the numbers from 1
    // that addConfiguration returns.
    EXPECT_EQ(configurations.findConfiguration("\xc3\xbc"
                                               "BER"),
              0);
    EXPECT_EQ(configurations.findConfiguration("\xe9T\xc9"), 1);
    // Only case is ignored, not accents: an unaccented "ete" must not match.
    EXPECT_EQ(configurations.findConfiguration("ete"), -1);
}

TEST(Configurations, WriteErrorsAtTheEndArePrintedNotThrown) {
    test::TempDir dir;
    // This directory is never created, so writing the list fails in the destructor, where an
    // escaping exception would end the program. The capture therefore has to span the whole block.
    std::string gone = dir.path() + "gone/";
    testing::internal::CaptureStderr();
    {
        TConfigurations configurations(gone);
        configurations.addConfiguration("A");
    }
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("TablecrateConfigs.ini"), std::string::npos) << printed;

    // a list file that cannot be read is said once and not replaced by an empty one
    std::filesystem::create_directories(dir / "unreadable/TablecrateConfigs.ini");
    // A directory stands where the list file should be, which makes reading fail. The file inside
    // it shows afterwards that nothing was put in its place.
    dir.write("unreadable/TablecrateConfigs.ini/keep", "x");
    ScriptedPrompts prompts;
    // Has to be in force before the object is constructed, since the read error is reported
    // through the prompts during loading and not on stderr.
    PromptsScope scope(prompts);
    testing::internal::CaptureStderr();
    {
        TConfigurations configurations(dir.path() + "unreadable/");
        EXPECT_EQ(configurations.configurationCount(), 0);
    }
    printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, "");  // no attempt to write it
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_NE(prompts.messages()[0].find("TablecrateConfigs.ini"), std::string::npos)
        << prompts.messages()[0];
    EXPECT_TRUE(std::filesystem::exists(dir / "unreadable/TablecrateConfigs.ini/keep"));
}

// The configuration started last and "Always start with this one": kept in their own file
// at once, and moved along when an earlier configuration is deleted.
TEST(Configurations, TheStartChoiceIsKeptAndFollowsDeletions) {
    struct Case {
        const char* what;
        int started;
        bool always;
        const char* deleted;
        int startedAfter;
        bool alwaysAfter;
    };
    // The choice follows the configuration, not the number: with C started as 3, deleting A leaves
    // it at 2. Deleting the started one resets the number to 0, meaning none, and clears the
    // always flag too.
    const Case cases[] = {
        {"a later one deleted", 2, true, "C", 2, true},
        {"an earlier one deleted", 3, true, "A", 2, true},
        {"the started one deleted", 2, true, "B", 0, false},
        {"not always", 1, false, "B", 1, false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("TablecrateConfigs.ini", "A\r\nB\r\nC\r\n");
        {
            TConfigurations configurations(dir.path());
            EXPECT_EQ(configurations.lastStarted(), 0) << c.what;
            configurations.setStarted(c.started, c.always);
            EXPECT_EQ(dir.read("TablecrateStart.ini"), "LastConfiguration: " + std::to_string(c.started) +
                                                           "\r\nAlwaysStart: " + (c.always ? "1" : "0") +
                                                           "\r\n")
                << c.what;
            configurations.deleteConfiguration(c.deleted);
            EXPECT_EQ(configurations.lastStarted(), c.startedAfter) << c.what;
            EXPECT_EQ(configurations.alwaysStartLast(), c.alwaysAfter) << c.what;
        }
        // Loads both files afresh, proving that the adjusted number was saved and still fits the
        // shortened list.
        TConfigurations again(dir.path());
        EXPECT_EQ(again.lastStarted(), c.startedAfter) << c.what;
        EXPECT_EQ(again.alwaysStartLast(), c.alwaysAfter) << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "TablecrateStart.ini.new")) << c.what;
    }
}

TEST(Configurations, AStartChoiceOutsideTheListIsNone) {
    test::TempDir dir;
    dir.write("TablecrateConfigs.ini", "A\r\nB\r\n");
    // Number 3 lies beyond a list of two, so it counts as none, and the always flag is ignored
    // with it.
    dir.write("TablecrateStart.ini", "LastConfiguration: 3\r\nAlwaysStart: 1\r\n");
    TConfigurations configurations(dir.path());
    EXPECT_EQ(configurations.lastStarted(), 0);
    EXPECT_FALSE(configurations.alwaysStartLast());
    configurations.setStarted(2, false);
    EXPECT_EQ(configurations.lastStarted(), 2);
    // Changes the flag alone: the number 2 set before is kept and both lines are written at once.
    configurations.setAlwaysStartLast(true);
    EXPECT_TRUE(configurations.alwaysStartLast());
    EXPECT_EQ(dir.read("TablecrateStart.ini"), "LastConfiguration: 2\r\nAlwaysStart: 1\r\n");
}

// A list saved by an editor that ends its lines with CR alone keeps its names apart, and
// is written back with CR LF.
TEST(Configurations, ListWithCarriageReturnsAloneKeepsItsNamesApart) {
    // In the mixed list CR LF must count as one break, or an empty name would appear between First
    // and Second and push Second to number 3. The second list checks that a last name without a
    // line end is still read.
    const std::pair<const char*, std::string> lists[] = {
        {"CR alone", "First\rSecond\rThird\r"},
        {"CR alone, last one missing", "First\rSecond\rThird"},
        {"mixed", "First\r\nSecond\rThird\n"}};
    for (const auto& [what, content] : lists) {
        test::TempDir dir;
        dir.write("TablecrateConfigs.ini", content);
        {
            TConfigurations configurations(dir.path());
            EXPECT_EQ(configurations.configurationNames(), (Names{"First", "Second", "Third"})) << what;
            EXPECT_EQ(configurations.currentConfigurationName("2"), "Second") << what;
            configurations.addConfiguration("Fourth");
        }
        EXPECT_EQ(dir.read("TablecrateConfigs.ini"), "First\r\nSecond\r\nThird\r\nFourth\r\n") << what;
    }
}
