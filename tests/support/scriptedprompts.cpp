/*
 * Answers the program's dialogs from queues filled beforehand, so that no window opens. Each call
 * is recorded in shown and then takes the front entry of its queue: answers for message boxes,
 * texts for text, file and folder dialogs, fonts for the font dialog. An empty queue acts like a
 * user who declines. PromptsScope installs a set of prompts for its lifetime and then puts the
 * previous one back.
 */
#include "support/scriptedprompts.h"

namespace tc {

PromptResult ScriptedPrompts::message(PromptKind kind, const std::string& title, const std::string& text,
                                      PromptButtons buttons) {
    shown.push_back({"message", kind, title, text, ""});
    // Used when no answer is queued: Ok for a lone OK button, otherwise the declining choice.
    PromptResult fallback = PromptResult::Cancel;
    switch (buttons) {
        case PromptButtons::Ok:
            fallback = PromptResult::Ok;
            break;
        case PromptButtons::OkCancel:
            fallback = PromptResult::Cancel;
            break;
        case PromptButtons::YesNo:
            fallback = PromptResult::No;
            break;
    }
    if (answers.empty()) return fallback;
    // An OK-only box uses up an entry too, so a script that has answers queued must count those
    // boxes.
    PromptResult answer = answers.front();
    answers.pop_front();
    // A box with the OK button alone can only be acknowledged.
    return buttons == PromptButtons::Ok ? PromptResult::Ok : answer;
}

// The four callers share one queue, so texts must be in the order the dialogs appear, whatever
// their kind.
std::optional<std::string> ScriptedPrompts::nextText(const char* what, const std::string& title,
                                                     const std::string& text) {
    shown.push_back({what, PromptKind::Question, title, text, ""});
    if (texts.empty()) return std::nullopt;
    std::optional<std::string> answer = texts.front();
    texts.pop_front();
    return answer;
}

std::optional<std::string> ScriptedPrompts::inputText(const std::string& title, const std::string& prompt,
                                                      const std::string& initial) {
    std::optional<std::string> answer = nextText("input", title, prompt);
    // nextText has just added the entry, so back() is this dialog's own record, even when no
    // answer was queued.
    shown.back().initial = initial;
    return answer;
}

std::optional<std::string> ScriptedPrompts::openFile(const std::string& title, const std::string& filter,
                                                     const std::string& initialDir, int filterShownFirst) {
    std::optional<std::string> answer = nextText("open", title, filter);
    shown.back().initial = initialDir;
    shown.back().filterShownFirst = filterShownFirst;
    return answer;
}

std::optional<std::string> ScriptedPrompts::saveFile(const std::string& title, const std::string& filter,
                                                     const std::string&) {
    return nextText("save", title, filter);
}

std::optional<std::string> ScriptedPrompts::chooseFolder(const std::string& title,
                                                         const std::string& initialDir) {
    // The starting folder is recorded as the entry's text, not in initial as openFile does.
    return nextText("folder", title, initialDir);
}

std::optional<FontSpec> ScriptedPrompts::chooseFont(const FontSpec&) {
    shown.push_back({"font", PromptKind::Question, "", "", ""});
    if (fonts.empty()) return std::nullopt;
    std::optional<FontSpec> answer = fonts.front();
    fonts.pop_front();
    return answer;
}

std::vector<std::string> ScriptedPrompts::messages() const {
    std::vector<std::string> result;
    for (const Shown& s : shown)
        if (s.what == "message") result.push_back(s.text);
    return result;
}

// The previous prompts are saved before the new ones replace them. Only pointers are kept, so both
// objects must outlive the scope, and nested scopes must end in reverse order.
PromptsScope::PromptsScope(UserPrompts& prompts) : previous_(&tc::prompts()) { setPrompts(&prompts); }

PromptsScope::~PromptsScope() { setPrompts(previous_); }

}  // namespace tc
