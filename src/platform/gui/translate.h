// Applies a language file's window texts to the program's windows.
#pragma once

#include <vector>

#include "core/language.h"

class QWidget;

namespace tc {

// For each window in order: its caption, then every named component it holds, in the
// order they were created: Caption (text or title), Hint (tool tip), the lines of text
// fields, the items of drop-down lists. The window's objectName is its section; a
// component's objectName is its name in the keys.
void translateWindows(const std::vector<QWidget*>& windows, const LanguageFile& file);

}  // namespace tc
