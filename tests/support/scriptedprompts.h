// Prompts answered from a script, for tests (the programs never contain it): records every
// prompt shown and answers from queues (falling back to Cancel / No / none when a queue is
// empty; a box with the OK button alone takes an answer too but always gives Ok). Never
// blocks.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/prompts.h"

namespace tc {

class ScriptedPrompts : public UserPrompts {
public:
    struct Shown {
        std::string what;  // "message", "input", "open", "save", "folder", "font"
        PromptKind kind = PromptKind::Information;
        std::string title;
        std::string text;
        std::string initial;       // the preset text of an input box, the start directory of a file dialog
        int filterShownFirst = 0;  // file dialogs: the filter shown first, counted from 1
    };

    std::vector<Shown> shown;
    std::deque<PromptResult> answers;              // for message()
    std::deque<std::optional<std::string>> texts;  // for inputText, openFile, saveFile, chooseFolder
    std::deque<std::optional<FontSpec>> fonts;
    int busyDepth = 0;

    PromptResult message(PromptKind kind, const std::string& title, const std::string& text,
                         PromptButtons buttons) override;
    std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                         const std::string& initial) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& initialDir, int filterShownFirst = 1) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath) override;
    std::optional<std::string> chooseFolder(const std::string& title, const std::string& initialDir) override;
    std::optional<FontSpec> chooseFont(const FontSpec& current) override;
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }

    // Texts of the messages shown so far.
    std::vector<std::string> messages() const;

private:
    std::optional<std::string> nextText(const char* what, const std::string& title, const std::string& text);
};

// Installs prompts for the lifetime of this object and restores the previous ones.
class PromptsScope {
public:
    explicit PromptsScope(UserPrompts& prompts);
    ~PromptsScope();
    PromptsScope(const PromptsScope&) = delete;
    PromptsScope& operator=(const PromptsScope&) = delete;

private:
    UserPrompts* previous_;
};

}  // namespace tc
