#include "matching/normalisedname.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <functional>

#include "core/text.h"

namespace tc {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kRomanNumerals{{
    {"ii", "2"},   {"iii", "3"}, {"iv", "4"},   {"vi", "6"},    {"vii", "7"},
    {"viii", "8"}, {"ix", "9"},  {"xi", "11"},  {"xii", "12"},  {"xiii", "13"},
    {"xiv", "14"}, {"xv", "15"}, {"xvi", "16"}, {"xvii", "17"}, {"xviii", "18"},
    {"xix", "19"}, {"xx", "20"}, {"xxi", "21"}, {"xxii", "22"},
}};

// Words written two ways in table names.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kShortForms{{
    {"doctor", "dr"},
    {"mister", "mr"},
    {"captain", "capt"},
}};

// Words at the start of a file name that name no table.
constexpr std::array<std::string_view, 10> kNoNameWords{"the", "vpx", "vp9", "vp8", "vpw",
                                                        "vr",  "fs",  "fp",  "fx3", "fx2"};

bool isApostrophe(char32_t c) {
    return c == U'\'' || c == U'\u2019' || c == U'\u2018' || c == U'`' || c == U'\u00B4';
}

bool isYearWord(const std::string& word) {
    return word.size() == 4 && (word.starts_with("19") || word.starts_with("20")) &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isNoNameWord(const std::string& word) {
    return std::find(kNoNameWords.begin(), kNoNameWords.end(), word) != kNoNameWords.end();
}

std::string joinedWords(const std::vector<NameWord>& words, std::size_t begin, std::size_t end) {
    std::string key;
    for (std::size_t i = begin; i < end; ++i) key += words[i].text;
    return key;
}

// The name's words without a leading or trailing "The" ("The Addams Family", "Addams
// Family, The").
std::vector<NameWord> tableNameWords(const std::string& name) {
    std::vector<NameWord> words = nameWords(name);
    if (words.size() > 1 && words.front().text == "the") words.erase(words.begin());
    if (words.size() > 1 && words.back().text == "the") words.pop_back();
    return words;
}

// The file name without its extension.
std::string_view withoutExtension(std::string_view fileName) {
    std::size_t dot = fileName.rfind('.');
    if (dot != std::string_view::npos && fileName.size() - dot <= 5) return fileName.substr(0, dot);
    return fileName;
}

}  // namespace

std::vector<NameWord> nameWords(std::string_view bytes) {
    std::vector<NameWord> words;
    const QString text = QString::fromUtf8(displayText(bytes)).normalized(QString::NormalizationForm_KD);
    const QList<uint> codePoints = text.toUcs4();

    std::u32string word;
    int depth = 0;
    bool wordInBrackets = false;
    auto finishWord = [&] {
        if (word.empty()) return;
        std::string utf8 =
            QString::fromUcs4(word.data(), static_cast<qsizetype>(word.size())).toCaseFolded().toStdString();
        for (const auto& [roman, arabic] : kRomanNumerals)
            if (utf8 == roman) utf8 = arabic;
        for (const auto& [longForm, shortForm] : kShortForms)
            if (utf8 == longForm) utf8 = shortForm;
        words.push_back({std::move(utf8), wordInBrackets});
        word.clear();
    };
    char32_t previous = 0;
    for (uint value : codePoints) {
        auto c = static_cast<char32_t>(value);
        const QChar::Category category = QChar::category(value);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing || isApostrophe(c))
            continue;  // accents go; "JP's" reads as "JPs"
        if (QChar::isLetterOrNumber(value)) {
            bool isDigit = QChar::isDigit(value);
            if (!word.empty()) {
                bool wasDigit = QChar::isDigit(previous);
                bool camelCase = QChar::isLower(previous) && QChar::isUpper(value);
                if (camelCase || wasDigit != isDigit) finishWord();
            }
            if (word.empty()) wordInBrackets = depth > 0;
            if (c == U'\u00DF' || c == U'\u1E9E')
                word += U"ss";  // Qt folds one character to one
            else
                word += c;
            previous = c;
            continue;
        }
        finishWord();
        previous = 0;
        if (c == U'&') {
            words.push_back({"and", depth > 0});
        } else if (c == U'(' || c == U'[' || c == U'{') {
            ++depth;
        } else if ((c == U')' || c == U']' || c == U'}') && depth > 0) {
            --depth;
        }
    }
    finishWord();
    return words;
}

void NormalisedNameIndex::build(const TableList& database) {
    games_.clear();
    makers_.clear();
    longestKey_ = 0;
    std::unordered_map<std::string, bool> makersSeen;
    for (TableNode* node = database.first(); node; node = node->next) {
        const TableRecord& entry = node->info;
        // A CRC entry describes one exact file, not every file of its table.
        if (entry.searchname.empty() || entry.searchname[0] == '$') continue;
        auto cachedName = nameWordCache_.find(entry.name);
        if (cachedName == nameWordCache_.end())
            cachedName = nameWordCache_.emplace(entry.name, tableNameWords(entry.name)).first;
        const std::vector<NameWord>& words = cachedName->second;
        std::string key = joinedWords(words, 0, words.size());
        if (key.empty()) continue;
        Game game{node, {}, {}, {}, isYearWord(entry.year) ? entry.year : std::string()};
        if (entry.company != "?" && entry.company != "-") {
            auto cachedMaker = nameWordCache_.find("\n" + entry.company);  // no name holds a line feed
            if (cachedMaker == nameWordCache_.end())
                cachedMaker = nameWordCache_.emplace("\n" + entry.company, nameWords(entry.company)).first;
            for (const NameWord& word : cachedMaker->second) game.makerWords.push_back(word.text);
            for (const std::string& word : game.makerWords) game.makerKey += word;
            // "DE" for "Data East", "JJP" for "Jersey Jack Pinball"
            if (game.makerWords.size() > 1)
                for (const std::string& word : game.makerWords) game.makerInitials += word[0];
        }
        if (!game.makerKey.empty() && makersSeen.emplace(game.makerKey, true).second) {
            makers_.push_back(game.makerWords);
            if (!game.makerInitials.empty()) makers_.push_back({game.makerInitials});
        }
        // "Star Wars Episode I" is also written "Star Wars Episode 1".
        std::vector<std::string> keys{key};
        static const std::pair<const char*, const char*> lastNumerals[] = {
            {"i", "1"}, {"v", "5"}, {"x", "10"}};
        for (const auto& [roman, arabic] : lastNumerals)
            if (words.size() > 1 && words.back().text == roman)
                keys.push_back(joinedWords(words, 0, words.size() - 1) + arabic);
        for (const std::string& name : keys) {
            std::vector<Game>& games = games_[name];
            bool known = std::any_of(games.begin(), games.end(), [&](const Game& other) {
                return other.makerKey == game.makerKey && other.year == game.year;
            });
            if (!known) games.push_back(game);
            longestKey_ = std::max(longestKey_, name.size());
        }
    }
    std::stable_sort(makers_.begin(), makers_.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    stale_ = false;
}

TableNode* NormalisedNameIndex::find(const TableList& database, std::string_view fileName) {
    if (stale_) build(database);
    return find(fileName);
}

bool NormalisedNameIndex::isMakerOrYear(const std::vector<NameWord>& words, std::size_t at,
                                        std::size_t& length) const {
    if (isYearWord(words[at].text)) {
        length = 1;
        return true;
    }
    for (const std::vector<std::string>& maker : makers_) {
        if (at + maker.size() > words.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < maker.size() && same; ++i) same = words[at + i].text == maker[i];
        if (same) {
            length = maker.size();
            return true;
        }
    }
    return false;
}

std::size_t NormalisedNameIndex::nameStartLimit(const std::vector<NameWord>& words) const {
    std::size_t at = 0;
    while (at < words.size()) {
        std::size_t length = 1;
        if (words[at].inBrackets || isNoNameWord(words[at].text) || isMakerOrYear(words, at, length))
            at += length;
        else
            break;
    }
    return std::min(at, words.empty() ? 0 : words.size() - 1);
}

bool NormalisedNameIndex::mentions(const std::vector<NameWord>& words, Span name,
                                   const std::vector<std::string>& run) {
    if (run.empty()) return false;
    for (std::size_t at = 0; at + run.size() <= words.size(); ++at) {
        if (at < name.end && at + run.size() > name.begin) continue;
        bool same = true;
        for (std::size_t i = 0; i < run.size() && same; ++i) same = words[at + i].text == run[i];
        if (same) return true;
    }
    return false;
}

TableNode* NormalisedNameIndex::choose(const std::vector<Game>& allGames, const std::vector<NameWord>& words,
                                       Span name) const {
    // An entry of that name with neither maker nor year (one the user made from a table
    // file's own information) is no other game beside those that have them.
    std::vector<Game> games;
    for (const Game& game : allGames)
        if (!game.makerKey.empty() || !game.year.empty()) games.push_back(game);
    if (games.empty()) games = allGames;
    auto yearFits = [&](const Game& game) {
        return !game.year.empty() && mentions(words, name, {game.year});
    };
    auto makerFits = [&](const Game& game) {
        if (mentions(words, name, game.makerWords)) return true;
        if (!game.makerInitials.empty() && mentions(words, name, {game.makerInitials})) return true;
        // "Bally" for "Bally Midway"
        return game.makerWords.size() > 1 && game.makerWords[0].size() >= 3 &&
               mentions(words, name, {game.makerWords[0]});
    };
    if (games.size() == 1) {
        const Game& game = games.front();
        if (yearFits(game) || makerFits(game)) return game.entry;
        // A maker or year before the name or in brackets that is not the game's: a table
        // the database lacks.
        for (std::size_t at = 0; at < words.size(); ++at) {
            std::size_t length = 1;
            bool saysMakerOrYear = at < name.begin || (at >= name.end && words[at].inBrackets);
            if (saysMakerOrYear && isMakerOrYear(words, at, length)) return nullptr;
        }
        return game.entry;
    }
    for (auto fits :
         {std::function<bool(const Game&)>([&](const Game& g) { return yearFits(g) && makerFits(g); }),
          std::function<bool(const Game&)>(yearFits), std::function<bool(const Game&)>(makerFits)}) {
        const Game* found = nullptr;
        int count = 0;
        for (const Game& game : games)
            if (fits(game)) {
                found = &game;
                ++count;
            }
        if (count == 1) return found->entry;
        if (count > 1) return nullptr;
    }
    return nullptr;
}

TableNode* NormalisedNameIndex::find(std::string_view fileName) const {
    if (games_.empty()) return nullptr;
    const std::vector<NameWord> words = nameWords(withoutExtension(fileName));
    if (words.empty()) return nullptr;
    const std::size_t lastStart = nameStartLimit(words);

    const std::vector<Game>* best = nullptr;
    std::size_t bestLength = 0;
    Span bestSpan{0, 0};
    for (std::size_t begin = 0; begin <= lastStart; ++begin) {
        std::string key;
        for (std::size_t end = begin + 1; end <= words.size(); ++end) {
            std::size_t length = 1;
            const NameWord& word = words[end - 1];
            if (word.inBrackets && isMakerOrYear(words, end - 1, length)) break;
            key += word.text;
            if (key.size() > longestKey_) break;
            if (key.size() <= bestLength) continue;
            auto found = games_.find(key);
            if (found == games_.end()) continue;
            best = &found->second;
            bestLength = key.size();
            bestSpan = {begin, end};
        }
    }
    return best ? choose(*best, words, bestSpan) : nullptr;
}

}  // namespace tc
