// Identification of file names by the words of the table names, and its place in the
// matching pass: after the search names, for the files they leave, remembered in the match
// cache like a search-name match.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "application/appstate.h"
#include "core/tabledb.h"
#include "matching/matches.h"
#include "matching/matchpass.h"
#include "matching/normalisedname.h"
#include "support/casename.h"
#include "support/matchcacheend.h"
#include "support/tempdir.h"

using namespace tc;

namespace {

// name\version\searchname\authors\year\company\type\pictures\rulesname\latest
std::string line(const std::string& name, const std::string& company, const std::string& year,
                 const std::string& searchname = "", const std::string& authors = "Someone") {
    return name + "\\1.0\\" + (searchname.empty() ? name + " (" + company + " " + year + ")" : searchname) +
           "\\" + authors + "\\" + year + "\\" + company + "\\Historic\\?\\?\\y";
}

TableList databaseOf(const std::vector<std::string>& lines) {
    TableList list;
    for (const std::string& text : lines) list.pushBack(parseDatabaseLine(text, nullptr));
    return list;
}

const std::vector<std::string> kGames = {
    line("Attack from Mars", "Bally", "1995"),
    line("The Addams Family", "Bally", "1992"),
    line("Mr. Black", "Taito do Brasil", "1984"),
    line("JP's Star Trek", "Original", "2016"),
    line("AC/DC Premium", "Stern", "2012"),
    line("Ali", "Stern", "1980"),
    line("Pinball", "Stern", "1977"),
    line("Pinball Champ", "Zaccaria", "1983"),
    line("2001", "Gottlieb", "1971"),
    line("Atlantis", "Bally", "1989"),
    line("Atlantis", "Gottlieb", "1975"),
    line("Star Wars", "Data East", "1992"),
    line("Star Wars", "Stern", "2017"),
    line("Street Fighter II", "Gottlieb", "1993"),
    line("Rock & Roll", "Original", "2020"),
    line("Pokémon Pinball", "Original", "2019"),
    line("Dracula", "Stern", "1979"),
    line("Elvira and the Party Monsters", "Bally", "1989"),
    line("Doctor Who", "Bally", "1992"),
    line("Check", "Bally", "1990", "$CBF43926"),
    // the user's own entry for a file named otherwise, without maker and year
    "Doctor Who\\1.0\\DW_mine\\Me\\?\\?\\Original\\?\\?\\y",
    "Mystery Ship\\1.0\\mship\\Me\\?\\?\\Original\\?\\?\\y",
};

struct Case {
    const char* fileName;
    const char* expected;  // search name; empty: not identified
};

class NormalisedNames : public ::testing::TestWithParam<Case> {};

TEST_P(NormalisedNames, Identify) {
    TableList database = databaseOf(kGames);
    NormalisedNameIndex index;
    index.build(database);
    TableNode* entry = index.find(GetParam().fileName);
    EXPECT_EQ(entry ? entry->info.searchname : std::string(), GetParam().expected) << GetParam().fileName;
}

INSTANTIATE_TEST_SUITE_P(
    FileNames, NormalisedNames,
    ::testing::Values(
        Case{"Attack_From_Mars_1.1.vpx", "Attack from Mars (Bally 1995)"},
        Case{"AttackFromMars.vpx", "Attack from Mars (Bally 1995)"},
        Case{"ATTACK FROM MARS VPW 2.0.vpx", "Attack from Mars (Bally 1995)"},
        Case{"[VPW] Attack from Mars.vpx", "Attack from Mars (Bally 1995)"},
        Case{"Bally - Attack from Mars.vpx", "Attack from Mars (Bally 1995)"},
        Case{"The Addams Family (Bally 1992) v2.4 MOD.vpx", "The Addams Family (Bally 1992)"},
        Case{"Addams Family, The.vpx", "The Addams Family (Bally 1992)"},
        Case{"Mr Black.vpx", "Mr. Black (Taito do Brasil 1984)"},
        Case{"JPs Star Trek.vpx", "JP's Star Trek (Original 2016)"},
        Case{"JP’s Star Trek.vpx", "JP's Star Trek (Original 2016)"},
        Case{"AC-DC Premium (Stern 2012).vpx", "AC/DC Premium (Stern 2012)"},
        Case{"ACDC_Premium.vpx", "AC/DC Premium (Stern 2012)"},
        Case{"Street Fighter 2.vpx", "Street Fighter II (Gottlieb 1993)"},
        Case{"Rock and Roll.vpx", "Rock & Roll (Original 2020)"},
        Case{"Pokemon Pinball.vpx", "Pokémon Pinball (Original 2019)"},
        Case{"POKÉMON PINBALL.vpx", "Pokémon Pinball (Original 2019)"},
        Case{"Elvira & the Party Monsters.vpx", "Elvira and the Party Monsters (Bally 1989)"},
        Case{"Dr Who.vpx", "Doctor Who (Bally 1992)"},
        Case{"Pinball Champ 83.vpx", "Pinball Champ (Zaccaria 1983)"},  // the year in two digits
        Case{"Pinball (Stern 1977).vpx", "Pinball (Stern 1977)"},
        Case{"2001 (Gottlieb 1971).vpx", "2001 (Gottlieb 1971)"},
        // games of the same name: the maker and year of the file name choose
        Case{"Atlantis (Gottlieb 1975).vpx", "Atlantis (Gottlieb 1975)"},
        Case{"Atlantis_Bally.vpx", "Atlantis (Bally 1989)"},
        Case{"Atlantis 1975 1.0.vpx", "Atlantis (Gottlieb 1975)"},
        Case{"Star_Wars_DE.vpx", "Star Wars (Data East 1992)"},
        Case{"Atlantis.vpx", ""},  // two games remain: no guess
        Case{"Star Wars 1.2.vpx", ""},
        // whole words only, from the start of the name
        Case{"Alien_Trilogy.vpx", ""}, Case{"Alibaba.vpx", ""}, Case{"Space Pinball.vpx", ""},
        Case{"Mustang (Stern 2014) Mustang1961 mod.vpx", ""},
        Case{"Zaccaria Pinball Tribute.vpx", ""},  // the maker before the name is not the game's
        Case{"Dracula (Williams 1993).vpx", ""},   // the maker and year in brackets are not the game's
        Case{"Check.vpx", ""},                     // an entry for one exact file (CRC) names no other
        Case{"Mystery_Ship_1.2.vpx", "mship"},     // the user's own entry, the only one of that name
        Case{"Mystery_Ship_2.vpx", ""},            // a number the name lacks: another table
        Case{"", ""}, Case{".vpx", ""}, Case{"(Bally 1995).vpx", ""}),
    [](const auto& info) {
        return *info.param.fileName ? test::caseName(info.param.fileName) : "EmptyFileName";
    });

TEST(NormalisedNames, Words) {
    auto texts = [](const char* name) {
        std::string joined;
        for (const NameWord& word : nameWords(name))
            joined += (joined.empty() ? "" : " ") + word.text + (word.inBrackets ? "*" : "");
        return joined;
    };
    EXPECT_EQ(texts("Attack_From_Mars_1.1"), "attack from mars 1 1");
    EXPECT_EQ(texts("AttackFromMars"), "attack from mars");
    EXPECT_EQ(texts("JP's Star Trek (Original 2016)"), "jps star trek original* 2016*");
    EXPECT_EQ(texts("AC/DC & Friends II [VR]"), "ac dc and friends 2 vr*");
    EXPECT_EQ(texts("Pokémon F14Tomcat"), "pokemon f 14 tomcat");
    EXPECT_EQ(texts("Spaß"), "spass");
    // what stands between the words: a dot, nothing, or anything else
    std::string separators;
    for (const NameWord& word : nameWords("Mars v1.0d-beta TZ_2"))
        separators += word.separator ? word.separator : '0';
    EXPECT_EQ(separators, "  0.0   ");
    // bytes that are no UTF-8 are Windows-1252
    EXPECT_EQ(texts("Pok\xE9mon"), "pokemon");
}

// A file is a game's only when every word of its name besides the title is decoration: a
// title that begins with another game's title is not that game.
const std::vector<std::string> kOtherGames = {
    line("Jungle", "Gottlieb", "1972", "", "Fusionwerks, Dozer"),
    line("Jungle", "Gottlieb", "1972", "", "JPSalas"),  // another table of the same game
    line("Jungle Queen", "Gottlieb", "1977"),
    line("Cosmic", "Taito do Brasil", "1980"),
    line("Dragon", "Gottlieb", "1978", "", "Tom Tower"),
    line("Millionaire", "Williams", "1987", "", "JPSalas"),
    line("Terminator 2 - Judgment Day", "Williams", "1991"),
    line("Terminator 3 - Rise of the Machines", "Stern", "2003"),
    line("Twilight Zone", "Bally", "1993"),
    line("Teenage Mutant Ninja Turtles", "Data East", "1991"),
    line("Independence Day", "Sega", "1996"),
    line("Attack from Mars", "Bally", "1995"),
    line("Medieval Madness", "Williams", "1997", "", "Flupper & nFozzy"),
    line("Count-Down", "Gottlieb", "1979"),
    line("Bram Stoker's Dracula", "Williams", "1993"),
    line("Theatre of Magic", "Bally", "1995"),
    line("Xenon", "Bally", "1980"),
};

class TitleAndDecoration : public ::testing::TestWithParam<Case> {};

TEST_P(TitleAndDecoration, Identify) {
    TableList database = databaseOf(kOtherGames);
    NormalisedNameIndex index;
    index.build(database);
    TableNode* entry = index.find(GetParam().fileName);
    EXPECT_EQ(entry ? entry->info.searchname : std::string(), GetParam().expected) << GetParam().fileName;
}

INSTANTIATE_TEST_SUITE_P(
    FileNames, TitleAndDecoration,
    ::testing::Values(
        // more title words: another game the database does not hold
        Case{"Jungle Drums.vpx", ""}, Case{"Cosmic Carnival.vpx", ""}, Case{"Dragon Tower v1.2.fpt", ""},
        Case{"Jungle Drums (Gottlieb 1972).vpx", ""}, Case{"Attack from Mars Invaders.vpx", ""},
        Case{"Jungle Queen Returns.vpx", ""}, Case{"Jungle Queen.vpx", "Jungle Queen (Gottlieb 1977)"},
        // a sequel's number or roman numeral the title lacks
        Case{"Jungle 2.vpx", ""}, Case{"Jungle II.vpx", ""}, Case{"Medieval Madness III.vpx", ""},
        Case{"Twilight Zone 2 (Bally 1993).vpx", ""},
        // a maker or a year that is not the game's
        Case{"Jungle (Williams 1972).vpx", ""}, Case{"Jungle (Gottlieb 1980).vpx", ""},
        Case{"Jungle_Bally.vpx", ""}, Case{"Williams - Jungle.vpx", ""}, Case{"Jungle 1999.vpx", ""},
        // decoration: maker, year, version, authors of the game's tables, tags, a number in
        // brackets, and anything after brackets that name the game
        Case{"Jungle (Gottlieb 1972).vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle_Gottlieb_1972_v1.2.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle 1972.vpx", "Jungle (Gottlieb 1972)"}, Case{"Jungle 72.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle VR 1.2.vpx", "Jungle (Gottlieb 1972)"}, Case{"Jungle MOD.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle FSS.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle Sound MOD.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle (1).vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle [VPW] 2.0.2.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle 1.0d-beta.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle_v2.vpx", "Jungle (Gottlieb 1972)"}, Case{"Jungle Dozer.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle JPSalas 1.1.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Jungle (Gottlieb 1972) Night Edition by Somebody.vpx", "Jungle (Gottlieb 1972)"},
        Case{"Medieval Madness VR Flupper.vpx", "Medieval Madness (Williams 1997)"},
        Case{"Theatre of Magic [FSS] (1).vpx", "Theatre of Magic (Bally 1995)"},
        Case{"Xenon 2001 Edition.vpx", "Xenon (Bally 1980)"},
        Case{"Count-Down (Gottlieb 1979) JP 1.0.0.vpx", "Count-Down (Gottlieb 1979)"},
        // an author's name before the title
        Case{"JP's Millionaire 1.0d-beta.vpx", "Millionaire (Williams 1987)"},
        Case{"Flupper Medieval Madness.vpx", "Medieval Madness (Williams 1997)"},
        Case{"Stranger Millionaire.vpx", ""},
        // a subtitle left out, or the title's beginning left out, where maker and year confirm it
        Case{"Terminator 2 (Williams 1991) 1.2.fpt", "Terminator 2 - Judgment Day (Williams 1991)"},
        Case{"Terminator_2_Williams_1991.vpx", "Terminator 2 - Judgment Day (Williams 1991)"},
        Case{"Dracula (Williams 1993).vpx", "Bram Stoker's Dracula (Williams 1993)"},
        Case{"Terminator 2 1.2.vpx", ""}, Case{"Terminator 2 (Williams).vpx", ""},
        Case{"Terminator 2 (Stern 1991).vpx", ""},
        // initials, where maker and year confirm them
        Case{"TZ (Bally 1993).vpx", "Twilight Zone (Bally 1993)"},
        Case{"T2 (Williams 1991) 2.0.vpx", "Terminator 2 - Judgment Day (Williams 1991)"},
        Case{"TMNT (Data East 1991).vpx", "Teenage Mutant Ninja Turtles (Data East 1991)"},
        Case{"ID4 (Sega 1996).vpx", "Independence Day (Sega 1996)"},
        Case{"AFM_Bally_1995.vpx", "Attack from Mars (Bally 1995)"},
        Case{"MM (Williams 1997) VPW.vpx", "Medieval Madness (Williams 1997)"}, Case{"TZ_2.0.vpx", ""},
        Case{"T2.vpx", ""}, Case{"AFM (Williams 1995).vpx", ""}, Case{"MM (Williams 1998).vpx", ""}),
    [](const auto& info) { return test::caseName(info.param.fileName); });

// The matching pass: a program directory with a database and a table directory.
struct PassFixture {
    test::TempDir dir;
    AppState state;

    PassFixture() {
        state.programDir = dir.path();
        state.config.tableDirs = {dir / "tables/"};
        std::string database;
        for (const std::string& text : kGames) database += text + "\r\n";
        database += line("Attack", "Other", "2000", "attack") + "\r\n";
        dir.write("Tablecrate.dat", database);
        dir.write("Tablecrate.FPdat", "");
    }

    void table(const std::string& name) {
        std::string path = dir.write("tables/" + name, "table bytes of " + name);
        struct timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    std::vector<std::string> match() {
        if (!state.vpMatches)
            state.vpMatches = std::make_unique<TMatches>(state.programDir, Family::VisualPinball);
        if (!state.fpMatches)
            state.fpMatches = std::make_unique<TMatches>(state.programDir, Family::FuturePinball);
        loadDatabases(state.collection, state.collectionSettings());
        NoProgress progress;
        TableInfoExtractor nothing;
        MatchResult result =
            matchTables(state.collection, state.collection, state.matchSettings(), progress, &nothing);
        std::vector<std::string> rows;
        for (const auto& [entry, code] : result.identified)
            rows.push_back(std::filesystem::path(entry->info.filepath).filename().string() + ":" +
                           std::to_string(code) + ":" + entry->info.searchname);
        return rows;
    }
};

TEST(NormalisedNames, TheMatchingPassAsksThemAfterTheSearchNamesAndRemembersTheAnswer) {
    // ".vpt": a table file name in every version of the walk
    PassFixture pass;
    pass.table("Addams_Family_VPW.vpt");
    pass.table("Attack_From_Mars.vpt");  // the search name "attack" occurs in it: that step wins
    pass.table("Atlantis.vpt");          // two games: a bare entry
    pass.table("Mr Black.vpt");
    using Rows = std::vector<std::string>;
    EXPECT_EQ(pass.match(),
              (Rows{"Addams_Family_VPW.vpt:2:The Addams Family (Bally 1992)", "Atlantis.vpt:3:Atlantis",
                    "Attack_From_Mars.vpt:2:attack", "Mr Black.vpt:2:Mr. Black (Taito do Brasil 1984)"}));

    // Program end and start: the match cache answers.
    test::writeAndCloseMatchCaches(pass.state.collection);
    freeLists(pass.state.collection, pass.state.collectionSettings());
    EXPECT_EQ(pass.match(),
              (Rows{"Addams_Family_VPW.vpt:0:The Addams Family (Bally 1992)", "Atlantis.vpt:3:Atlantis",
                    "Attack_From_Mars.vpt:0:attack", "Mr Black.vpt:0:Mr. Black (Taito do Brasil 1984)"}));
    std::string cache = test::TempDir::readFile(pass.dir / "Tablecrate.matches");
    EXPECT_NE(cache.find("Mr Black.vpt\\Mr. Black\\1.0\\"), std::string::npos) << cache;
}

}  // namespace
