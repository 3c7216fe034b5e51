/*
 * Checks that parseCommandLine turns an argument list and a program directory into the expected
 * language, admin flag, help file path and slash-terminated directory.
 */
#include <gtest/gtest.h>

#include "core/cmdline.h"

using namespace tc;

TEST(CommandLine, LanguageAdminAndHelpFile) {
    struct Case {
        std::vector<std::string> args;
        // Kept as typed; the last option wins, so "-lFrench" then "-LSpanish" gives "Spanish".
        std::string language;
        // Set by the whole word in either letter case: "-admin2" leaves it false.
        bool admin;
        // The language is appended in capitals, except for English, even typed as "english".
        std::string help;
    } cases[] = {
        {{}, "English", false, "/opt/tc/TABLECRATE.HLP"},
        {{"-ADMIN"}, "English", true, "/opt/tc/TABLECRATE.HLP"},
        {{"-admin2"}, "English", false, "/opt/tc/TABLECRATE.HLP"},
        {{"-lGerman"}, "German", false, "/opt/tc/TABLECRATEGERMAN.HLP"},
        {{"-lenglish"}, "english", false, "/opt/tc/TABLECRATE.HLP"},
        {{"-lFrench", "-admin", "-LSpanish"}, "Spanish", true, "/opt/tc/TABLECRATESPANISH.HLP"},
        {{"x-ly"},
         "ly",
         false,
         "/opt/tc/TABLECRATELY.HLP"},  // "-l" anywhere, language from the third character
    };
    for (const auto& c : cases) {
        CommandLine line = parseCommandLine("/opt/tc", c.args);
        EXPECT_EQ(line.language, c.language);
        EXPECT_EQ(line.adminMode, c.admin);
        EXPECT_EQ(line.helpFile, c.help);
        EXPECT_EQ(line.programDir, "/opt/tc/");
    }
}

TEST(CommandLine, RootDirectoryGetsNoSecondSlash) {
    // Adding a slash unconditionally would give "//" here.
    EXPECT_EQ(parseCommandLine("/", {}).programDir, "/");
    EXPECT_EQ(parseCommandLine("/opt/tc/", {}).programDir, "/opt/tc/");
}
