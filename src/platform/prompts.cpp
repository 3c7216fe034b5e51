#include "platform/prompts.h"

namespace tc {

namespace {

// Answers every prompt with Cancel / No / none, so that code running without a user
// (command line, tests that install nothing) never waits.
class QuietPrompts : public UserPrompts {
public:
    PromptResult message(PromptKind, const std::string&, const std::string&, PromptButtons buttons) override {
        switch (buttons) {
        case PromptButtons::Ok: return PromptResult::Ok;
        case PromptButtons::OkCancel: return PromptResult::Cancel;
        case PromptButtons::YesNo: return PromptResult::No;
        }
        return PromptResult::Cancel;
    }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(const std::string&, const std::string&, const std::string&, int) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<FontSpec> chooseFont(const FontSpec&) override { return std::nullopt; }
    void setBusy(bool) override {}
};

QuietPrompts quietPrompts;
UserPrompts* installed = nullptr;

}  // namespace

UserPrompts& prompts() { return installed ? *installed : quietPrompts; }

void setPrompts(UserPrompts* prompts) { installed = prompts; }

}  // namespace tc
