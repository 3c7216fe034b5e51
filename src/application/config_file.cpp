#include "application/config_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string_view>
#include <vector>

#include "application/appstate.h"
#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/fileops.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "core/version.h"
#include "platform/prompts.h"
#include "platform/secretstore.h"

namespace tc {

namespace {

// The first line of the current format; any number of kFirstCurrentVersion or more read
// in the first line selects the current format.
constexpr long long kFirstCurrentVersion = 270;
// Older files below this version counted display types without the simple grid.
constexpr long long kFirstGridVersion = 200;
constexpr int kOlderDefaultFontSize = 8;

constexpr const char* kEndOfDirectories = "###";
constexpr const char* kAccountTypeNone = "None";
constexpr const char* kAccountTypeLogin = "Simple Login";

constexpr std::string_view kKeys[] = {
    "VPPath",
    "FPPath",
    "TableDirs",
    "DisplayType",
    "KillPPAfterPlay",
    "SearchDirsRecursively",
    "AdditionalFlyersDir",
    "AdditionalRulesDir",
    "ShowFilePath",
    "SuppressAutoExtraction",
    "VPDatFileSize",
    "FPDatFileSize",
    "FontSize",
    "FontColor",
    "FontName",
    "FontIsBold",
    "FontIsItalic",
    "FontIsUnderline",
    "FontIsStrikeOut",
    "EmailSupport",
    "EmailAddress",
    "SMTPServer",
    "SMTPPort",
    "EmailAccountType",
    "EmailAccount",
    "EmailPassword",
    "EmailAllowPlainLogin",
    "RatingAddress",
    "VPSDatabaseURL",
    "PinMAMELibrary",
    "PinMAMEPath",
};

bool isKnownKey(std::string_view key) {
    return std::find(std::begin(kKeys), std::end(kKeys), key) != std::end(kKeys);
}

// Splits "key: value" at the first colon; the value starts two characters after it (so
// "VPPath:C:\vp.exe" gives ":\vp.exe", as files written by hand rely on).
bool splitKeyLine(const std::string& line, std::string& key, std::string& value) {
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    key = line.substr(0, colon);
    value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string();
    return true;
}

bool isKeyLine(const std::string& line) {
    std::size_t colon = line.find(':');
    return colon != std::string::npos && isKnownKey(std::string_view(line).substr(0, colon));
}

// A line that is a clean decimal number (blanks around it allowed).
bool isNumberLine(std::string_view line, long long& number) {
    std::size_t begin = line.find_first_not_of(" \t");
    std::size_t end = line.find_last_not_of(" \t");
    if (begin == std::string_view::npos) return false;
    std::string_view text = line.substr(begin, end - begin + 1);
    std::size_t digits = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (digits == text.size()) return false;
    for (std::size_t i = digits; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    number = leadingNumber(text);
    return true;
}

int toInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// Values are single lines: a line feed inside one would cut the file's structure.
std::string oneLine(const std::string& value) {
    std::string result = value;
    std::erase(result, '\n');
    return result;
}

struct FileReading {
    // The database sizes the file remembers; none when the file holds no clean number.
    std::optional<long long> rememberedVpSize;
    std::optional<long long> rememberedFpSize;
    bool passwordUnreadable = false;
    // Something in the file was not understood and would be lost by writing it again.
    bool damaged = false;
};

// Keys whose values are numbers, flags ("0" or "1") or one of the account types.
bool isNumberKey(std::string_view key) {
    return key == "DisplayType" || key == "VPDatFileSize" || key == "FPDatFileSize" || key == "FontSize" ||
           key == "FontColor";
}
bool isFlagKey(std::string_view key) {
    return key == "KillPPAfterPlay" || key == "SearchDirsRecursively" || key == "ShowFilePath" ||
           key == "SuppressAutoExtraction" || key == "FontIsBold" || key == "FontIsItalic" ||
           key == "FontIsUnderline" || key == "FontIsStrikeOut" || key == "EmailSupport" ||
           key == "EmailAllowPlainLogin";
}

// Whether a value is one the writer could have written for the key.
bool isCleanValue(std::string_view key, const std::string& value) {
    long long number = 0;
    if (isNumberKey(key)) return isNumberLine(value, number);
    if (isFlagKey(key)) return value == "0" || value == "1";
    if (key == "EmailAccountType") return value == kAccountTypeNone || value == kAccountTypeLogin;
    return true;
}

// A remembered size: the number when the value is a clean one, none otherwise.
std::optional<long long> rememberedSize(const std::string& value) {
    long long number = 0;
    if (!isNumberLine(value, number)) return std::nullopt;
    return number;
}

void takeStoredPassword(AppState& state, const std::string& stored, FileReading& reading) {
    bool ok = true;
    state.config.password = unprotectSecret(stored, ok);
    state.storedPassword = StoredPassword{stored, state.config.password};
    reading.passwordUnreadable = !ok;
}

void applyKey(AppState& state, const std::string& key, const std::string& value, FileReading& reading) {
    Configuration& config = state.config;
    FontSpec& font = state.mainFont;
    if (key == "VPPath")
        config.vpPath = value;
    else if (key == "FPPath")
        config.fpPath = value;
    else if (key == "DisplayType")
        state.displayType = toInt(leadingNumber(value));
    else if (key == "KillPPAfterPlay")
        config.killAfterPlay = value == "1";
    else if (key == "SearchDirsRecursively")
        config.noRecursion = value == "1";
    else if (key == "AdditionalFlyersDir")
        config.flyersDir = value;
    else if (key == "AdditionalRulesDir")
        config.rulesDir = value;
    else if (key == "ShowFilePath")
        config.showFilePath = value == "1";
    else if (key == "SuppressAutoExtraction")
        config.suppressExtraction = value == "1";
    else if (key == "VPDatFileSize")
        reading.rememberedVpSize = rememberedSize(value);
    else if (key == "FPDatFileSize")
        reading.rememberedFpSize = rememberedSize(value);
    else if (key == "FontSize")
        font.size = toInt(leadingNumber(value));
    else if (key == "FontColor")
        font.color = leadingNumber(value);
    else if (key == "FontName")
        font.name = value;
    else if (key == "FontIsBold")
        font.bold = value == "1";
    else if (key == "FontIsItalic")
        font.italic = value == "1";
    else if (key == "FontIsUnderline")
        font.underline = value == "1";
    else if (key == "FontIsStrikeOut")
        font.strikeOut = value == "1";
    else if (key == "EmailSupport")
        config.emailSupport = value != "0";
    else if (key == "EmailAddress")
        config.emailAddress = value;
    else if (key == "SMTPServer")
        config.smtpServer = value;
    else if (key == "SMTPPort")
        config.smtpPort = value;
    else if (key == "EmailAccountType")
        config.accountType = value == kAccountTypeNone ? 0 : 1;
    else if (key == "EmailAccount")
        config.account = value;
    else if (key == "EmailAllowPlainLogin")
        config.allowPlainLogin = value == "1";
    else if (key == "RatingAddress")
        config.ratingAddress = value;
    else if (key == "VPSDatabaseURL")
        config.vpsDatabaseUrl = value;
    else if (key == "EmailPassword")
        takeStoredPassword(state, value, reading);
    else if (key == "PinMAMELibrary")
        config.pinmameLibrary = value;
    else if (key == "PinMAMEPath")
        config.pinmamePath = value;
}

// The current format: key lines in any order; "TableDirs:" is followed by the directories
// up to "###". A file that lost its "###" still keeps its settings: a key line ends the
// directory list, and a last directory at the end of the file is kept.
void readCurrentFormat(const std::vector<std::string>& lines, AppState& state, FileReading& reading) {
    long long version = 0;
    if (!isNumberLine(lines[0], version) || version < kFirstCurrentVersion) reading.damaged = true;
    std::string key;
    std::string value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 && !reading.damaged) continue;
        if (!splitKeyLine(lines[i], key, value) || !isKnownKey(key)) {
            if (!lines[i].empty()) reading.damaged = true;
            continue;
        }
        if (key == "TableDirs") {
            state.config.tableDirs.clear();
            bool ended = false;
            while (i + 1 < lines.size()) {
                const std::string& line = lines[i + 1];
                if (line == kEndOfDirectories) {
                    ++i;
                    ended = true;
                    break;
                }
                if (isKeyLine(line)) break;
                if (!line.empty()) state.config.tableDirs.push_back(line);
                ++i;
            }
            if (!ended) reading.damaged = true;
            continue;
        }
        if (!isCleanValue(key, value)) reading.damaged = true;
        applyKey(state, key, value, reading);
    }
}

// The older format: fixed line positions, read as far as the file goes. A file without
// the "###" that ends its directories is read all the same, but is no file that format
// wrote (a file of one long line, text in another encoding): it counts as damaged.
void readOlderFormat(const std::vector<std::string>& lines, AppState& state, FileReading& reading) {
    if (std::find(lines.begin(), lines.end(), kEndOfDirectories) == lines.end()) reading.damaged = true;
    Configuration& config = state.config;
    std::size_t i = 0;
    auto next = [&](std::string& line) {
        if (i >= lines.size()) return false;
        line = lines[i++];
        return true;
    };
    std::string line;
    long long version = 0;
    bool numbered = isNumberLine(lines[0], version);
    if (numbered) ++i;
    if (next(line)) config.vpPath = line;

    config.tableDirs.clear();
    while (next(line)) {
        if (line == kEndOfDirectories) break;
        if (!line.empty()) config.tableDirs.push_back(line);
    }
    if (!numbered) return;

    if (next(line)) {
        int type = toInt(leadingNumber(line));
        if (version < kFirstGridVersion && type > 0) ++type;
        state.displayType = type;
    }
    if (next(line)) config.killAfterPlay = line == "1";
    if (next(line)) config.noRecursion = line == "1";
    if (next(line)) config.flyersDir = line;
    if (next(line)) config.rulesDir = line;
    if (next(line)) config.showFilePath = line == "1";
    if (next(line)) reading.rememberedVpSize = rememberedSize(line);
    if (next(line)) config.emailSupport = line != "0";
    if (next(line)) config.emailAddress = line;
    if (next(line)) config.smtpServer = line;
    if (next(line)) config.smtpPort = line;
    if (next(line)) config.accountType = line == kAccountTypeNone ? 0 : 1;
    if (next(line)) config.account = line;
    if (next(line)) takeStoredPassword(state, line, reading);  // kept in the clear by those versions
    next(line);                                                // a line no longer used
    if (next(line)) config.suppressExtraction = line == "1";
    if (next(line)) reading.rememberedFpSize = rememberedSize(line);
    state.mainFont.size = next(line) ? toInt(leadingNumber(line)) : kOlderDefaultFontSize;
}

bool isCurrentFormat(const std::vector<std::string>& lines) {
    long long version = 0;
    if (isNumberLine(lines[0], version) && version >= kFirstCurrentVersion) return true;
    // A damaged first line must not turn a current file into a list of directories.
    return std::any_of(lines.begin(), lines.end(), isKeyLine);
}

// The longest line a configuration holds: a path (at most PATH_MAX) after its key, or the
// stored password. A longer one is no line of a configuration.
constexpr std::size_t kMaxConfigLine = 16384;

// Why content cannot be a configuration of either format at all; empty when it can be one.
// A configuration is 8-bit text in lines. UTF-16 is none; nor is a file without the shape
// of either format (no key line, no "###") that holds NUL or other control bytes (binary
// data) or a line beyond kMaxConfigLine. A file of that shape with such lines is damaged,
// not lost: its other lines are read.
std::string whyNoConfiguration(std::string_view content, const std::vector<std::string>& lines) {
    if (content.starts_with("\xFF\xFE") || content.starts_with("\xFE\xFF")) return "UTF-16 text";
    const bool shaped =
        !lines.empty() &&
        (isCurrentFormat(lines) || std::find(lines.begin(), lines.end(), kEndOfDirectories) != lines.end());
    if (shaped) return {};
    std::size_t lineLength = 0;
    bool controlBytes = false;
    for (unsigned char c : content) {
        if (c == '\r' || c == '\n') {
            lineLength = 0;
            continue;
        }
        if ((c < 0x20 && c != '\t') || c == 0x7F) controlBytes = true;
        if (++lineLength > kMaxConfigLine)
            return "a line of more than " + std::to_string(kMaxConfigLine) + " bytes";
    }
    return controlBytes ? "binary data" : "";
}

// Lines no configuration holds (beyond kMaxConfigLine) are read as empty ones: the file is
// damaged, its other lines keep their places.
void emptyOverlongLines(std::vector<std::string>& lines, FileReading& reading) {
    for (std::string& line : lines)
        if (line.size() > kMaxConfigLine) {
            line.clear();
            reading.damaged = true;
        }
}

// A match cache remembers identifications against one database; when that database
// changed size since the configuration was written, the cache is dropped.
void invalidateCache(AppState& state, const char* cacheName, std::optional<long long> remembered,
                     long long current, Family family) {
    std::string path = state.path(cacheName);
    std::error_code error;
    // A size the file does not hold cleanly says nothing about the database: the cache stays.
    if (!remembered || *remembered == current || !std::filesystem::exists(path, error)) return;
    std::filesystem::remove(path, error);
    state.collection.forgetMatches(family);
}

std::string flag(bool value) { return value ? "1" : "0"; }

// Keeps the file as it is under the name "TablecrateN.ini.bak": the old file itself becomes
// the copy, so no second copy of its bytes is made (it may hold a password an earlier
// version stored in the clear; the caller makes it readable by the user alone once the
// file has been replaced).
std::string keepAsBackup(const std::string& path) {
    const std::string backup = path + ".bak";
    const std::string link = backup + "." + std::to_string(::getpid());
    ::unlink(link.c_str());
    if (::link(path.c_str(), link.c_str()) != 0 || ::rename(link.c_str(), backup.c_str()) != 0) {
        ::unlink(link.c_str());
        copyFile(path, backup);
    }
    return backup;
}

// Paths inside the program directory are kept in the file as "./" + the rest, so that a
// copied program directory (the portable folder, the demo) uses its own files.
constexpr std::string_view kInProgramDir = "./";

std::string storedPath(const AppState& state, const std::string& path) {
    const std::string& programDir = state.programDir;
    if (programDir.empty() || path.size() < programDir.size() ||
        path.compare(0, programDir.size(), programDir) != 0)
        return path;
    return std::string(kInProgramDir) + path.substr(programDir.size());
}

std::string resolvedPath(const AppState& state, const std::string& path) {
    if (state.programDir.empty() || path.compare(0, kInProgramDir.size(), kInProgramDir) != 0) return path;
    return state.programDir + path.substr(kInProgramDir.size());
}

void resolvePaths(AppState& state) {
    Configuration& config = state.config;
    for (std::string* path : {&config.vpPath, &config.fpPath, &config.flyersDir, &config.rulesDir})
        *path = resolvedPath(state, *path);
    for (std::string& directory : config.tableDirs) directory = resolvedPath(state, directory);
}

}  // namespace

bool loadConfig(AppState& state, bool* problems) {
    const std::string path = state.configFile();
    // Anything of that name counts: a directory there is an error (named when it cannot be
    // read), not a first run that would then fail to write the file.
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return false;
    std::string content;
    if (!readFileBytes(path, content, kMaxNameListFileBytes)) throw fileOpenError(path);
    // Line ends of any system: an editor that saved lone CRs keeps the lines apart.
    if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
    std::vector<std::string> lines = splitLinesAnyEnd(content);
    const std::string noConfiguration = whyNoConfiguration(content, lines);

    FileReading reading;
    state.storedPassword = StoredPassword{};
    if (!noConfiguration.empty()) {
        // Nothing is taken from it: the settings stay as they are, the file is kept whole.
        reading.damaged = true;
    } else if (!lines.empty()) {
        emptyOverlongLines(lines, reading);
        if (isCurrentFormat(lines))
            readCurrentFormat(lines, state, reading);
        else
            readOlderFormat(lines, state, reading);
        resolvePaths(state);
    }
    // What was not understood is kept, and the user told, before anything (a match cache,
    // the file) changes.
    std::string backup;
    if (reading.damaged) {
        backup = keepAsBackup(path);
        if (problems) *problems = true;
        const std::string told = noConfiguration.empty()
                                     ? formatText(tr(msg::RSconfigKeptAsBackup), {path, backup})
                                     : formatText(tr(msg::RSconfigSetAside), {path, noConfiguration, backup});
        prompts().message(PromptKind::Warning, "", displayText(told), PromptButtons::Ok);
    }
    if (reading.passwordUnreadable)
        prompts().message(PromptKind::Warning, "", tr(msg::RSpasswordUnreadable), PromptButtons::Ok);

    invalidateCache(state, "Tablecrate.matches", reading.rememberedVpSize, state.vpDatFileSize,
                    Family::VisualPinball);
    invalidateCache(state, "Tablecrate.FPmatches", reading.rememberedFpSize, state.fpDatFileSize,
                    Family::FuturePinball);

    std::string text;
    try {
        text = configFileText(state);
    } catch (const FileError& failure) {
        // Only a password stored in the clear by an earlier version needs protecting
        // here; without a usable key the file stays as it is and the settings are used.
        prompts().message(PromptKind::Warning, "",
                          displayText(formatText(tr(msg::RSpasswordNotProtected), {failure.what()})),
                          PromptButtons::Ok);
        return true;
    }
    if (text == content) return true;
    try {
        writeFileAtomic(path, text);
    } catch (const FileError& failure) {
        // The settings are read and used; only their rewrite is missing (a full disk).
        if (problems) *problems = true;
        prompts().message(PromptKind::Warning, "", displayText(failure.what()), PromptButtons::Ok);
        return true;
    }
    if (!backup.empty()) ::chmod(backup.c_str(), 0600);
    return true;
}

std::string configFileText(const AppState& state) {
    const Configuration& config = state.config;
    const FontSpec& font = state.mainFont;
    std::vector<std::string> lines;
    lines.reserve(32 + config.tableDirs.size());
    lines.push_back(kFileFormatVersion);
    lines.push_back("VPPath: " + oneLine(storedPath(state, config.vpPath)));
    lines.push_back("FPPath: " + oneLine(storedPath(state, config.fpPath)));
    lines.push_back("TableDirs:");
    for (const std::string& directory : config.tableDirs) {
        std::string line = oneLine(storedPath(state, directory));
        if (!line.empty() && line != kEndOfDirectories) lines.push_back(line);
    }
    lines.push_back(kEndOfDirectories);
    lines.push_back("DisplayType: " + std::to_string(state.displayType));
    lines.push_back("KillPPAfterPlay: " + flag(config.killAfterPlay));
    lines.push_back("SearchDirsRecursively: " + flag(config.noRecursion));
    lines.push_back("AdditionalFlyersDir: " + oneLine(storedPath(state, config.flyersDir)));
    lines.push_back("AdditionalRulesDir: " + oneLine(storedPath(state, config.rulesDir)));
    lines.push_back("ShowFilePath: " + flag(config.showFilePath));
    lines.push_back("SuppressAutoExtraction: " + flag(config.suppressExtraction));
    lines.push_back("VPDatFileSize: " + std::to_string(state.vpDatFileSize));
    lines.push_back("FPDatFileSize: " + std::to_string(state.fpDatFileSize));
    lines.push_back("FontSize: " + std::to_string(font.size));
    lines.push_back("FontColor: " + std::to_string(font.color));
    lines.push_back("FontName: " + oneLine(font.name));
    lines.push_back("FontIsBold: " + flag(font.bold));
    lines.push_back("FontIsItalic: " + flag(font.italic));
    lines.push_back("FontIsUnderline: " + flag(font.underline));
    lines.push_back("FontIsStrikeOut: " + flag(font.strikeOut));
    lines.push_back("EmailSupport: " + flag(config.emailSupport));
    lines.push_back("EmailAddress: " + oneLine(config.emailAddress));
    lines.push_back("SMTPServer: " + oneLine(config.smtpServer));
    lines.push_back("SMTPPort: " + oneLine(config.smtpPort));
    lines.push_back(std::string("EmailAccountType: ") +
                    (config.accountType == 0 ? kAccountTypeNone : kAccountTypeLogin));
    lines.push_back("EmailAccount: " + oneLine(config.account));
    // The stored block is written back as it stands while the password it holds is
    // unchanged, and also while it cannot be opened here (nothing typed in its place).
    const StoredPassword& stored = state.storedPassword;
    const bool keepStored = isProtectedBlock(stored.stored) && config.password == stored.password;
    lines.push_back("EmailPassword: " + (keepStored ? stored.stored : protectSecret(config.password)));
    lines.push_back("EmailAllowPlainLogin: " + flag(config.allowPlainLogin));
    lines.push_back("RatingAddress: " + oneLine(config.ratingAddress));
    lines.push_back("VPSDatabaseURL: " + oneLine(config.vpsDatabaseUrl));
    lines.push_back("PinMAMELibrary: " + oneLine(config.pinmameLibrary));
    lines.push_back("PinMAMEPath: " + oneLine(config.pinmamePath));
    return joinLinesCrlf(lines);
}

void saveConfig(const AppState& state) { writeFileAtomic(state.configFile(), configFileText(state)); }

}  // namespace tc
