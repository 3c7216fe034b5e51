// The prompts of the command line: every message goes to standard error as one
// "tablecrate-cli: " line per text line; questions are answered No (Cancel), and dialogs
// asking for a file, folder, text or font are answered with none, so a run never waits.
#pragma once

#include "platform/prompts.h"

namespace tc::cli {

class ConsolePrompts : public UserPrompts {
public:
    PromptResult message(PromptKind kind, const std::string& title, const std::string& text,
                         PromptButtons buttons) override;
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override { return std::nullopt; }
    std::optional<FontSpec> chooseFont(const FontSpec&) override { return std::nullopt; }
    void setBusy(bool) override {}
};

}  // namespace tc::cli
