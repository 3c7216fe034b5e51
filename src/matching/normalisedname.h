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
// or {}.
struct NameWord {
    std::string text;  // UTF-8
    bool inBrackets = false;
};

// The words of a stored text (UTF-8, else Windows-1252 bytes).
std::vector<NameWord> nameWords(std::string_view bytes);

// The database entries (those with a search text, not a CRC) by the words of their names.
// A file name is read from its start: after leading words that say no name (a maker, a
// year, "The", words in brackets, "VPX"), the longest table name whose letters and digits
// run on whole words is taken; words apart ("AC DC") or joined ("ACDC") alike. A name
// shared by several games is settled by the maker and year the file name gives; when two
// games remain, or a single one contradicts the maker and year in brackets, the file
// stays unidentified.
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
        std::string makerKey;
        std::vector<std::string> makerWords;
        std::string makerInitials;  // of a maker of several words
        std::string year;
    };
    struct Span {
        std::size_t begin;
        std::size_t end;
    };

    bool isMakerOrYear(const std::vector<NameWord>& words, std::size_t at, std::size_t& length) const;
    std::size_t nameStartLimit(const std::vector<NameWord>& words) const;
    static bool mentions(const std::vector<NameWord>& words, Span name, const std::vector<std::string>& run);
    TableNode* choose(const std::vector<Game>& allGames, const std::vector<NameWord>& words, Span name) const;

    std::unordered_map<std::string, std::vector<Game>> games_;  // by the name's letters and digits
    std::vector<std::vector<std::string>> makers_;              // the makers' words, longest first
    std::size_t longestKey_ = 0;
    bool stale_ = true;
    // The words of every name and maker met, kept across builds: the matching pass builds
    // anew after each change of the database, which changes few names.
    std::unordered_map<std::string, std::vector<NameWord>> nameWordCache_;
};

}  // namespace tc
