// The prompts seam: the quiet default, the shorthands, installing prompts and the busy
// cursor.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tabledb.h"
#include "editing/mediaimport.h"
#include "platform/prompts.h"
#include "support/scriptedprompts.h"
#include "support/tempdir.h"

namespace {

using tc::PromptButtons;
using tc::PromptKind;
using tc::PromptResult;

// Exercises the process-wide prompts object that program code reaches through prompts(). The first
// test needs the quiet default in place, so a test that installs its own prompts has to remove
// them again. ScriptedPrompts stands in for a user: it plays back queued answers and records what
// was shown, and the tests read that record. Two ways of installing it are used, setPrompts with a
// later null and a PromptsScope for the length of a block.
TEST(Prompts, QuietDefaultNeverAgreesAndNeverAnswersText) {
    tc::UserPrompts& quiet = tc::prompts();
    // Each set of buttons gets its declining answer: No for YesNo, Cancel for OkCancel. With Ok
    // alone there is nothing to decline, so Ok comes back.
    EXPECT_EQ(quiet.message(PromptKind::Question, "", "Delete?", PromptButtons::YesNo), PromptResult::No);
    EXPECT_EQ(quiet.message(PromptKind::Error, "", "Bad", PromptButtons::OkCancel), PromptResult::Cancel);
    EXPECT_EQ(quiet.message(PromptKind::Error, "", "Bad", PromptButtons::Ok), PromptResult::Ok);
    // No value means cancelled, which a caller can tell from an empty text; the "x" passed in is
    // not returned as an answer.
    EXPECT_FALSE(quiet.inputText("t", "p", "x").has_value());
    EXPECT_FALSE(quiet.openFile("t", "a|*.a", "").has_value());
    EXPECT_FALSE(quiet.saveFile("t", "a|*.a", "").has_value());
    EXPECT_FALSE(quiet.chooseFolder("t", "").has_value());
    EXPECT_FALSE(quiet.chooseFont(tc::FontSpec{}).has_value());
    EXPECT_FALSE(quiet.confirm("Really?"));
}

// The shorthands the program calls: what each shows and what the answer means.
TEST(Prompts, ShorthandsShowTheirKindAndConfirmAgreesOnlyOnYes) {
    struct Case {
        const char* what;
        // Without a value nothing is queued, and the scripted prompts answer by themselves;
        // confirm must still not agree.
        std::optional<PromptResult> answer;
        PromptKind kind;
        bool agreed;  // confirm only
    } cases[] = {
        {"confirm", PromptResult::Yes, PromptKind::Question, true},
        {"confirm", PromptResult::No, PromptKind::Question, false},
        {"confirm", std::nullopt, PromptKind::Question, false},
        {"confirm", PromptResult::Ok, PromptKind::Question, false},
        {"error", std::nullopt, PromptKind::Error, false},
        {"information", std::nullopt, PromptKind::Information, false},
    };
    // New prompts for each row keep the record at one entry and leave no answer over for the next
    // row.
    for (const Case& c : cases) {
        tc::ScriptedPrompts scripted;
        if (c.answer) scripted.answers.push_back(*c.answer);
        const std::string what = c.what;
        if (what == "confirm")
            EXPECT_EQ(scripted.confirm("Delete it?"), c.agreed) << what;
        else if (what == "error")
            scripted.error("Delete it?");
        else
            scripted.information("Delete it?");
        // This stops the test on a wrong count, because the lines below index the first entry.
        ASSERT_EQ(scripted.shown.size(), 1u) << what;
        EXPECT_EQ(scripted.shown[0].kind, c.kind) << what;
        EXPECT_EQ(scripted.shown[0].text, "Delete it?") << what;
        EXPECT_EQ(scripted.shown[0].title, "") << what << ": the program's name is the title";
    }
}

// A clipboard without a picture: taking a screenshot from it warns.
struct EmptyClipboard : tc::PictureSource {
    bool hasPicture() const override { return false; }
    std::string jpegData() const override { return {}; }
};

TEST(Prompts, InstalledPromptsHearTheProgramUntilRemoved) {
    tc::test::TempDir dir;
    tc::TableRecord entry;
    entry.name = "Mars";
    std::string field;
    tc::ScriptedPrompts scripted;
    // Only the pointer is handed over, so the prompts must be removed before the local object goes
    // out of scope. The check between the two calls is an EXPECT, which carries on after a failure
    // and still reaches the removal.
    tc::setPrompts(&scripted);
    EXPECT_FALSE(tc::screenshotFromClipboard(dir.path(), EmptyClipboard(), field, "", "", entry,
                                             tc::Family::VisualPinball));
    tc::setPrompts(nullptr);
    EXPECT_EQ(scripted.messages(), std::vector<std::string>{"No picture in clipboard!"});
    EXPECT_EQ(scripted.shown.at(0).kind, PromptKind::Warning);

    // Removed: the quiet default answers, and nothing reaches the old prompts.
    EXPECT_NE(&tc::prompts(), &scripted);
    // The same call fails in the same way with nobody listening: its result does not depend on
    // which prompts are installed.
    EXPECT_FALSE(tc::screenshotFromClipboard(dir.path(), EmptyClipboard(), field, "", "", entry,
                                             tc::Family::VisualPinball));
    EXPECT_FALSE(tc::prompts().confirm("Really?"));
    // Still the one warning from before the removal; neither the second attempt nor the confirm
    // was recorded.
    EXPECT_EQ(scripted.shown.size(), 1u);
}

TEST(Prompts, BusyCursorIsBalancedAlsoWhenWorkFails) {
    tc::ScriptedPrompts scripted;
    // Declared after the prompts it installs, so it is destroyed before them.
    tc::PromptsScope scope(scripted);
    try {
        tc::BusyCursor busy;
        EXPECT_EQ(scripted.busyDepth, 1);
        tc::BusyCursor nested;
        EXPECT_EQ(scripted.busyDepth, 2);
        // Thrown while both cursors are alive: unwinding destroys nested and then busy, taking the
        // depth from 2 to 1 to 0 before the handler runs.
        throw std::runtime_error("fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(scripted.busyDepth, 0);
}

}  // namespace
