// The part of libpinmame's C interface this program uses: the game record, the display
// layout, the configuration record with its callbacks, and the functions looked up in the
// library when it is loaded. Layouts and signatures follow the library's own header; the
// library itself is never linked.
#pragma once

#include <cstdarg>
#include <cstdint>

namespace tc::pinmame {

inline constexpr int kMaxPath = 512;

enum Status : int {
    kStatusOk = 0,
    kStatusConfigNotSet = 1,
    kStatusGameNotFound = 2,
    kStatusGameAlreadyRunning = 3,
    kStatusEmulatorNotRunning = 4,
};

enum AudioFormat : int { kAudioFormatInt16 = 0, kAudioFormatFloat = 1 };
enum DmdMode : int { kDmdModeBrightness = 0, kDmdModeRaw = 1 };

// Key codes the library asks about (PINMAME_KEYCODE): letters, digits, keypad, F keys,
// then the others in their own order.
inline constexpr int kKeyA = 0;
inline constexpr int kKeyDigit0 = 26;
inline constexpr int kKeyKeypad0 = 36;
inline constexpr int kKeyF1 = 46;
inline constexpr int kKeyCodeCount = 105;

// Display types: the low six bits name the kind.
inline constexpr int kDisplayTypeMask = 0x3f;
inline constexpr int kDisplayTypeDmd = 14;
inline constexpr int kDisplayTypeVideo = 15;

extern "C" {

struct Game {
    const char* name;
    const char* clone_of;
    const char* description;
    const char* year;
    const char* manufacturer;
    std::uint32_t flags;
    std::int32_t found;
};

struct DisplayLayout {
    int type;
    std::int32_t top;
    std::int32_t left;
    std::int32_t length;
    std::int32_t width;
    std::int32_t height;
    std::int32_t depth;
};

using GameCallback = void (*)(Game* game, void* userData);
using StateUpdatedCallback = void (*)(int state, void* userData);
using DisplayAvailableCallback = void (*)(int index, int displayCount, DisplayLayout* layout, void* userData);
using DisplayUpdatedCallback = void (*)(int index, void* displayData, DisplayLayout* layout, void* userData);
using AnyCallback = void (*)();
using IsKeyPressedFunction = int (*)(int keyCode, void* userData);
using LogMessageCallback = void (*)(int level, const char* format, va_list arguments, void* userData);

struct Config {
    int audioFormat;
    int sampleRate;
    char vpmPath[kMaxPath];
    StateUpdatedCallback onStateUpdated;
    DisplayAvailableCallback onDisplayAvailable;
    DisplayUpdatedCallback onDisplayUpdated;
    AnyCallback onAudioAvailable;
    AnyCallback onAudioUpdated;
    AnyCallback onMechAvailable;
    AnyCallback onMechUpdated;
    AnyCallback onSolenoidUpdated;
    AnyCallback onConsoleDataUpdated;
    IsKeyPressedFunction isKeyPressed;
    LogMessageCallback onLogMessage;
    AnyCallback onSoundCommand;
};

using GetGameFunction = int (*)(const char* name, GameCallback callback, void* userData);
using GetGamesFunction = int (*)(GameCallback callback, void* userData);
using SetConfigFunction = void (*)(const Config* config);
using RunFunction = int (*)(const char* name);
using IsRunningFunction = int (*)();
using StopFunction = void (*)();
using SetDmdModeFunction = void (*)(int mode);
using SetHandleFunction = void (*)(int handle);

}  // extern "C"

}  // namespace tc::pinmame
