// Identification of a table file by the table names of the database, word by word: for a
// file that no search name identifies, such as "Attack_From_Mars_1.1.vpx",
// "AttackFromMars.vpx", "Addams Family, The.vpx" or "AC-DC Premium (Stern 2012).vpx".
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/tabledb.h"

namespace tc {

// One word of a name: letters and digits only, letter case and accents folded, roman
// numerals II to XX as arabic ones, "&" as "and"; apostrophes join ("JP's" = "JPs"),
// CamelCase and the change between letters and digits split. inBrackets: inside (), []
// or {}. separator: the last character between the word and the one before it, '.' kept,
// any other as ' ', and 0 when nothing stands between them ("v1", "1.0d": "v" "1", "1"
// "0" "d").
struct NameWord {
    std::string text;  // UTF-8
    bool inBrackets = false;
    char separator = ' ';
};

// The words of a stored text (UTF-8, else Windows-1252 bytes).
std::vector<NameWord> nameWords(std::string_view bytes);

// The database entries (those with a search text, not a CRC) by the words of their names.
// In a file name the longest table name whose letters and digits run on whole words is
// looked for; words apart ("AC DC") or joined ("ACDC") alike. The file is that game's only
// when every other word of its name is decoration: before the name a maker, a year, "The",
// words in brackets, "VPX" or the name of an author of the game's tables ("JP's
// Millionaire"); after it the game's maker and year, a version ("v1.2", "2.0.2",
// "1.0d-beta"), the usual tags ("VR", "MOD", "FSS", "Sound MOD", "Premium", "LE", ...),
// the game's authors, anything in brackets, and anything at all after brackets that name
// the game's maker or year ("Taxi (Williams 1988) Lola Edition"). More title words, a
// number the title lacks (a sequel: "Mystery Ship 2") or a maker or year that is not the
// game's leave the file unidentified. A name shared by several games is settled by the
// maker and year the file name gives; when two games remain, the file stays unidentified.
// Where the file name gives both the maker and the year of a game, the beginning or the end
// of its title ("Terminator 2" for "Terminator 2 - Judgment Day", "Dracula" for "Bram
// Stoker's Dracula") and its initials ("TZ", "T2", "TMNT", "ID4") name it too.
class NormalisedNameIndex {
public:
    void build(const TableList& database);
    // The next find() builds the index anew from the list it is given.
    void markStale() { stale_ = true; }
    TableNode* find(const TableList& database, std::string_view fileName);
    // The first entry of the one game the file name (with or without extension) names.
    TableNode* find(std::string_view fileName) const;

private:
    struct Game {
        TableNode* entry;  // the first entry of the game in list order
        std::vector<std::string> titleWords;
        std::string makerKey;
        std::vector<std::string> makerWords;
        std::string makerInitials;  // of a maker of several words
        std::string year;
        std::vector<std::vector<std::string>> authorWords;  // each author of every entry of the game
    };
    struct Span {
        std::size_t begin;
        std::size_t end;
    };
    using Words = std::vector<NameWord>;

    bool isMakerOrYear(const Words& words, std::size_t at, std::size_t& length) const;
    static bool isGamesMaker(const Game& game, const Words& words, std::size_t at, std::size_t& length);
    static bool isGamesAuthor(const Game& game, const std::string& word);
    static bool mentions(const Words& words, Span name, const std::vector<std::string>& run);
    const Game* choose(const std::vector<std::size_t>& candidates, const Words& words, Span name) const;
    // Every word outside the name is decoration for that game (see above).
    bool onlyDecoration(const Game& game, const Words& words, Span name) const;
    bool leadingDecoration(const Game& game, const Words& words, std::size_t end) const;
    bool trailingDecoration(const Game& game, const Words& words, std::size_t begin) const;
    // A part of a title or its initials, where the maker and the year confirm it.
    const Game* findConfirmedPart(const Words& words) const;

    std::vector<Game> games_;
    std::unordered_map<std::string, std::vector<std::size_t>> byKey_;   // the name's letters and digits
    std::unordered_map<std::string, std::vector<std::size_t>> byYear_;  // the games of each year
    std::vector<std::vector<std::string>> makers_;                      // the makers' words, longest first
    std::size_t longestKey_ = 0;
    bool stale_ = true;
    // The words of every name, maker and author met, kept across builds: the matching pass
    // builds anew after each change of the database, which changes few names.
    std::unordered_map<std::string, std::vector<NameWord>> nameWordCache_;
};

}  // namespace tc
