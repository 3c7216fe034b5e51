/*
 * Checks from both directions that an AppState and its parts hold one set of values. The first
 * test fills start, session and configurationStore directly and reads them back through the
 * settings and paths the state gives out. The second goes the other way: it writes through a name
 * on the state itself and looks for the value in the part. Each test and each table case has a
 * state of its own, so no order between them matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "application/appstate.h"

using namespace tc;

// The loads and the matching pass read the state's parts: the program directory of the
// start, the session's flags and the configuration store's settings.
TEST(AppStateParts, LoadsAndThePassReadTheParts) {
    AppState state;
    state.start.programDir = "/collections/home/";
    state.start.configId = "3";
    state.session.adminMode = true;
    state.session.editModeOn = true;
    state.configurationStore.config.tableDirs = {"/tables/vp/", "/tables/fp/"};
    state.configurationStore.config.noRecursion = true;
    state.configurationStore.config.rulesDir = "/rules/";

    const CollectionSettings collection = state.collectionSettings();
    EXPECT_EQ(collection.programDir, "/collections/home/");
    EXPECT_TRUE(collection.adminMode);
    EXPECT_TRUE(collection.editModeOn);
    // Nothing above sets this answer itself. It is asked with adminMode and editModeOn both on, so
    // the check does not tell which of the two decides.
    EXPECT_TRUE(collection.databaseOnly());

    const MatchSettings match = state.matchSettings();
    EXPECT_EQ(match.collection.programDir, "/collections/home/");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    // Vector equality also fixes the order of the directories.
    EXPECT_EQ(match.tableDirs, (std::vector<std::string>{"/tables/vp/", "/tables/fp/"}));
    EXPECT_TRUE(match.noRecursion);
    EXPECT_EQ(match.rulesDir, "/rules/");

    // The configId "3" ends up in the file name, and programDir already ends in a slash, so the
    // name follows it directly.
    EXPECT_EQ(state.configFile(), "/collections/home/Tablecrate3.ini");
    EXPECT_EQ(state.start.configFile(), state.configFile());
    EXPECT_EQ(state.path("Tablecrate.dat"), "/collections/home/Tablecrate.dat");
}

// The names the state still offers are its parts' fields: a value written under the old
// name is read from the part, each name from its own field.
TEST(AppStateParts, TheStatesNamesAreThePartsFields) {
    struct Case {
        const char* name;
        std::function<void(AppState&)> writeThroughTheState;
        std::function<bool(const AppState&)> partHoldsIt;
    };
    // Where two neighbouring fields have the same type, the check also wants the other one
    // untouched, so that two swapped names are caught.
    const Case cases[] = {
        {"programDir", [](AppState& s) { s.programDir = "/p/"; },
         [](const AppState& s) { return s.start.programDir == "/p/"; }},
        {"programDirDescription", [](AppState& s) { s.programDirDescription = "why"; },
         [](const AppState& s) { return s.start.programDirDescription == "why"; }},
        {"helpFile", [](AppState& s) { s.helpFile = "/help/TABLECRATE.HLP"; },
         [](const AppState& s) { return s.start.helpFile == "/help/TABLECRATE.HLP"; }},
        {"language", [](AppState& s) { s.language = "Deutsch"; },
         [](const AppState& s) { return s.start.language == "Deutsch"; }},
        {"configId", [](AppState& s) { s.configId = "7"; },
         [](const AppState& s) { return s.start.configId == "7"; }},
        {"firstRun", [](AppState& s) { s.firstRun = true; },
         [](const AppState& s) { return s.start.firstRun; }},
        {"adminMode", [](AppState& s) { s.adminMode = true; },
         [](const AppState& s) { return s.session.adminMode && !s.session.editModeOn; }},
        {"editModeOn", [](AppState& s) { s.editModeOn = true; },
         [](const AppState& s) { return s.session.editModeOn && !s.session.adminMode; }},
        {"displayType", [](AppState& s) { s.displayType = 5; },
         [](const AppState& s) { return s.configurationStore.displayType == 5; }},
        {"config", [](AppState& s) { s.config.rulesDir = "/r/"; },
         [](const AppState& s) { return s.configurationStore.config.rulesDir == "/r/"; }},
        {"mainFont", [](AppState& s) { s.mainFont.name = "Serif"; },
         [](const AppState& s) { return s.configurationStore.mainFont.name == "Serif"; }},
        {"storedPassword", [](AppState& s) { s.storedPassword.password = "secret"; },
         [](const AppState& s) { return s.configurationStore.storedPassword.password == "secret"; }},
        {"vpDatFileSize", [](AppState& s) { s.vpDatFileSize = 11; },
         [](const AppState& s) {
             return s.configurationStore.vpDatFileSize == 11 && s.configurationStore.fpDatFileSize == 0;
         }},
        {"fpDatFileSize", [](AppState& s) { s.fpDatFileSize = 12; },
         [](const AppState& s) {
             return s.configurationStore.fpDatFileSize == 12 && s.configurationStore.vpDatFileSize == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case: the editModeOn check needs adminMode off, which the case
        // before it has just switched on.
        AppState state;
        c.writeThroughTheState(state);
        EXPECT_TRUE(c.partHoldsIt(state));
    }
}
