/*
 * Turns the JSON text of the game list into VpsGame and VpsTableFile records. parseVpsDatabase
 * walks the list once and reads the fields through small helpers that give an empty text, 0 or
 * false for a value of the wrong type. Text fields pass through cleanText, so later code can join
 * them with backslashes and line ends. A damaged or repeated item is counted and left out, while
 * text that is no JSON, or no list at the top, ends the parse with an exception.
 */
#include "vpsdb/vpsdatabase.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>
#include <cmath>
#include <unordered_set>

namespace tc {

namespace {

// Longer texts are no names or versions but damage; they are cut at a character boundary.
constexpr std::size_t kMaxTextBytes = 1000;
constexpr std::size_t kMaxUrlBytes = 2000;

// Replaces the characters that would break a database line, then cuts, then trims. Trimming comes
// last, so a space left at the end by the cut goes too; a text of nothing but spaces becomes
// empty.
std::string cleanText(const QString& value, std::size_t maxBytes) {
    std::string text = value.toStdString();
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            c = '/';  // the database line's field separator
        else if (byte < 0x20 || byte == 0x7F)
            c = ' ';
    }
    if (text.size() > maxBytes) {
        // text[cut] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut
        // moves back to the start of that character: with a limit of 1000 and a two-byte letter at
        // 999 and 1000, the cut falls at 999 and the whole letter goes.
        std::size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// Accepts a number where a text is expected: 3 gives "3" and 1.5 gives "1.5". Other types give an
// empty text.
std::string textOf(const QJsonObject& object, const char* key, std::size_t maxBytes = kMaxTextBytes) {
    QJsonValue value = object.value(QLatin1String(key));
    if (value.isString()) return cleanText(value.toString(), maxBytes);
    if (value.isDouble()) {
        double number = value.toDouble();
        // Below 1e15 a double holds whole numbers exactly and the cast to long long cannot
        // overflow.
        if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
            return std::to_string(static_cast<long long>(number));
        if (std::isfinite(number)) return QString::number(number, 'g', 12).toStdString();  // a version 1.5
    }
    return {};
}

// Takes a single text as a list of one. List items that are no texts, or are empty after cleaning,
// are dropped, so callers can join the result without gaps.
std::vector<std::string> textsOf(const QJsonObject& object, const char* key) {
    std::vector<std::string> texts;
    QJsonValue value = object.value(QLatin1String(key));
    if (value.isString()) {
        std::string text = cleanText(value.toString(), kMaxTextBytes);
        if (!text.empty()) texts.push_back(std::move(text));
    } else if (value.isArray()) {
        for (const QJsonValue item : value.toArray())
            if (item.isString()) {
                std::string text = cleanText(item.toString(), kMaxTextBytes);
                if (!text.empty()) texts.push_back(std::move(text));
            }
    }
    return texts;
}

std::int64_t timeOf(const QJsonObject& object, const char* key) {
    QJsonValue value = object.value(QLatin1String(key));
    double number = 0;
    if (value.isDouble())
        number = value.toDouble();
    else if (value.isString())
        number = value.toString().toDouble();
    // 0 stands for an unknown time. The upper limit keeps the cast within 64 bits; a text that is
    // no number has already become 0.
    if (!std::isfinite(number) || number <= 0 || number > 9e15) return 0;
    return static_cast<std::int64_t>(number);
}

// A year is a number from 1 to 9999, given as a number or as a text of digits.
std::string yearOf(const QJsonObject& object) {
    // textOf turns the number 1992 into "1992", so both spellings go through the same digit check;
    // 1.5 fails at the point and -5 at the sign.
    std::string text = textOf(object, "year");
    if (text.empty() || text.size() > 4) return {};
    for (char c : text)
        if (c < '0' || c > '9') return {};
    return text == "0" ? std::string() : text;
}

bool hasItems(const QJsonObject& object, const char* key) {
    QJsonValue value = object.value(QLatin1String(key));
    return value.isArray() && !value.toArray().isEmpty();
}

std::vector<std::string> urlsOf(const QJsonObject& file) {
    std::vector<std::string> urls;
    QJsonValue value = file.value(QLatin1String("urls"));
    if (!value.isArray()) return urls;
    for (const QJsonValue item : value.toArray()) {
        if (!item.isObject()) continue;
        QJsonObject link = item.toObject();
        // A "broken" that is missing or no boolean counts as not broken.
        if (link.value(QLatin1String("broken")).toBool(false)) continue;
        std::string url = textOf(link, "url", kMaxUrlBytes);
        // cleanText turns control characters into spaces, so an address with a line break inside
        // is refused here as well.
        if (!url.empty() && url.find(' ') == std::string::npos) urls.push_back(std::move(url));
    }
    return urls;
}

VpsTableFile tableFileOf(const QJsonObject& object) {
    VpsTableFile file;
    file.id = textOf(object, "id");
    file.format = textOf(object, "tableFormat");
    file.version = textOf(object, "version");
    file.authors = textsOf(object, "authors");
    file.updatedAt = timeOf(object, "updatedAt");
    // The creation time stands in for a missing update time. With neither, 0 makes the file sort
    // as the oldest of its format.
    if (file.updatedAt == 0) file.updatedAt = timeOf(object, "createdAt");
    file.urls = urlsOf(object);
    return file;
}

}  // namespace

std::pair<int, int> lineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // columns count characters, not the bytes of a UTF-8 sequence
    int column = 1;
    for (std::size_t i = lineStart; i < offset; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++column;
    return {line, column};
}

VpsDatabase parseVpsDatabase(std::string_view bytes, const std::string& sourceName) {
    QJsonParseError error{};
    // fromRawData wraps the bytes without a copy, so the view must stay valid while the parser
    // runs.
    QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError) {
        // The offset is raised to 0 before the cast, as a negative one would become a huge
        // unsigned number.
        auto [line, column] = lineAndColumn(bytes, static_cast<std::size_t>(std::max(0, error.offset)));
        throw VpsFormatError(sourceName + ", line " + std::to_string(line) + ", column " +
                             std::to_string(column) + ": " + error.errorString().toStdString());
    }
    if (!document.isArray())
        throw VpsFormatError(sourceName + ", line 1, column 1: the file holds no list of games");

    VpsDatabase database;
    std::unordered_set<std::string> gameIds;
    // One set for the whole database: a table file id repeated under another game is dropped too.
    std::unordered_set<std::string> fileIds;
    const QJsonArray games = document.array();
    database.games.reserve(static_cast<std::size_t>(games.size()));
    for (const QJsonValue item : games) {
        if (!item.isObject()) {
            ++database.skippedItems;
            continue;
        }
        const QJsonObject object = item.toObject();
        VpsGame game;
        game.id = textOf(object, "id");
        game.name = textOf(object, "name");
        // The name is tested first, so a nameless game does not claim its id and a later named
        // game with that id is still read. Among named games the first with an id wins; games
        // without an id are not compared.
        if (game.name.empty() || (!game.id.empty() && !gameIds.insert(game.id).second)) {
            ++database.skippedItems;
            continue;
        }
        game.manufacturer = textOf(object, "manufacturer");
        game.year = yearOf(object);
        game.type = textOf(object, "type");
        game.hasRomFiles = hasItems(object, "romFiles");
        game.ipdbUrl = textOf(object, "ipdbUrl", kMaxUrlBytes);
        QJsonValue files = object.value(QLatin1String("tableFiles"));
        // A game whose "tableFiles" is missing or no list is kept, with no table files.
        if (files.isArray()) {
            for (const QJsonValue fileItem : files.toArray()) {
                if (!fileItem.isObject()) {
                    ++database.skippedItems;
                    continue;
                }
                VpsTableFile file = tableFileOf(fileItem.toObject());
                if (!file.id.empty() && !fileIds.insert(file.id).second) {
                    ++database.skippedItems;
                    continue;
                }
                game.tableFiles.push_back(std::move(file));
            }
        }
        database.games.push_back(std::move(game));
    }
    return database;
}

}  // namespace tc
