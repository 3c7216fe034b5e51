// The prompts of the running program: Qt's standard message boxes and dialogs.
#pragma once

#include <QFont>
#include <QString>

#include "platform/prompts.h"

class QFileInfo;
class QWidget;

namespace tc {

class QtPrompts : public UserPrompts {
public:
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
    void setBusy(bool busy) override;

private:
    int busyDepth_ = 0;
};

// "desc|pattern|desc|pattern" as Qt's "desc (pattern);;desc (pattern)": the pair's patterns
// take the place of any the description names in brackets, blank-separated where ";"
// separated them, in lower case, and "*.*" as "*". The file dialogs match them without
// regard to case.
QString qtFileFilter(const std::string& filter);

// Whether the programs filter (kExecutableFiles) shows the file: a directory, a file with
// the right to be run, or a Windows program (".exe" in any case).
bool isProgramFile(const QFileInfo& file);

// The configured font as a QFont and back. A negative colour is the system's window text.
QFont toQFont(const FontSpec& fontSpec);
FontSpec fromQFont(const QFont& font, long long color);

// The font the font dialog starts from: the configured one as it is shown, with the
// family's style of the same slant and weight chosen.
QFont fontDialogStart(const FontSpec& current);

// The smallest width at which a dialog shows its whole title.
int widthForTitle(const QWidget& window);

// The window prompts should be modal to: the active window, else none.
QWidget* promptParent();

}  // namespace tc
