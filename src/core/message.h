// A run-time text: its key in a language file's section "Misc" and its English default.
#pragma once

namespace tc {

struct Message {
    const char* key;
    const char* english;
};

}  // namespace tc
