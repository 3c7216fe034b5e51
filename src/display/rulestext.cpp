/*
 * Loads a rules file and turns it into text that the view can lay out in reasonable time. Rich
 * text is first stripped to plain text; if that is within the size and line limits, the unrtf
 * program is asked for HTML, and the plain text serves whenever that fails. Other files are
 * converted to UTF-8. Plain results pass through boundedForView, which breaks long lines and cuts
 * long texts, while HTML is only accepted or refused as a whole.
 */
#include "display/rulestext.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <vector>

#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"

namespace tc {

bool isRichText(std::string_view content) {
    std::size_t start = 0;
    // A UTF-8 byte order mark or blanks may stand before the group.
    if (content.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    while (start < content.size() && std::isspace(static_cast<unsigned char>(content[start]))) ++start;
    // The start never passes the end of the content, so a short or empty file gives a short piece
    // that simply does not match.
    return content.substr(start, 5) == "{\\rtf";
}

namespace {

// A byte of the document's 8-bit code page (Windows-1252) as UTF-8.
void appendByte(std::string& out, unsigned char byte) {
    if (byte < 0x80)
        out += static_cast<char>(byte);
    else
        out += displayText(std::string(1, static_cast<char>(byte)));
}

// Words that open a group whose content is not running text, such as font tables, pictures or page
// headers. Control words are case-sensitive, hence the exact comparison.
bool isDestination(const std::string& word) {
    static const char* const destinations[] = {"fonttbl",
                                               "colortbl",
                                               "stylesheet",
                                               "info",
                                               "pict",
                                               "object",
                                               "header",
                                               "footer",
                                               "headerl",
                                               "headerr",
                                               "headerf",
                                               "footerl",
                                               "footerr",
                                               "footerf",
                                               "generator",
                                               "listtable",
                                               "listoverridetable",
                                               "rsidtbl",
                                               "themedata",
                                               "colorschememapping",
                                               "datastore",
                                               "latentstyles",
                                               "xmlnstbl",
                                               "mmathPr",
                                               "filetbl",
                                               "revtbl",
                                               "pgdsctbl",
                                               "footnote",
                                               "field",
                                               "fldinst",
                                               "bkmkstart",
                                               "bkmkend",
                                               "nonshppict",
                                               "shppict",
                                               "objdata",
                                               "userprops",
                                               "template",
                                               "docvar",
                                               "falt",
                                               "panose",
                                               "leveltext",
                                               "levelnumbers"};
    for (const char* destination : destinations)
        if (word == destination) return true;
    return false;
}

struct GroupState {
    bool skip = false;
    int unicodeSkip = 1;
};

}  // namespace

// Reads the RTF once from left to right, keeps the text and a few breaks, and ignores formatting
// words. For example, "{\rtf1 a\par b}" gives "a", a line break and "b".
std::string stripRtf(std::string_view rtf) {
    std::string out;
    std::vector<GroupState> stack{GroupState{}};
    int pendingSkip = 0;  // characters to drop after a \u escape
    std::size_t i = 0;
    auto put = [&](auto&& write) {
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        if (!stack.back().skip) write();
    };
    while (i < rtf.size()) {
        char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            // Fallback characters do not reach across a group boundary, so the count is dropped at
            // either brace.
            pendingSkip = 0;
            ++i;
        } else if (c == '}') {
            // The bottom state stays even when there are more closing than opening braces, because
            // stack.back() needs an element.
            if (stack.size() > 1) stack.pop_back();
            pendingSkip = 0;
            ++i;
        } else if (c == '\r' || c == '\n') {
            // Bare line breaks only wrap the RTF source and are not part of the text.
            ++i;
        } else if (c != '\\') {
            put([&] { appendByte(out, static_cast<unsigned char>(c)); });
            ++i;
        } else if (i + 1 >= rtf.size()) {
            // A lone backslash at the very end has nothing to escape and is dropped.
            ++i;
        } else {
            char next = rtf[i + 1];
            if (std::isalpha(static_cast<unsigned char>(next))) {
                std::size_t start = i + 1;
                std::size_t end = start;
                while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) ++end;
                std::string word(rtf.substr(start, end - start));
                bool hasParameter = false;
                long parameter = 0;
                bool negative = false;
                if (end < rtf.size() && rtf[end] == '-') {
                    negative = true;
                    ++end;
                }
                while (end < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[end]))) {
                    hasParameter = true;
                    parameter = parameter * 10 + (rtf[end] - '0');
                    // The cap keeps a long run of digits from overflowing; the remaining digits
                    // are still consumed.
                    if (parameter > 1000000) parameter = 1000000;
                    ++end;
                }
                if (negative) parameter = -parameter;
                // One blank after a control word is its delimiter and not text; a second blank
                // would be kept.
                if (end < rtf.size() && rtf[end] == ' ') ++end;
                i = end;
                if (word == "par" || word == "line" || word == "sect" || word == "page") {
                    put([&] { out += '\n'; });
                } else if (word == "tab" || word == "cell") {
                    put([&] { out += '\t'; });
                } else if (word == "row") {
                    put([&] { out += '\n'; });
                } else if (word == "uc") {
                    stack.back().unicodeSkip = hasParameter ? static_cast<int>(parameter) : 1;
                } else if (word == "u" && hasParameter) {
                    // The parameter is a signed 16-bit number, so values above 32767 are written
                    // as negative: -4064 means 61472.
                    long cp = parameter < 0 ? parameter + 65536 : parameter;
                    if (!stack.back().skip && cp > 0) appendUtf8(out, static_cast<char32_t>(cp));
                    pendingSkip = stack.back().unicodeSkip;
                } else if (isDestination(word)) {
                    // Applies from here to the end of the group, including the groups inside it.
                    stack.back().skip = true;
                }
            } else if (next == '\'') {
                unsigned value = 0;
                std::size_t end = i + 2;
                for (int n = 0;
                     n < 2 && end < rtf.size() && std::isxdigit(static_cast<unsigned char>(rtf[end])); ++n) {
                    char h = rtf[end++];
                    // Two hex digits make one byte: "e9" gives 14 * 16 + 9 = 233, which appendByte
                    // turns into "é".
                    value = value * 16 + static_cast<unsigned>(
                                             std::isdigit(static_cast<unsigned char>(h))
                                                 ? h - '0'
                                                 : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
                }
                i = end;
                put([&] { appendByte(out, static_cast<unsigned char>(value)); });
            } else if (next == '*') {
                // Marks a destination that a reader may ignore if it does not know it; here the
                // whole group is skipped whatever word follows.
                stack.back().skip = true;
                i += 2;
            } else if (next == '\\' || next == '{' || next == '}') {
                put([&] { out += next; });
                i += 2;
            } else if (next == '~') {
                // A non-breaking space in UTF-8.
                put([&] { out += "\xC2\xA0"; });
                i += 2;
            } else if (next == '_') {
                put([&] { out += '-'; });
                i += 2;
            } else if (next == '\r' || next == '\n') {
                // A backslash before a line break in the source means the same as \par.
                put([&] { out += '\n'; });
                i += 2;
            } else {
                i += 2;  // \- optional hyphen, \: index entry and other control symbols
            }
        }
    }
    return out;
}

// Blocks until unrtf is done. An empty result stands for any failure, from a missing program to a
// bad exit code, and makes loadRulesText fall back to plain text.
std::string rtfToHtmlWithUnrtf(const std::string& rtf) {
    QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    if (unrtf.isEmpty()) return std::string();
    // unrtf writes nothing beside the file with --nopict; the scratch directory is there
    // in case a version still does.
    QTemporaryDir scratch;
    // Declared after the scratch directory and so destroyed before it, while its working directory
    // still exists.
    QProcess process;
    if (scratch.isValid()) process.setWorkingDirectory(scratch.path());
    // Messages on standard error must not end up in the HTML.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // The text goes through standard input: no file name has to survive the way to unrtf.
    process.start(unrtf, {QStringLiteral("--nopict"), QStringLiteral("--html")});
    if (!process.waitForStarted(5000)) return std::string();
    process.write(rtf.data(), static_cast<qint64>(rtf.size()));
    // Signals the end of the input, for which unrtf would otherwise go on waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(15000)) {
        process.kill();
        // Gives the killed process a moment to end before the object is destroyed.
        process.waitForFinished(1000);
        return std::string();
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::string();
    QByteArray html = process.readAllStandardOutput();
    return displayText(std::string_view(html.constData(), static_cast<std::size_t>(html.size())));
}

namespace {

// Longer lines are broken, and longer texts shortened, for the view: a text view lays out
// one very long paragraph in time that grows with the square of its length.
constexpr std::size_t kLongestShownLine = 1000;        // bytes of UTF-8
// This is 524288 bytes; HTML may take four times as much because of its markup.
constexpr std::size_t kLongestShownText = 512 * 1024;  // bytes of UTF-8

// Continuation bytes have the form 10xxxxxx. In "é", C3 A9, only A9 is one, so a cut before C3 is
// fine and one before A9 would split the character.
bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Whether some line of the text is longer than the view takes in one piece.
bool hasOverlongLine(std::string_view text) {
    bool overlong = false;
    forEachLine(text, [&](std::string_view line) { overlong = overlong || line.size() > kLongestShownLine; });
    return overlong;
}

}  // namespace

// Copies the text while keeping track of the current output line. Existing line breaks stay, and
// breaks are added only in lines above the limit.
std::string boundedForView(std::string_view utf8) {
    std::string out;
    bool shortened = utf8.size() > kLongestShownText;
    // A cut inside a character moves back to its first byte, so the result remains valid UTF-8.
    std::size_t end = std::min(utf8.size(), kLongestShownText);
    while (end > 0 && end < utf8.size() && isUtf8Continuation(utf8[end])) --end;
    out.reserve(end + end / kLongestShownLine + 64);
    std::size_t lineStart = 0;  // in out
    std::size_t lastBlank = std::string::npos;
    for (std::size_t i = 0; i < end; ++i) {
        char c = utf8[i];
        if (c == '\n') {
            out += c;
            lineStart = out.size();
            lastBlank = std::string::npos;
            continue;
        }
        // Waiting for the start of a character lets a line run a few bytes past the limit rather
        // than split one.
        if (out.size() - lineStart >= kLongestShownLine && !isUtf8Continuation(c)) {
            // broken after the last blank of the line when there is one in its second half
            if (lastBlank != std::string::npos && lastBlank > lineStart + kLongestShownLine / 2) {
                // With a blank at 800, the line ends there and the 199 bytes after it begin the
                // next one. A blank at 300 would leave too short a line, so a break is inserted at
                // the limit instead.
                out[lastBlank] = '\n';
                lineStart = lastBlank + 1;
            } else {
                out += '\n';
                lineStart = out.size();
            }
            // The remembered blank now lies before the new line and must not be used for it.
            lastBlank = std::string::npos;
        }
        if (c == ' ' || c == '\t') lastBlank = out.size();
        out += c;
    }
    // The notice is added after the cut and does not count towards the limit.
    if (shortened) out += "\n\n" + tr(msg::RStextShortened);
    return out;
}

// Throws when the file cannot be read; a failed HTML conversion is no error and only leads to
// plain text.
RulesText loadRulesText(const std::string& path) {
    std::string content;
    if (!readFileBytes(path, content)) throw fileOpenError(path);
    RulesText result;
    if (isRichText(content)) {
        // Needed in either case: its size and lines decide whether HTML is tried, and it is what
        // gets shown if not.
        std::string plain = stripRtf(content);
        // HTML is shown as it comes: only when its text fits the view as it stands
        if (plain.size() <= kLongestShownText && !hasOverlongLine(plain)) {
            std::string html = rtfToHtmlWithUnrtf(content);
            if (!html.empty() && html.size() <= 4 * kLongestShownText) {
                result.html = true;
                result.text = std::move(html);
                return result;
            }
        }
        result.text = boundedForView(plain);
        return result;
    }
    // Conversion comes first because boundedForView counts and cuts by UTF-8 characters.
    result.text = boundedForView(displayText(content));
    return result;
}

}  // namespace tc
