// Every message box, question, input box, file, folder and font dialog and the busy
// cursor go through this interface, so that tests answer them from a script.
#pragma once

#include <optional>
#include <string>

#include "core/fontspec.h"

namespace tc {

// The file pattern of a filter that shows the programs: files with the right to be run,
// and Windows programs (".exe", run through wine).
inline constexpr const char* kExecutableFiles = "<executable files>";

enum class PromptKind { Error, Information, Question, Warning };
enum class PromptButtons { Ok, OkCancel, YesNo };
enum class PromptResult { Ok, Cancel, Yes, No };

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // title empty: the program's name. Texts are UTF-8 (use displayText for stored bytes).
    virtual PromptResult message(PromptKind kind, const std::string& title, const std::string& text,
                                 PromptButtons buttons) = 0;
    // One-line input box; none when cancelled.
    virtual std::optional<std::string> inputText(const std::string& title, const std::string& prompt,
                                                 const std::string& initial) = 0;
    // filter: description|pattern pairs separated by "|" as the message texts give them;
    // the pattern kExecutableFiles stands for programs (files that may be run, and
    // ".exe"). filterShownFirst: the pair the dialog starts with, counted from 1.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                                const std::string& initialDir, int filterShownFirst = 1) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                                const std::string& initialPath) = 0;
    virtual std::optional<std::string> chooseFolder(const std::string& title,
                                                    const std::string& initialDir) = 0;
    virtual std::optional<FontSpec> chooseFont(const FontSpec& current) = 0;
    // The hourglass cursor while long work runs.
    virtual void setBusy(bool busy) = 0;

    // Shorthands.
    void error(const std::string& text) { message(PromptKind::Error, "", text, PromptButtons::Ok); }
    void information(const std::string& text) {
        message(PromptKind::Information, "", text, PromptButtons::Ok);
    }
    bool confirm(const std::string& text) {
        return message(PromptKind::Question, "", text, PromptButtons::YesNo) == PromptResult::Yes;
    }
};

// Answers every prompt with Cancel / No / none, so that code running without a user
// (command line, tests that install nothing) never waits.
class QuietPrompts : public UserPrompts {
public:
    PromptResult message(PromptKind kind, const std::string& title, const std::string& text,
                         PromptButtons buttons) override;
    std::optional<std::string> inputText(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> openFile(const std::string&, const std::string&, const std::string&,
                                        int) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> chooseFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::optional<FontSpec> chooseFont(const FontSpec&) override { return std::nullopt; }
    void setBusy(bool) override {}
};

// The prompts of the running program; a QuietPrompts (records nothing) until one is
// installed. Not owned.
UserPrompts& prompts();
void setPrompts(UserPrompts* prompts);

// Keeps the busy cursor on for a scope, also when the work fails.
class BusyCursor {
public:
    BusyCursor() { prompts().setBusy(true); }
    ~BusyCursor() { prompts().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tc
