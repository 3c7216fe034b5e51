/*
 * Parses single database lines, loads whole database directories written for each test, and checks
 * the linked lists that come out. A line is split at backslashes into ten fields, with anything
 * beyond them ignored. The load reads one database and one optional user file per simulator from
 * the program directory, so a test writes its files first and loads afterwards. User lines are
 * merged into the loaded list by search name or put in front of it. Each load also leaves a search
 * name map with its list, which can be taken once and is lost when the list changes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "application/appstate.h"
#include "core/errors.h"
#include "core/searchnamemap.h"
#include "core/tabledb.h"
#include "matching/searchindex.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// Keeps the reported types in the order they arrive, repeats included, so that a test can compare
// the whole sequence.
struct RecordingTypes : TypeListSink {
    std::vector<std::string> types;
    void addTableType(const std::string& type) override { types.push_back(type); }
};

// Takes ownership of the raw node the parser returns. In calls such as parse(...)->info the node
// lives only to the end of the statement, so no reference to it may be kept.
std::unique_ptr<TableNode> parse(std::string_view line, RecordingTypes* types = nullptr) {
    return std::unique_ptr<TableNode>(parseDatabaseLine(line, types));
}

std::vector<std::string> names(const TableList& list) {
    std::vector<std::string> out;
    for (const TableRecord& t : list) out.push_back(t.name);
    return out;
}

}  // namespace

TEST(ParseDatabaseLine, TenFields) {
    // Each doubled backslash in the literal is a single separator. The picture field is split once
    // more at "/", and the slots without a name stay empty.
    auto e = parse("Big Game\\1.0\\$0A1B2C3D\\Joe\\1980\\Bally\\Original\\bg.jpg/bgf1.jpg\\bgrules\\y");
    const TableRecord& t = e->info;
    EXPECT_EQ(t.name, "Big Game");
    EXPECT_EQ(t.version, "1.0");
    EXPECT_EQ(t.searchname, "$0A1B2C3D");
    EXPECT_EQ(t.authors, "Joe");
    EXPECT_EQ(t.year, "1980");
    EXPECT_EQ(t.company, "Bally");
    EXPECT_EQ(t.tabletype, "Original");
    EXPECT_EQ(t.pictures[0], "bg.jpg");
    EXPECT_EQ(t.pictures[1], "bgf1.jpg");
    EXPECT_EQ(t.pictures[2], "");
    EXPECT_EQ(t.rulesname, "bgrules");
    EXPECT_EQ(t.latest, 1);
    // The line has no field for the rating or the file path, so these are the values a parsed
    // record starts with.
    EXPECT_EQ(t.rating, 255);
    EXPECT_EQ(t.filepath, "");
}

TEST(ParseDatabaseLine, FieldRules) {
    // The text is A, two separators and X. Separators in a row are not collapsed: they enclose an
    // empty version, and X lands in the search name.
    auto e = parse("A\\\\X");
    EXPECT_EQ(e->info.version, "");
    EXPECT_EQ(e->info.searchname, "X");

    // There are four picture slots, so the fifth name is dropped.
    EXPECT_EQ(parse("n\\v\\s\\a\\y\\c\\t\\a/b/c/d/e")->info.pictures,
              (std::array<std::string, 4>{"a", "b", "c", "d"}));
    // The flag is case-sensitive: "Y" does not count as "y".
    EXPECT_EQ(parse("n\\v\\s\\a\\y\\c\\t\\p\\r\\Y")->info.latest, 0);
    EXPECT_EQ(parse("n\\v\\s\\a\\y\\c\\t\\p\\r\\y\\DD\\extra\\")->info.latest, 1);
    EXPECT_EQ(parse(" n \\v")->info.name, " n ");  // no trimming

    // An empty line still gives a node with empty fields, not a null pointer.
    auto empty = parse("");
    EXPECT_EQ(empty->info.name, "");
    EXPECT_EQ(empty->info.searchname, "");
}

TEST(ParseDatabaseLine, TableTypesReachTheTypeLists) {
    // A lone "?" or "-" adds no type. In a list, "-" is dropped behind another type but kept in
    // front of one, and the space after a comma is not part of the type.
    struct Case {
        std::string field;
        std::vector<std::string> added;
    } cases[] = {
        {"?", {}},
        {"-", {}},
        {"Original, -", {"Original"}},
        {"-, Original", {"-", "Original"}},
        {"Original, Historic", {"Original", "Historic"}},
        {"?,VPinMame", {"VPinMame"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        RecordingTypes types;
        parse("n\\v\\s\\a\\y\\c\\" + c.field, &types);
        EXPECT_EQ(types.types, c.added) << c.field;
    }
}

TEST(ParseDatabaseLine, BadLinesNeverCrash) {
    std::string huge(1 << 20, 'x');
    huge[5000] = '\\';
    // the name of 5,000 characters is kept to a field's 1,000, the last one "…"
    EXPECT_EQ(parse(huge)->info.name, std::string(999, 'x') + "\x85");
    std::string binary;
    // 37 is odd, so the products run through all 256 byte values, 16 times in 4096 bytes, with
    // separators, line ends and zero bytes among them.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
    EXPECT_NO_THROW(parse(binary));
    // The length of 7 is given because the literal would otherwise end at its zero byte. The
    // parser has to keep that byte inside the name.
    auto withNul = parse(std::string("a\0b\\v\x01\x02", 7));
    EXPECT_EQ(withNul->info.name, std::string("a\0b", 3));
}

// Points a fresh program state at an empty temporary directory for each test. The test supplies
// the files and calls the load itself.
class LoadDatabases : public ::testing::Test {
protected:
    test::TempDir dir;
    AppState state;
    RecordingTypes types;
    void SetUp() override {
        state.programDir = dir.path();
        state.typeLists = &types;
    }
};

TEST_F(LoadDatabases, MergesUserLinesByFirstSearchName) {
    dir.write("Tablecrate.dat",
              "Big Game\\1.0\\$00000001\\Joe\\1980\\Bally\\Original\\bg.jpg\\bg\\n\\\\\r\n"
              "Big Game\\1.1\\$00000001\\Jim\\1981\\Bally\\Original\\\\\\n\\\\\r\n"
              "Other\\1\\other\\A\\1990\\Gottlieb\\Historic\\\\\\y\\\\\r\n");
    dir.write("Tablecrate.FPdat", "FP Table\\1\\$00000009\\X\\2000\\-\\Original\\\\\\y\\\r\n");
    dir.write("Tablecrate.userdat",
              "Big Game\\2.0\\$00000001\\?\\-\\\\Original\\bg2.jpg\\?\\y\r\n"
              "A\\1\\$000000AA\\?\\?\\?\\?\\?\\?\\n\r\n"
              "B\\1\\$000000BB\\?\\?\\?\\?\\?\\?\\n\n");
    loadDatabases(state.collection, state.collectionSettings());

    // User lines without a match go to the front one after the other, so B, read last, stands
    // before A. The merged line adds no entry of its own.
    EXPECT_EQ(names(state.vpDatabase), (std::vector<std::string>{"B", "A", "Big Game", "Big Game", "Other"}));
    const TableRecord& merged = state.vpDatabase.first()->next->next->info;
    EXPECT_EQ(merged.version, "2.0");
    EXPECT_EQ(merged.authors, "Joe");  // "?" keeps the database value
    EXPECT_EQ(merged.year, "1980");    // "-" keeps it too
    EXPECT_EQ(merged.company, "");     // an empty user value empties it
    EXPECT_EQ(merged.pictures[0], "bg2.jpg");
    EXPECT_EQ(merged.rulesname, "bg");
    EXPECT_EQ(merged.latest, 1);
    EXPECT_EQ(merged.useronly, 0);
    const TableRecord& second = state.vpDatabase.first()->next->next->next->info;
    EXPECT_EQ(second.version, "1.1");  // only the first entry with the search name is merged
    EXPECT_EQ(state.vpDatabase.first()->info.useronly, 1);
    EXPECT_EQ(state.vpDatabase.first()->info.isFuturePinball(), 0);

    EXPECT_EQ(names(state.fpDatabase), (std::vector<std::string>{"FP Table"}));
    EXPECT_EQ(state.fpDatabase.first()->info.isFuturePinball(), 1);
}

TEST_F(LoadDatabases, UserLineFindsAnEarlierUserOnlyEntry) {
    // Both databases exist but are empty, so the second user line can only match the entry made by
    // the first one.
    dir.write("Tablecrate.dat", "");
    dir.write("Tablecrate.FPdat", "");
    dir.write("Tablecrate.userdat", "A\\1\\sameS\\x\\\\\\\\\\\\n\r\nA\\2\\sameS\\?\\\\\\\\\\\\y\r\n");
    loadDatabases(state.collection, state.collectionSettings());
    ASSERT_EQ(state.vpDatabase.size(), 1u);
    EXPECT_EQ(state.vpDatabase.first()->info.version, "2");
    EXPECT_EQ(state.vpDatabase.first()->info.authors, "x");
    EXPECT_EQ(state.vpDatabase.first()->info.useronly, 0);  // a merge clears the mark
}

TEST_F(LoadDatabases, AMissingDatabaseIsAnEmptyOne) {
    dir.write("Tablecrate.dat", "A\\1\\s\r\n");
    dir.write("Tablecrate.FPuserdat", "Mine\\1\\$00000001\\Me\\?\\?\\?\\?\\?\\n\r\n");
    loadDatabases(state.collection, state.collectionSettings());
    EXPECT_EQ(state.vpDatabase.size(), 1u);
    ASSERT_EQ(state.fpDatabase.size(), 1u);  // the user's own lines still count
    // Only the database is reported. The missing Tablecrate.userdat is not, since user files are
    // optional.
    EXPECT_EQ(state.collection.missingDatabases, std::vector<std::string>{"Tablecrate.FPdat"});
    EXPECT_FALSE(state.collection.noDatabaseInstalled());

    std::filesystem::remove(dir / "Tablecrate.dat");
    loadDatabases(state.collection, state.collectionSettings());
    EXPECT_TRUE(state.vpDatabase.empty());
    // The user file of Future Pinball is still there, but it does not count as an installed
    // database.
    EXPECT_TRUE(state.collection.noDatabaseInstalled());

    // There but unreadable is an error naming the file.
    std::filesystem::create_directory(dir / "Tablecrate.dat");
    // A directory under the database's name exists but cannot be read as a file, even by root,
    // whom permission bits would not stop.
    try {
        loadDatabases(state.collection, state.collectionSettings());
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("Tablecrate.dat"), std::string::npos) << e.what();
    }
}

TEST_F(LoadDatabases, BinaryEmptyAndHugeFilesLoad) {
    std::string binary;
    for (int i = 0; i < 100000; ++i) binary += static_cast<char>((i * 131) % 256);
    dir.write("Tablecrate.dat", binary);
    dir.write("Tablecrate.FPdat", "");
    // One line of about a million empty fields.
    dir.write("Tablecrate.userdat", std::string(1 << 20, '\\'));
    EXPECT_NO_THROW(loadDatabases(state.collection, state.collectionSettings()));
    EXPECT_GT(state.vpDatabase.size(), 0u);
    EXPECT_TRUE(state.fpDatabase.empty());
}

TEST_F(LoadDatabases, EditModeSkipsUserFilesAndKeepsFoundLists) {
    dir.write("Tablecrate.dat", "A\\1\\s\r\n");
    dir.write("Tablecrate.FPdat", "");
    dir.write("Tablecrate.userdat", "U\\1\\other\r\n");
    // Stands for a table found earlier. The load in edit mode must leave it alone, and the later
    // load outside edit mode must clear it.
    state.vpTables.pushBack(new TableNode);
    state.adminMode = true;
    state.editModeOn = true;
    loadDatabases(state.collection, state.collectionSettings());
    EXPECT_EQ(names(state.vpDatabase), (std::vector<std::string>{"A"}));
    EXPECT_EQ(state.vpTables.size(), 1u);
    // adminMode stays set, so editModeOn alone makes the difference between the two loads.
    state.editModeOn = false;
    loadDatabases(state.collection, state.collectionSettings());
    EXPECT_EQ(names(state.vpDatabase), (std::vector<std::string>{"U", "A"}));
    EXPECT_TRUE(state.vpTables.empty());
}

// The map the load leaves with each list answers every search name as the matching pass's
// own table built from the list would: random databases and user files whose names repeat,
// are empty, merge into database entries or make user-only entries.
TEST_F(LoadDatabases, KeptSearchNamesAnswerAsATableBuiltFromTheList) {
    // The fixed seed gives the same files on every run.
    std::mt19937 random(5);
    // About one name in nine is empty, the others are n0 to n299. With 400 database lines for at
    // most 301 different names, repeats are certain.
    auto name = [&] { return random() % 9 == 0 ? std::string() : "n" + std::to_string(random() % 300); };
    for (int round = 0; round < 4; ++round) {
        std::string database, fpDatabase, user;
        for (int i = 0; i < 400; ++i) database += "D" + std::to_string(i) + "\\1\\" + name() + "\\a\r\n";
        for (int i = 0; i < 50; ++i) fpDatabase += "F\\1\\" + name() + "\r\n";
        for (int i = 0; i < 300; ++i) user += "U" + std::to_string(i) + "\\2\\" + name() + "\\?\r\n";
        dir.write("Tablecrate.dat", database);
        dir.write("Tablecrate.FPdat", fpDatabase);
        // Odd rounds have to delete the user file, because the one of the round before would still
        // be there.
        if (round % 2 == 0)
            dir.write("Tablecrate.userdat", user);
        else
            std::remove((dir / "Tablecrate.userdat").c_str());
        loadDatabases(state.collection, state.collectionSettings());
        for (TableList* list : {&state.vpDatabase, &state.fpDatabase}) {
            std::unique_ptr<SearchNameMap> kept = list->takeSearchNames();
            ASSERT_TRUE(kept);
            EXPECT_FALSE(list->takeSearchNames());  // taken once
            SearchNameTable built, adopted;
            built.build(*list);
            adopted.adopt(std::move(*kept));
            // "n300" lies just past the generated range and "absent" has another form, so names
            // that are not in the list are asked for too.
            std::set<std::string> asked{"", "n300", "absent"};
            for (const TableRecord& entry : *list) asked.insert(entry.searchname);
            for (const std::string& searchname : asked)
                ASSERT_EQ(adopted.find(searchname), built.find(searchname))
                    << searchname << " round " << round;
        }
    }
}

// Any node added or removed drops the kept map: it would not know the node.
TEST_F(LoadDatabases, ChangingTheListDropsTheKeptSearchNames) {
    dir.write("Tablecrate.dat", "A\\1\\a\r\nB\\1\\b\r\n");
    dir.write("Tablecrate.FPdat", "");
    const std::function<void(TableList&)> changes[] = {
        [](TableList& list) { list.pushBack(new TableNode); },
        [](TableList& list) { list.pushFront(new TableNode); },
        [](TableList& list) { list.remove(list.first()); },
        [](TableList& list) { list.clear(); },
    };
    // Every change starts from a new load, since the one before has altered the list and the maps
    // have been taken.
    for (const auto& change : changes) {
        loadDatabases(state.collection, state.collectionSettings());
        change(state.vpDatabase);
        EXPECT_FALSE(state.vpDatabase.takeSearchNames());
        // The other list keeps its map, although its database is empty.
        EXPECT_TRUE(state.fpDatabase.takeSearchNames());
    }
}

// Removes the tail, then the head, which leaves b as both. The append at the end works only if the
// tail still points to b.
TEST(TableList, RemoveKeepsHeadAndTail) {
    TableList list;
    TableNode* a = new TableNode;
    TableNode* b = new TableNode;
    TableNode* c = new TableNode;
    list.pushBack(a);
    list.pushBack(b);
    list.pushBack(c);
    list.remove(c);
    EXPECT_EQ(list.last(), b);
    list.remove(a);
    EXPECT_EQ(list.first(), b);
    list.pushBack(new TableNode);
    EXPECT_EQ(list.size(), 2u);
}
