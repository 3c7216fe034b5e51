/*
 * Cuts database table names and file names into normalised words and finds the table a file name
 * stands for by comparing them. build() turns the table list into games that can be looked up by
 * joined words and by year; find() cuts the file name the same way, collects the word runs that
 * equal a key and accepts one only if the remaining words suit that game. If no whole title
 * passes, title parts and initials are tried. The index holds pointers to the list's nodes, so
 * after a change of the list it has to be marked stale or built again before the next lookup.
 */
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

// Compared with whole, already case-folded words. The single letters i, v and x are absent, since
// "v" also begins a version number; build() gives a title that ends in one of them a second key
// instead.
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

// Words that describe a table file rather than name a game: where it was made, for which
// cabinet, what was changed. Words written together with digits ("VP9", "4K") are matched
// as written.
constexpr std::array<std::string_view, 62> kTags{
    "vr",        "vpw",    "vpx",     "vp9",      "vp8",        "vp10",    "vpu",      "fp",       "fs",
    "fss",       "dt",     "desktop", "cab",      "cabinet",    "mod",     "mods",     "modded",   "sound",
    "nude",      "night",  "remake",  "remaster", "remastered", "le",      "pro",      "premium",  "limited",
    "ce",        "se",     "ve",      "vault",    "special",    "edition", "hd",       "4k",       "uw",
    "ultrawide", "b2s",    "dof",     "pup",      "pupack",     "puppack", "altsound", "altcolor", "colordmd",
    "color",     "colour", "dmd",     "fizx",     "physics",    "fix",     "fixed",    "update",   "updated",
    "final",     "beta",   "alpha",   "rc",       "wip",        "ss",      "fx3",      "by"};

// Words that begin a version number: "v1.2", "Version 2".
constexpr std::array<std::string_view, 4> kVersionWords{"v", "ver", "version", "rev"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N>& list, std::string_view word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

bool isDigits(std::string_view word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isApostrophe(char32_t c) {
    return c == U'\'' || c == U'\u2019' || c == U'\u2018' || c == U'`' || c == U'\u00B4';
}

// Accepts 1900 to 2099 by the first two digits, whether or not the database has a game of that
// year.
bool isYearWord(const std::string& word) {
    return word.size() == 4 && (word.starts_with("19") || word.starts_with("20")) &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A tag at `at`, of one word or of several written together ("VP9" is "vp" "9").
bool isTag(const std::vector<NameWord>& words, std::size_t at, std::size_t& length) {
    // Joins up to three words as long as nothing stands between them and they agree on being in
    // brackets. "B2S" arrives as "b" "2" "s" and is a tag only at the third word. The loop goes on
    // after a hit, so the longest tag wins: "PupPack" gives length 2 for "puppack", not 1 for
    // "pup". Without a hit, length is left as it was.
    std::string joined;
    bool found = false;
    for (std::size_t end = at; end < words.size() && end < at + 3; ++end) {
        if (end > at && (words[end].separator != 0 || words[end].inBrackets != words[at].inBrackets)) break;
        joined += words[end].text;
        if (isOneOf(kTags, joined)) {
            length = end - at + 1;
            found = true;
        }
    }
    return found;
}

// A version at `at`: "v1.2", "Version 2", "1.0", "2.0.2", "1.0d"; a lone number without a
// dot is none (it is a sequel's number).
bool isVersion(const std::vector<NameWord>& words, std::size_t at, std::size_t& length) {
    // "v1.2" is the words "v" "1" "2", the last with the separator '.', and gives length 3. "1.0d"
    // is "1" "0" "d" and gives 3 as well, the letter being taken by the last step. The caller must
    // pass an `at` inside the list; length is written only on success.
    std::size_t i = at;
    bool marked = false;
    if (isOneOf(kVersionWords, words[i].text)) {
        if (i + 1 >= words.size() || !isDigits(words[i + 1].text)) return false;
        marked = true;
        ++i;
    }
    if (!isDigits(words[i].text)) return false;
    ++i;
    bool dotted = false;
    while (i < words.size() && words[i].separator == '.' && isDigits(words[i].text)) {
        dotted = true;
        ++i;
    }
    if (!marked && !dotted) return false;
    // a letter written on the last number: "1.0d", "2.1a"
    if (i < words.size() && words[i].separator == 0 && !isDigits(words[i].text) && words[i].text.size() <= 2)
        ++i;
    length = i - at;
    return true;
}

// The authors of a table, each as its words: "Flupper, JP Salas & Dozer".
void addAuthors(std::string_view authors, std::vector<std::vector<std::string>>& into) {
    // The text is cut at the separators before nameWords() sees it, so the example gives
    // {"flupper"}, {"jp", "salas"} and {"dozer"}. The last piece sets start to one past the size,
    // which ends the loop; an empty text makes one pass and adds nothing.
    std::size_t start = 0;
    while (start <= authors.size()) {
        std::size_t end = authors.find_first_of(",;/&+", start);
        if (end == std::string_view::npos) end = authors.size();
        std::vector<std::string> author;
        for (NameWord& word : nameWords(authors.substr(start, end - start)))
            author.push_back(std::move(word.text));
        // Empty pieces, a lone "and" and authors already listed are dropped, so several entries of
        // one game can add to the same list.
        if (!author.empty() && !(author.size() == 1 && author[0] == "and") &&
            std::find(into.begin(), into.end(), author) == into.end())
            into.push_back(std::move(author));
        start = end + 1;
    }
}

std::string joinedTexts(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text;
    return joined;
}

// Covers the words from begin up to but not including end. Nothing is put between them, so "AC DC"
// and "ACDC" both give "acdc".
std::string joinedWords(const std::vector<NameWord>& words, std::size_t begin, std::size_t end) {
    std::string key;
    for (std::size_t i = begin; i < end; ++i) key += words[i].text;
    return key;
}

// The name's words without a leading or trailing "The" ("The Addams Family", "Addams
// Family, The").
std::vector<NameWord> tableNameWords(const std::string& name) {
    std::vector<NameWord> words = nameWords(name);
    // The size tests keep at least one word, so a table called just "The" does not end up with an
    // empty key.
    if (words.size() > 1 && words.front().text == "the") words.erase(words.begin());
    if (words.size() > 1 && words.back().text == "the") words.pop_back();
    return words;
}

// The file name without its extension.
std::string_view withoutExtension(std::string_view fileName) {
    std::size_t dot = fileName.rfind('.');
    // The 5 counts the dot, so an extension has at most four characters after it. In "Dr. Dude"
    // the dot is six from the end and the name stays whole.
    if (dot != std::string_view::npos && fileName.size() - dot <= 5) return fileName.substr(0, dot);
    return fileName;
}

}  // namespace

std::vector<NameWord> nameWords(std::string_view bytes) {
    std::vector<NameWord> words;
    // The decomposition splits an accented letter into its base letter and a combining mark, which
    // the loop then drops; it also turns forms such as full-width letters into the ordinary ones.
    const QString text = QString::fromUtf8(displayText(bytes)).normalized(QString::NormalizationForm_KD);
    // With whole code points a character beyond 16 bits is classified as one, not as two
    // surrogates.
    const QList<uint> codePoints = text.toUcs4();

    std::u32string word;
    int depth = 0;
    bool wordInBrackets = false;
    // Taken from pendingSeparator when a word starts, because pendingSeparator is then cleared for
    // the word that follows.
    char wordSeparator = ' ';
    char pendingSeparator = ' ';  // what stands between the last word and the next
    auto finishWord = [&] {
        if (word.empty()) return;
        // Letter case is folded only here, after the split, since the CamelCase test needs the
        // original case. Database names and file names both pass through these replacements, so
        // "Doctor" and "Dr" or "III" and "3" meet in the same key.
        std::string utf8 =
            QString::fromUcs4(word.data(), static_cast<qsizetype>(word.size())).toCaseFolded().toStdString();
        for (const auto& [roman, arabic] : kRomanNumerals)
            if (utf8 == roman) utf8 = arabic;
        for (const auto& [longForm, shortForm] : kShortForms)
            if (utf8 == longForm) utf8 = shortForm;
        words.push_back({std::move(utf8), wordInBrackets, wordSeparator});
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
                // Splits "FromMars" before the second "M" and "VP9" before the "9". A run of
                // capitals stays together: "JPSalas" is one word.
                if (camelCase || wasDigit != isDigit) finishWord();
            }
            if (word.empty()) {
                wordInBrackets = depth > 0;
                wordSeparator = pendingSeparator;
                // If the next word starts without any character in between, it gets the separator
                // 0, by which isTag() and isVersion() know words written together.
                pendingSeparator = 0;
            }
            if (c == U'\u00DF' || c == U'\u1E9E')
                word += U"ss";  // Qt folds one character to one
            else
                word += c;
            previous = c;
            continue;
        }
        finishWord();
        previous = 0;
        // Overwritten by each further character, so only the last one before a word counts: "1.2"
        // keeps the dot, "1. 2" has a space.
        pendingSeparator = c == U'.' ? '.' : ' ';
        if (c == U'&') {
            words.push_back({"and", depth > 0, ' '});
        } else if (c == U'(' || c == U'[' || c == U'{') {
            // One depth serves all three kinds of bracket. A bracket that is never closed puts the
            // rest of the name inside, and a closing one without an opening one is ignored.
            ++depth;
        } else if ((c == U')' || c == U']' || c == U'}') && depth > 0) {
            --depth;
        }
    }
    // A name that ends in a letter or digit has no separator after it to finish its last word.
    finishWord();
    return words;
}

// Replaces everything but the word cache. Nodes without a search name, with a CRC as search name
// or with a name lacking letters and digits get no game.
void NormalisedNameIndex::build(const TableList& database) {
    games_.clear();
    byKey_.clear();
    byYear_.clear();
    makers_.clear();
    longestKey_ = 0;
    std::unordered_map<std::string, bool> makersSeen;
    // Returns a reference into the cache. References to elements of an unordered_map survive later
    // insertions, so `words` below stays valid while the company's words are added. The name's
    // words are cached without "The" and the company's with it, hence the line feed that keeps
    // their keys apart.
    auto cachedWords = [&](const std::string& key, auto&& make) -> const std::vector<NameWord>& {
        auto cached = nameWordCache_.find(key);
        if (cached == nameWordCache_.end()) cached = nameWordCache_.emplace(key, make()).first;
        return cached->second;
    };
    for (TableNode* node = database.first(); node; node = node->next) {
        const TableRecord& entry = node->info;
        // A CRC entry describes one exact file, not every file of its table.
        if (entry.searchname.empty() || entry.searchname[0] == '$') continue;
        const std::vector<NameWord>& words =
            cachedWords(entry.name, [&] { return tableNameWords(entry.name); });
        std::string key = joinedWords(words, 0, words.size());
        if (key.empty()) continue;
        // A year that is not four digits beginning with 19 or 20 is stored as empty and then
        // counts as unknown.
        Game game{node, {}, {}, {}, {}, isYearWord(entry.year) ? entry.year : std::string(), {}};
        for (const NameWord& word : words) game.titleWords.push_back(word.text);
        if (entry.company != "?" && entry.company != "-") {
            // no name holds a line feed
            for (const NameWord& word :
                 cachedWords("\n" + entry.company, [&] { return nameWords(entry.company); }))
                game.makerWords.push_back(word.text);
            game.makerKey = joinedTexts(game.makerWords);
            // "DE" for "Data East", "JJP" for "Jersey Jack Pinball"
            if (game.makerWords.size() > 1)
                for (const std::string& word : game.makerWords) game.makerInitials += word[0];
        }
        // Each maker is listed once by its joined words. Its initials go in as a maker of one
        // word, so that "DE" in a file name also counts as a maker when another game is being
        // checked.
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
        // The same game (the same name, maker and year) from an entry before: one more
        // table of it, whose authors count as well.
        std::vector<std::size_t>& sameName = byKey_[key];
        auto known = std::find_if(sameName.begin(), sameName.end(), [&](std::size_t index) {
            return games_[index].makerKey == game.makerKey && games_[index].year == game.year;
        });
        std::size_t index;
        if (known != sameName.end()) {
            index = *known;
        } else {
            index = games_.size();
            games_.push_back(std::move(game));
            for (const std::string& name : keys) {
                std::vector<std::size_t>& games = byKey_[name];
                if (std::find(games.begin(), games.end(), index) == games.end()) games.push_back(index);
                // Lets find() stop lengthening a run once no key can be that long.
                longestKey_ = std::max(longestKey_, name.size());
            }
            if (!games_[index].year.empty()) byYear_[games_[index].year].push_back(index);
        }
        // Goes through games_[index], as `game` may have been moved from and the entry may belong
        // to a game stored earlier.
        if (entry.authors != "?" && entry.authors != "-")
            addAuthors(entry.authors, games_[index].authorWords);
    }
    // isMakerOrYear() takes the first maker that fits. With "Bally" ahead of "Bally Midway" it
    // would report one word and leave "midway" over as an unknown one.
    std::stable_sort(makers_.begin(), makers_.end(),
                     [](const auto& a, const auto& b) { return a.size() > b.size(); });
    stale_ = false;
}

// The list is read only when the index is stale, as it is before the first build. The overload
// without a list never rebuilds and answers from the index as it stands.
TableNode* NormalisedNameIndex::find(const TableList& database, std::string_view fileName) {
    if (stale_) build(database);
    return find(fileName);
}

// Knows any maker of the database and any year word, not just those of one game. Callers test the
// game's own maker and year first, so that a hit here means another game's. length is written only
// on success.
bool NormalisedNameIndex::isMakerOrYear(const Words& words, std::size_t at, std::size_t& length) const {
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

// The full maker is tried before the short forms, so "Data East" is taken as two words and not as
// "data" with "east" left over. A game without a maker matches nothing.
bool NormalisedNameIndex::isGamesMaker(const Game& game, const Words& words, std::size_t at,
                                       std::size_t& length) {
    const std::vector<std::string>& maker = game.makerWords;
    if (maker.empty()) return false;
    if (at + maker.size() <= words.size()) {
        bool same = true;
        for (std::size_t i = 0; i < maker.size() && same; ++i) same = words[at + i].text == maker[i];
        if (same) {
            length = maker.size();
            return true;
        }
    }
    // "DE" for "Data East"; "Bally" for "Bally Midway", "Taito" for "Taito do Brasil"
    if ((!game.makerInitials.empty() && words[at].text == game.makerInitials) ||
        (maker.size() > 1 && maker[0].size() >= 3 && words[at].text == maker[0])) {
        length = 1;
        return true;
    }
    return false;
}

bool NormalisedNameIndex::isGamesAuthor(const Game& game, const std::string& word) {
    if (word.size() < 2) return false;
    for (const std::vector<std::string>& author : game.authorWords) {
        // The author's words are compared as one: "jps" fits the beginning of "jpsalas", while
        // "salas" does not. An apostrophe leaves no gap, so "JP's" arrives here as "jps".
        const std::string joined = joinedTexts(author);
        // "JPSalas"; "JP's" for "JPSalas", "JP Salas" or "JP". A word of a name alone is
        // none: "Dragon Tower" is no table of "Dragon" by Tom Tower.
        if (word == joined || (word.size() >= 3 && joined.starts_with(word)) ||
            (word.size() >= 3 && word.back() == 's' && word.compare(0, word.size() - 1, joined) == 0))
            return true;
    }
    return false;
}

bool NormalisedNameIndex::mentions(const Words& words, Span name, const std::vector<std::string>& run) {
    if (run.empty()) return false;
    for (std::size_t at = 0; at + run.size() <= words.size(); ++at) {
        // Skips places that overlap the name, so a year that is part of the title is not taken as
        // the game's year. With the name at words 2 and 3, a single word is tested at 1 and at 4
        // but not at 2 or 3.
        if (at < name.end && at + run.size() > name.begin) continue;
        bool same = true;
        for (std::size_t i = 0; i < run.size() && same; ++i) same = words[at + i].text == run[i];
        if (same) return true;
    }
    return false;
}

const NormalisedNameIndex::Game* NormalisedNameIndex::choose(const std::vector<std::size_t>& candidates,
                                                             const Words& words, Span name) const {
    // An entry of that name with neither maker nor year (one the user made from a table
    // file's own information) is no other game beside those that have them.
    std::vector<const Game*> games;
    for (std::size_t index : candidates)
        if (!games_[index].makerKey.empty() || !games_[index].year.empty()) games.push_back(&games_[index]);
    if (games.empty())
        for (std::size_t index : candidates) games.push_back(&games_[index]);
    // A single game is returned without a look at maker or year; onlyDecoration() still refuses it
    // if the file name gives others.
    if (games.size() == 1) return games.front();
    auto yearFits = [&](const Game& game) {
        return !game.year.empty() && mentions(words, name, {game.year});
    };
    auto makerFits = [&](const Game& game) {
        for (std::size_t at = 0; at < words.size(); ++at) {
            std::size_t length = 1;
            if ((at >= name.end || at < name.begin) && isGamesMaker(game, words, at, length)) return true;
        }
        return false;
    };
    // Tries maker and year together, then the year, then the maker. A looser test is used only
    // when the stricter one fits no game. If two games of one name share the year 1988 and the
    // file name gives just that year, the second test counts two and the answer is null.
    for (auto fits :
         {std::function<bool(const Game&)>([&](const Game& g) { return yearFits(g) && makerFits(g); }),
          std::function<bool(const Game&)>(yearFits), std::function<bool(const Game&)>(makerFits)}) {
        const Game* found = nullptr;
        int count = 0;
        for (const Game* game : games)
            if (fits(*game)) {
                found = game;
                ++count;
            }
        if (count == 1) return found;
        if (count > 1) return nullptr;
    }
    return nullptr;
}

// Checks the words before `end`; with none there the result is true. The game's own maker and year
// must be tested before isMakerOrYear(), which would find them too and refuse the game. Brackets
// come after that test, so another maker inside them still counts against the game.
bool NormalisedNameIndex::leadingDecoration(const Game& game, const Words& words, std::size_t end) const {
    for (std::size_t at = 0; at < end;) {
        const NameWord& word = words[at];
        std::size_t length = 1;
        if (isGamesMaker(game, words, at, length) || (!game.year.empty() && word.text == game.year)) {
            at += length;
        } else if (isMakerOrYear(words, at, length)) {
            return false;  // another game's maker or year
        } else if (word.inBrackets || word.text == "the" || isTag(words, at, length) ||
                   isGamesAuthor(game, word.text)) {
            at += length;
        } else {
            return false;
        }
    }
    return true;
}

bool NormalisedNameIndex::trailingDecoration(const Game& game, const Words& words, std::size_t begin) const {
    // After brackets that name the game's maker or year anything goes: "(Williams 1988)
    // Lola Edition", "(Stern 2013) Premium Monsters".
    bool confirmed = false;
    for (std::size_t at = begin; at < words.size();) {
        const NameWord& word = words[at];
        std::size_t length = 1;
        if (word.inBrackets) {
            // Neighbouring brackets are read as one run, as the words only record that they are
            // inside one. Unknown words in them are passed over; another game's maker or year
            // refuses the game.
            std::size_t end = at;
            while (end < words.size() && words[end].inBrackets) ++end;
            bool namesTheGame = false;
            for (std::size_t k = at; k < end;) {
                std::size_t l = 1;
                if (isGamesMaker(game, words, k, l) || (!game.year.empty() && words[k].text == game.year))
                    namesTheGame = true;
                else if (isMakerOrYear(words, k, l))
                    return false;
                k += l;
            }
            confirmed = confirmed || namesTheGame;
            at = end;
            continue;
        }
        if (at == begin && word.text == "the") {
            // Accepted only directly after the name; later on, "the" has to pass the tests below
            // like any other word.
            at += 1;  // "Addams Family, The"
        } else if (isDigits(word.text) && at + 1 < words.size() && words[at + 1].text == "edition") {
            // Stands before the year test, which would take 2001 for another game's year.
            at += 2;  // "2001 Edition"
        } else if (isGamesMaker(game, words, at, length) || (!game.year.empty() && word.text == game.year)) {
            // As in leadingDecoration(), the game's own maker and year come before the test for
            // foreign ones. That test also precedes `confirmed`, so even after "(Williams 1988)"
            // another maker outside brackets refuses the game.
            at += length;
        } else if (isMakerOrYear(words, at, length)) {
            return false;
        } else if (confirmed || isVersion(words, at, length) || isTag(words, at, length) ||
                   isGamesAuthor(game, word.text)) {
            at += length;
        } else if (word.text.size() == 2 && isDigits(word.text) && game.year.size() == 4 &&
                   game.year.compare(2, 2, word.text) == 0) {
            // The two digits must be the end of the game's year: 94 fits 1994. Other lone numbers
            // are refused below, so the "2" of "Mystery Ship 2" keeps the file from matching
            // "Mystery Ship".
            at += 1;  // "WorldCupSoccer94"
        } else {
            return false;
        }
    }
    return true;
}

bool NormalisedNameIndex::onlyDecoration(const Game& game, const Words& words, Span name) const {
    return leadingDecoration(game, words, name.begin) && trailingDecoration(game, words, name.end);
}

const NormalisedNameIndex::Game* NormalisedNameIndex::findConfirmedPart(const Words& words) const {
    // The part of the name that may be a title: after what leads (a maker, a year, words in
    // brackets, tags), up to the first maker, year or bracket.
    std::size_t begin = 0;
    std::size_t length = 1;
    // Skips any maker or year, even one that is not the game's; leadingDecoration() checks these
    // words again once a game is in view. length goes back to 1 each time because a tag or maker
    // may have set it higher.
    while (begin < words.size() && (words[begin].inBrackets || words[begin].text == "the" ||
                                    isTag(words, begin, length) || isMakerOrYear(words, begin, length))) {
        begin += length;
        length = 1;
    }
    std::size_t end = begin;
    while (end < words.size() && !words[end].inBrackets && !isMakerOrYear(words, end, length)) ++end;
    // The maker and year are looked for only behind the part, so a part that reaches the end of
    // the name cannot be confirmed.
    if (end == begin || end == words.size()) return nullptr;
    std::string part = joinedWords(words, begin, end);

    auto partOfTitle = [&](const Game& game) {
        // "Terminator 2" of "Terminator 2 Judgment Day" (a subtitle left out), "Dracula" of
        // "Bram Stoker's Dracula": whole words at the title's beginning or end, at least
        // four letters
        const std::vector<std::string>& title = game.titleWords;
        if (part.size() < 4 || title.size() < 2) return false;
        std::string beginning;
        std::string ending;
        // Stops one word short of the full title. For "Terminator 2 Judgment Day" the beginnings
        // are "terminator", "terminator2" and "terminator2judgment", the endings "day",
        // "judgmentday" and "2judgmentday".
        for (std::size_t i = 0; i + 1 < title.size(); ++i) {
            beginning += title[i];
            ending = title[title.size() - 1 - i] + ending;
            if (beginning == part || ending == part) return true;
        }
        return false;
    };
    auto initials = [&](const Game& game) {
        // "TZ", "TMNT", "T2" (numbers stay whole), "ID4" (a number after the initials)
        if (part.size() < 2 || game.titleWords.size() < 2) return false;
        std::string letters;
        // "Terminator 2 Judgment Day" gives "t2jd", which begins with "t2". For "Independence Day"
        // the letters are "id", and "id4" passes by the second test, with only digits left over.
        for (const std::string& word : game.titleWords) letters += isDigits(word) ? word : word.substr(0, 1);
        if (letters.starts_with(part)) return true;
        return part.starts_with(letters) && isDigits(std::string_view(part).substr(letters.size()));
    };
    const Game* found = nullptr;
    // Each year behind the part brings up the games of that year. A year written twice finds the
    // same game again, which the comparison with `found` allows.
    for (std::size_t at = end; at < words.size(); ++at) {
        auto games = byYear_.find(words[at].text);
        if (games == byYear_.end()) continue;
        for (std::size_t index : games->second) {
            const Game& game = games_[index];
            bool makerNamed = false;
            for (std::size_t m = end; m < words.size() && !makerNamed; ++m)
                makerNamed = isGamesMaker(game, words, m, length);
            if (!makerNamed || !(partOfTitle(game) || initials(game))) continue;
            if (!leadingDecoration(game, words, begin) || !trailingDecoration(game, words, end)) continue;
            if (found && found != &game) return nullptr;  // more than one game fits: no guess
            found = &game;
        }
    }
    return found;
}

// Returns null when the index is empty, the name has no words or no single game fits. The node
// belongs to the database's list.
TableNode* NormalisedNameIndex::find(std::string_view fileName) const {
    if (games_.empty()) return nullptr;
    const std::vector<NameWord> words = nameWords(withoutExtension(fileName));
    if (words.empty()) return nullptr;

    // Every run of whole words that is a table's name, the longest first.
    struct Candidate {
        std::size_t keyLength;
        Span span;
        const std::vector<std::size_t>* games;
    };
    std::vector<Candidate> candidates;
    for (std::size_t begin = 0; begin < words.size(); ++begin) {
        std::string key;
        for (std::size_t end = begin + 1; end <= words.size(); ++end) {
            std::size_t length = 1;
            const NameWord& word = words[end - 1];
            // A title may include bracketed words, but a run ends before a maker or year in
            // brackets, which is left for the decoration checks.
            if (word.inBrackets && isMakerOrYear(words, end - 1, length)) break;
            key += word.text;
            // The key only grows, so no longer run from this beginning can match either.
            if (key.size() > longestKey_) break;
            auto found = byKey_.find(key);
            if (found != byKey_.end()) candidates.push_back({key.size(), {begin, end}, &found->second});
        }
    }
    // Longer names come first, so "Star Wars Episode I" is tried before "Star Wars"; among equal
    // lengths the one further left stays ahead.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.keyLength > b.keyLength; });
    // A refused candidate does not end the search. "AC-DC Premium (Stern 2012)" has the run "acdc"
    // at words 0 and 1; for a game by Stern of 2012, "premium" passes as a tag and the brackets as
    // its maker and year.
    for (const Candidate& candidate : candidates) {
        const Game* game = choose(*candidate.games, words, candidate.span);
        if (game && onlyDecoration(*game, words, candidate.span)) return game->entry;
    }
    const Game* confirmed = findConfirmedPart(words);
    return confirmed ? confirmed->entry : nullptr;
}

}  // namespace tc
