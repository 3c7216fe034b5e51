// Which names are table files and which simulator plays them: one answer for the walk,
// the matching pass, the launcher and the command line.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/tablefile.h"

namespace tc {
namespace {

TEST(TableFile, FamilyByExtensionInAnyLetterCase) {
    constexpr auto VP = Family::VisualPinball;
    constexpr auto FP = Family::FuturePinball;
    struct Case {
        const char* name;
        std::optional<Family> family;
    };
    const Case cases[] = {
        {"Big Game.vpt", VP},
        {"Big Game.vpx", VP},
        {"BIG GAME.VPX", VP},
        {"Big Game.VpX", VP},
        {"Space.fpt", FP},
        {"TABLE.FPT", FP},
        {"Space.Fpt", FP},
        {"/tables/a.fpt/x.vpx", VP},  // only the file name counts
        {"/tables/a.vpx/x.fpt", FP},
        {"a.fpt.vpt", VP},  // the last extension decides
        {"a.vpx.fpt", FP},
        {".vpx", VP},
        {"Caf\xE9.vpx", VP},  // Windows-1252 bytes before the extension
        {"Th\xC3\xA9.FPT", FP},
        {"table.xpt", std::nullopt},  // looks like "*.?pt" but plays in no simulator
        {"table.vpxx", std::nullopt},
        {"table.vp", std::nullopt},
        {"tablevpx", std::nullopt},
        {"table.vpx.bak", std::nullopt},
        {"table.directb2s", std::nullopt},
        {"", std::nullopt},
        {"/tables/x.vpx/", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tableFileFamily(c.name), c.family) << c.name;
        EXPECT_EQ(isTableFile(c.name), c.family.has_value()) << c.name;
        EXPECT_EQ(familyOfTableFile(c.name), c.family.value_or(VP)) << c.name;
    }
}

}  // namespace
}  // namespace tc
