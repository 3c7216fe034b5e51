// The prompts seam: the quiet default, scripted answers and the scope that installs them.
#include <gtest/gtest.h>

#include "platform/prompts.h"
#include "platform/scriptedprompts.h"

namespace {

using tc::PromptButtons;
using tc::PromptKind;
using tc::PromptResult;

TEST(Prompts, QuietDefaultNeverAgreesAndNeverAnswersText) {
    tc::UserPrompts& quiet = tc::prompts();
    EXPECT_EQ(quiet.message(PromptKind::Question, "", "Delete?", PromptButtons::YesNo), PromptResult::No);
    EXPECT_EQ(quiet.message(PromptKind::Error, "", "Bad", PromptButtons::OkCancel), PromptResult::Cancel);
    EXPECT_EQ(quiet.message(PromptKind::Error, "", "Bad", PromptButtons::Ok), PromptResult::Ok);
    EXPECT_FALSE(quiet.inputText("t", "p", "x").has_value());
    EXPECT_FALSE(quiet.openFile("t", "a|*.a", "").has_value());
    EXPECT_FALSE(quiet.saveFile("t", "a|*.a", "").has_value());
    EXPECT_FALSE(quiet.chooseFolder("t", "").has_value());
    EXPECT_FALSE(quiet.chooseFont(tc::FontSpec{}).has_value());
    EXPECT_FALSE(quiet.confirm("Really?"));
}

struct MessageCase {
    PromptButtons buttons;
    std::optional<PromptResult> scripted;
    PromptResult expected;
};

TEST(Prompts, ScriptedMessagesAnswerFromTheQueueOrFallBack) {
    const MessageCase cases[] = {
        {PromptButtons::YesNo, PromptResult::Yes, PromptResult::Yes},
        {PromptButtons::YesNo, std::nullopt, PromptResult::No},
        {PromptButtons::OkCancel, PromptResult::Ok, PromptResult::Ok},
        {PromptButtons::OkCancel, std::nullopt, PromptResult::Cancel},
        {PromptButtons::Ok, std::nullopt, PromptResult::Ok},
        // an OK box takes its answer from the queue but can only be acknowledged
        {PromptButtons::Ok, PromptResult::Cancel, PromptResult::Ok},
    };
    for (const MessageCase& c : cases) {
        tc::ScriptedPrompts scripted;
        if (c.scripted) scripted.answers.push_back(*c.scripted);
        EXPECT_EQ(scripted.message(PromptKind::Question, "T", "text", c.buttons), c.expected);
        EXPECT_TRUE(scripted.answers.empty());
        ASSERT_EQ(scripted.shown.size(), 1u);
        EXPECT_EQ(scripted.shown[0].what, "message");
        EXPECT_EQ(scripted.shown[0].title, "T");
    }
}

TEST(Prompts, ScriptedTextsAreTakenInOrderAndRecorded) {
    tc::ScriptedPrompts scripted;
    scripted.texts = {std::string("Mine"), std::nullopt, std::string("/tmp/x.exe"), std::string("/tmp/dir")};
    EXPECT_EQ(scripted.inputText("Enter Name", "Name:", "Standard Configuration"), "Mine");
    EXPECT_FALSE(scripted.inputText("Enter Name", "Name:", "").has_value());
    EXPECT_EQ(scripted.openFile("Select", "Executables (*.exe)|*.exe", ""), "/tmp/x.exe");
    EXPECT_EQ(scripted.chooseFolder("Folder", "/"), "/tmp/dir");
    EXPECT_FALSE(scripted.saveFile("Save", "", "").has_value());  // queue empty: none
    ASSERT_EQ(scripted.shown.size(), 5u);
    EXPECT_EQ(scripted.shown[0].what, "input");
    EXPECT_EQ(scripted.shown[0].text, "Name:");
    EXPECT_EQ(scripted.shown[0].initial, "Standard Configuration");
    EXPECT_EQ(scripted.shown[2].what, "open");
    EXPECT_EQ(scripted.shown[2].text, "Executables (*.exe)|*.exe");
    EXPECT_EQ(scripted.shown[3].what, "folder");
    EXPECT_EQ(scripted.shown[4].what, "save");

    tc::FontSpec bigger;
    bigger.size = 14;
    scripted.fonts.push_back(bigger);
    ASSERT_TRUE(scripted.chooseFont(tc::FontSpec{}).has_value());
    EXPECT_FALSE(scripted.chooseFont(tc::FontSpec{}).has_value());
}

TEST(Prompts, MessagesListsOnlyMessageTexts) {
    tc::ScriptedPrompts scripted;
    scripted.error("first");
    scripted.inputText("t", "not a message", "");
    scripted.information("second");
    EXPECT_EQ(scripted.messages(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(scripted.shown[0].kind, PromptKind::Error);
    EXPECT_EQ(scripted.shown[2].kind, PromptKind::Information);
}

TEST(Prompts, ScopeInstallsAndRestoresNested) {
    tc::ScriptedPrompts outer;
    tc::ScriptedPrompts inner;
    {
        tc::PromptsScope outerScope(outer);
        EXPECT_EQ(&tc::prompts(), &outer);
        {
            tc::PromptsScope innerScope(inner);
            EXPECT_EQ(&tc::prompts(), &inner);
            tc::prompts().error("to inner");
        }
        EXPECT_EQ(&tc::prompts(), &outer);
    }
    EXPECT_NE(&tc::prompts(), &outer);
    EXPECT_EQ(inner.messages().size(), 1u);
    EXPECT_TRUE(outer.shown.empty());
}

TEST(Prompts, BusyCursorIsBalancedAlsoWhenWorkFails) {
    tc::ScriptedPrompts scripted;
    tc::PromptsScope scope(scripted);
    try {
        tc::BusyCursor busy;
        EXPECT_EQ(scripted.busyDepth, 1);
        tc::BusyCursor nested;
        EXPECT_EQ(scripted.busyDepth, 2);
        throw std::runtime_error("fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(scripted.busyDepth, 0);
}

}  // namespace
