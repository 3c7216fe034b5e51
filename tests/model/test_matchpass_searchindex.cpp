// The indexes of the matching pass give exactly what scanning the database list would.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/fields.h"
#include "core/tabledb.h"
#include "matching/matchpass.h"
#include "matching/searchindex.h"

using namespace tc;

namespace {

// The rule as written: among entries whose search name is not empty, does not begin with
// "$" and occurs in the file name, the longest; of equally long ones the first.
TableNode* scanForSearchName(const TableList& database, const std::string& fileName) {
    // Kept as plain as possible, since the index is measured against it. It looks at the whole
    // list for every file name.
    TableNode* best = nullptr;
    for (TableNode* node = database.first(); node; node = node->next) {
        const std::string& s = node->info.searchname;
        if (s.empty() || s[0] == '$' || !containsText(s, fileName)) continue;
        // Strictly longer: with ">=" the last of equally long names would win instead of the
        // first.
        if (!best || s.size() > best->info.searchname.size()) best = node;
    }
    return best;
}

// Returns the node so that tests can compare pointers. Two entries with the same text can then
// still be told apart.
TableNode* add(TableList& list, const std::string& searchname) {
    auto* node = new TableNode;
    node->info.searchname = searchname;
    list.pushBack(node);
    return node;
}

}  // namespace

TEST(SearchNameIndex, AgreesWithScanningTheListOnRandomNames) {
    // A small alphabet with both letter cases, a digit, a blank, a non-ASCII byte and "$"
    // makes overlaps, case variants and ties frequent.
    const std::string alphabet = "abAB1 \xe4$";
    // A fixed seed gives the same names on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    auto text = [&](int minLength, int maxLength) {
        std::string s(std::uniform_int_distribution<int>(minLength, maxLength)(random), ' ');
        for (char& c : s)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return s;
    };
    // 40 databases with 200 lookups each, 8000 in all. Search names have at most 5 characters
    // against up to 14 random ones in the file name, so hits and misses both occur.
    for (int round = 0; round < 40; ++round) {
        TableList database;
        for (int i = 0; i < 60; ++i) add(database, text(0, 5));
        SearchNameIndex index;
        index.build(database);
        for (int k = 0; k < 200; ++k) {
            std::string fileName = text(0, 14) + ".vpt";
            // Compares nodes and not texts, so among equal search names the index must choose the
            // same entry as the scan.
            EXPECT_EQ(index.find(fileName), scanForSearchName(database, fileName)) << fileName;
        }
    }
}

TEST(SearchNameIndex, EmptyDatabaseAndEmptyNames) {
    TableList database;
    SearchNameIndex index;
    index.build(database);
    EXPECT_EQ(index.find("anything.vpt"), nullptr);
    add(database, "");
    add(database, "$0A1B2C3D");
    // Builds the same index a second time. Both entries are in the list now, but neither may be
    // found as text in a file name.
    index.build(database);
    EXPECT_EQ(index.find("$0A1B2C3D.vpt"), nullptr);
    EXPECT_EQ(index.find(""), nullptr);
}

// Unlike SearchNameIndex, this table looks up a whole search name, and names beginning with "$"
// are found in it. Of two equal names the first node is returned, and the empty name gives nothing
// although the list has such an entry.
TEST(SearchNameTable, FirstEntryPerExactSearchName) {
    TableList database;
    TableNode* first = add(database, "$CBF43926");
    add(database, "$CBF43926");
    TableNode* lower = add(database, "big");
    TableNode* upper = add(database, "BIG");
    add(database, "");
    SearchNameTable table;
    table.build(database);
    EXPECT_EQ(table.find("$CBF43926"), first);
    EXPECT_EQ(table.find("big"), lower);  // exact: letter case counts here
    EXPECT_EQ(table.find("BIG"), upper);
    EXPECT_EQ(table.find("Big"), nullptr);
    EXPECT_EQ(table.find(""), nullptr);
}

// Gives the same files to two equal lists, one through assignRulesFiles and one by a plain double
// loop, and expects the same rules file at each position.
TEST(AssignRulesFiles, AgreesWithGivingEachFileInTurn) {
    const std::string alphabet = "aAbB?-. ";
    std::mt19937 random(77);
    auto text = [&](int minLength, int maxLength) {
        std::string s(std::uniform_int_distribution<int>(minLength, maxLength)(random), ' ');
        for (char& c : s)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return s;
    };
    for (int round = 0; round < 60; ++round) {
        TableList indexed, naive;
        const int entries = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < entries; ++i) {
            // Positions 0, 7, 14 and so on get "?", and 11, 22, 33 get "-", both of which mean no
            // name. The rest are random and may be empty.
            std::string rulesname = i % 7 == 0 ? "?" : i % 11 == 0 ? "-" : text(0, 3);
            for (TableList* list : {&indexed, &naive}) {
                auto* node = new TableNode;
                node->info.rulesname = rulesname;
                // A starting value that no file path can equal, so an entry that no file reaches
                // must keep it.
                node->info.rulesfile = "before";
                list->pushBack(node);
            }
        }
        std::vector<RulesFileMet> files;
        std::size_t reach = 0;
        for (int k = 0; k < 30; ++k) {
            // The reach is the number of entries at the front of the list that a file may go to.
            // It never shrinks from one file to the next and stops at the list's length, as in a
            // walk where tables are added while rules files are met.
            reach = std::min<std::size_t>(static_cast<std::size_t>(entries),
                                          reach + std::uniform_int_distribution<std::size_t>(0, 3)(random));
            files.push_back({"/rules/" + text(1, 8) + ".txt", reach});
        }
        assignRulesFiles(indexed, files);
        for (const RulesFileMet& file : files) {
            std::size_t position = 0;
            for (TableNode* node = naive.first(); node && position < file.reach;
                 node = node->next, ++position) {
                const std::string& r = node->info.rulesname;
                // The 7 is the length of "/rules/": the rules name is looked for in the file name,
                // not in the directory.
                if (!r.empty() && r != "?" && r != "-" && containsText(r, file.path.substr(7)))
                    node->info.rulesfile = file.path;
            }
        }
        // Both lists were filled together, so walking them side by side compares entries with the
        // same rules name.
        for (TableNode *a = indexed.first(), *b = naive.first(); a && b; a = a->next, b = b->next)
            ASSERT_EQ(a->info.rulesfile, b->info.rulesfile)
                << "round " << round << " rules name " << a->info.rulesname;
    }
}
