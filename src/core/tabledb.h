// The table database: one table version's record, the lists that chain the records, the
// line format of the four database files and their loading and merging.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/tablefile.h"

namespace tc {

class SearchNameMap;
struct CollectionSettings;
struct TableLists;

// One table version's information. Texts are stored bytes (see text.h).
struct TableRecord {
    std::string name;
    std::string version;
    std::string searchname;  // "$" + 8 upper-case hex digits (CRC) or a search text
    std::string authors;
    std::string year;
    std::string company;
    std::string tabletype;
    std::string filepath;  // matched table file; empty in database entries
    std::string rulesname;
    std::string rulesfile;
    std::string filedate;
    std::array<std::string, 4> pictures;  // screenshot, flyers 1 to 3
    std::uint8_t rating = 255;            // 1..10; 255 = not rated
    std::uint8_t favourite = 0;
    std::uint8_t latest = 0;
    std::uint8_t useronly = 0;
    Family family = Family::VisualPinball;

    bool isFuturePinball() const { return family == Family::FuturePinball; }
};

// A node of a singly linked table list. Nodes come from a pool of their own (nodepool.h).
struct TableNode {
    TableNode* next = nullptr;
    TableRecord info;

    static void* operator new(std::size_t size);
    static void operator delete(void* node) noexcept;
};

// A singly linked list that owns its nodes. Nodes never move, so displays may keep
// pointers to them until the list is cleared.
class TableList {
public:
    TableList() = default;
    TableList(const TableList&) = delete;
    TableList& operator=(const TableList&) = delete;
    TableList(TableList&& other) noexcept;
    TableList& operator=(TableList&& other) noexcept;
    ~TableList();

    TableNode* first() const { return head_; }
    TableNode* last() const { return tail_; }
    bool empty() const { return head_ == nullptr; }
    std::size_t size() const { return size_; }

    void pushBack(TableNode* node);   // takes ownership
    void pushFront(TableNode* node);  // takes ownership
    // Unlinks and frees the node; nothing happens when it is not in the list.
    void remove(TableNode* node);
    void clear();

    // The first node per search name, as the database load built it while filling the
    // list: the matching pass takes it instead of building the same again. Any node added
    // or removed drops it; search names changed in place must drop it too.
    void keepSearchNames(std::unique_ptr<SearchNameMap> firstBySearchName);
    std::unique_ptr<SearchNameMap> takeSearchNames();

    struct iterator {
        TableNode* node;
        TableRecord& operator*() const { return node->info; }
        TableRecord* operator->() const { return &node->info; }
        iterator& operator++() {
            node = node->next;
            return *this;
        }
        bool operator!=(const iterator& other) const { return node != other.node; }
        bool operator==(const iterator& other) const { return node == other.node; }
    };
    iterator begin() const { return {head_}; }
    iterator end() const { return {nullptr}; }

private:
    TableNode* head_ = nullptr;
    TableNode* tail_ = nullptr;
    std::size_t size_ = 0;
    std::unique_ptr<SearchNameMap> searchNames_;
};

// Receives the table types met while database lines are parsed: the display's type lists.
class TypeListSink {
public:
    virtual ~TypeListSink() = default;
    virtual void addTableType(const std::string& type) = 0;
};

// Whether a version is one to show: not empty, not "?" (not yet known), not "-" (none).
bool isKnownVersion(std::string_view version);
// A table as the user reads it: its name, then its version when that is known
// ("Twilight Zone 1.2", "Twilight Zone").
std::string tableTitle(const TableRecord& table);

// A new node from one database line; its table types go to types (may be null).
TableNode* parseDatabaseLine(std::string_view line, TypeListSink* types);

// Frees both database lists and, unless an administrator edit mode is on, both found lists.
void freeLists(TableLists& lists, const CollectionSettings& settings);

// Loads "Tablecrate.dat" and "Tablecrate.FPdat" with the user files merged in. A database
// file that does not exist is an empty database, named in lists.missingDatabases. Throws
// FileError naming a database file that exists but cannot be read (entries read until then
// stay in the lists). A user file that exists but cannot be read is left out and noted in
// lists.unreadableDataFiles.
void loadDatabases(TableLists& lists, const CollectionSettings& settings);

// The database file names in the program directory.
inline constexpr const char* kVpDatabaseFile = "Tablecrate.dat";
inline constexpr const char* kFpDatabaseFile = "Tablecrate.FPdat";
inline constexpr const char* kVpUserFile = "Tablecrate.userdat";
inline constexpr const char* kFpUserFile = "Tablecrate.FPuserdat";

}  // namespace tc
