/*
 * Reads the database files into linked lists of table records and merges the user files over them.
 * loadDatabases() frees the old lists, then loadFamily() handles one family after the other:
 * parseDatabaseLine() makes a node from a line, the list takes it over, and a map of first nodes
 * by search name is filled beside it. User lines look up their entry in that map and either change
 * its fields or become entries of their own. The finished map is left with the list for
 * takeSearchNames().
 */
#include "core/tabledb.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/collectionsettings.h"
#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/nodepool.h"
#include "core/searchnamemap.h"
#include "core/tablelists.h"
#include "core/text.h"

namespace tc {

namespace {

NodePool& tableNodes() {
    // Never destroyed: nodes of lists that outlive main() go back to it.
    static NodePool* const pool = new NodePool(sizeof(TableNode));
    return *pool;
}

}  // namespace

// The size asked for is ignored because the pool hands out blocks of sizeof(TableNode); a derived
// type with more members must not be allocated through this operator.
void* TableNode::operator new(std::size_t) { return tableNodes().allocate(); }

void TableNode::operator delete(void* node) noexcept { tableNodes().release(node); }

TableList::TableList(TableList&& other) noexcept
    : head_(other.head_),
      tail_(other.tail_),
      size_(other.size_),
      searchNames_(std::move(other.searchNames_)) {
    // The nodes now belong to this list; the other must forget them, or its destructor would free
    // them a second time.
    other.head_ = other.tail_ = nullptr;
    other.size_ = 0;
}

TableList& TableList::operator=(TableList&& other) noexcept {
    // Without this check a list moved to itself would free its own nodes in clear() and then go on
    // pointing to them.
    if (this != &other) {
        clear();
        head_ = other.head_;
        tail_ = other.tail_;
        size_ = other.size_;
        searchNames_ = std::move(other.searchNames_);
        other.head_ = other.tail_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

TableList::~TableList() { clear(); }

void TableList::keepSearchNames(std::unique_ptr<SearchNameMap> firstBySearchName) {
    searchNames_ = std::move(firstBySearchName);
}

std::unique_ptr<SearchNameMap> TableList::takeSearchNames() { return std::move(searchNames_); }

void TableList::pushBack(TableNode* node) {
    searchNames_.reset();
    node->next = nullptr;
    if (tail_)
        tail_->next = node;
    else
        head_ = node;
    tail_ = node;
    ++size_;
}

void TableList::pushFront(TableNode* node) {
    // A node put in front may share its search name with a later one and would then be the first,
    // so a kept map could be wrong from here on.
    searchNames_.reset();
    node->next = head_;
    head_ = node;
    if (!tail_) tail_ = node;
    ++size_;
}

void TableList::remove(TableNode* node) {
    searchNames_.reset();
    TableNode* previous = nullptr;
    // Nodes have no link backwards, so the walk carries the previous one along; the cost grows
    // with the node's position.
    for (TableNode* p = head_; p; previous = p, p = p->next) {
        if (p != node) continue;
        if (previous)
            previous->next = p->next;
        else
            head_ = p->next;
        // When the last node goes, the one before it becomes the tail, or null when it was the
        // only node.
        if (tail_ == p) tail_ = previous;
        --size_;
        delete p;
        return;
    }
}

void TableList::clear() {
    // The map reads names from the nodes, so it is dropped before they are freed.
    searchNames_.reset();
    TableNode* p = head_;
    while (p) {
        TableNode* next = p->next;
        delete p;
        p = next;
    }
    head_ = tail_ = nullptr;
    size_ = 0;
}

namespace {

std::string trimSpaces(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return std::string(text.substr(b, e - b));
}

// Reports each type of a comma-separated field. "EM, SS, ?" reports "EM", trims the rest to "SS,
// ?", reports "SS" and ends at "?", which is left out.
void addTypes(const std::string& field, TypeListSink* types) {
    if (!types || field == "?" || field == "-") return;
    std::string rest = field;
    for (;;) {
        std::size_t comma = rest.find(',');
        if (comma == std::string::npos) break;
        std::string item = rest.substr(0, comma);
        if (item != "?") types->addTableType(item);
        rest = trimSpaces(std::string_view(rest).substr(comma + 1));
    }
    if (rest != "?" && rest != "-") types->addTableType(rest);
}

}  // namespace

// Splits the line at backslashes into at most ten fields; anything after the tenth is ignored.
// Empty or missing fields keep the record's defaults, so a short line is valid. The caller owns
// the node until a list takes it.
TableNode* parseDatabaseLine(std::string_view line, TypeListSink* types) {
    auto* node = new TableNode;
    TableRecord& t = node->info;
    std::size_t start = 0;
    for (int n = 1; n <= 10 && start <= line.size(); ++n) {
        std::size_t sep = line.find('\\', start);
        std::size_t end = sep == std::string_view::npos ? line.size() : sep;
        // The field is a view into the line, or into cut below; the assignments in the switch copy
        // it into the record before either goes away.
        std::string_view field = line.substr(start, end - start);
        // Every field is a single line: one far too long for any view is cut here.
        std::string cut;
        if (field.size() > kMaxFieldCharacters) {
            cut = cappedField(field);
            field = cut;
        }
        if (!field.empty()) {
            switch (n) {
                case 1:
                    t.name = field;
                    break;
                case 2:
                    t.version = field;
                    break;
                case 3:
                    t.searchname = field;
                    break;
                case 4:
                    t.authors = field;
                    break;
                case 5:
                    t.year = field;
                    break;
                case 6:
                    t.company = field;
                    break;
                case 7:
                    t.tabletype = field;
                    addTypes(t.tabletype, types);
                    break;
                case 8: {
                    // Up to four names separated by "/", where an empty one keeps its place:
                    // "a.jpg//b.jpg" fills pictures 0 and 2 and leaves 1 and 3 empty.
                    std::size_t pstart = 0;
                    for (int k = 0; k < 4 && pstart <= field.size(); ++k) {
                        std::size_t slash = field.find('/', pstart);
                        std::size_t pend = slash == std::string_view::npos ? field.size() : slash;
                        t.pictures[k] = field.substr(pstart, pend - pstart);
                        if (slash == std::string_view::npos) break;
                        pstart = slash + 1;
                    }
                    break;
                }
                case 9:
                    t.rulesname = field;
                    break;
                case 10:
                    t.latest = field == "y" ? 1 : 0;
                    break;
            }
        }
        if (sep == std::string_view::npos) break;
        start = sep + 1;
    }
    return node;
}

void freeLists(TableLists& lists, const CollectionSettings& settings) {
    lists.vpDatabase.clear();
    lists.fpDatabase.clear();
    if (!settings.databaseOnly()) {
        lists.vpTables.clear();
        lists.fpTables.clear();
    }
}

namespace {

bool isMarker(const std::string& value) { return value == "?" || value == "-"; }

// "?" and "-" in a user line leave the database's value. An empty text is no marker and replaces
// it, so a user line that stops early empties the fields it does not reach.
void mergeField(std::string& target, const std::string& user) {
    if (!isMarker(user)) target = user;
}

void loadFamily(TableLists& lists, const CollectionSettings& settings, const char* databaseFile,
                const char* userFile, Family family) {
    TableList& list = lists.database(family);
    const std::string path = settings.path(databaseFile);
    std::string content;
    // No database is an empty one: every table is then shown by its file name.
    if (!readFileBytes(path, content)) {
        // Relies on errno as the failed read left it; nothing may be called in between that could
        // change it.
        if (errno != ENOENT) throw fileOpenError(path);
        lists.missingDatabases.push_back(databaseFile);
    }

    // First entry per search name in list order: user lines find "the first entry as it
    // stands" through it without scanning the list.
    auto names = std::make_unique<SearchNameMap>();
    SearchNameMap& firstBySearchName = *names;
    // One name per line at most, plus one for a last line without a line end, so the map need not
    // grow while it is filled.
    firstBySearchName.reserve(static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
    forEachLine(content, [&](std::string_view line) {
        TableNode* node = parseDatabaseLine(line, settings.typeLists);
        node->info.family = family;
        list.pushBack(node);
        firstBySearchName.add(node);
    });
    content.clear();  // its memory takes the user file next

    // In this mode the list holds the database file's entries alone, without the user's changes.
    if (settings.databaseOnly()) {
        list.keepSearchNames(std::move(names));
        return;
    }
    std::string& userContent = content;
    const std::string userPath = settings.path(userFile);
    if (!readFileBytes(userPath, userContent)) {
        if (errno != ENOENT)
            lists.unreadableDataFiles.push_back(
                formatText(tr(msg::RSuserDatabaseUnreadable), {fileOpenError(userPath).what()}));
        list.keepSearchNames(std::move(names));
        return;
    }
    // Each user line may bring a new name, so room is made for all of them on top of the names
    // already there.
    firstBySearchName.reserve(
        firstBySearchName.size() +
        static_cast<std::size_t>(std::count(userContent.begin(), userContent.end(), '\n')) + 1);
    forEachLine(userContent, [&](std::string_view line) {
        TableNode* user = parseDatabaseLine(line, settings.typeLists);
        user->info.family = family;
        // When several database entries share a search name, the first one alone gets the user's
        // values.
        TableNode* found = firstBySearchName.find(user->info.searchname);
        if (!found) {
            user->info.useronly = 1;
            // User entries end up before the database's, the last one read in front. The name was
            // not in the map, so the new node is the first with it, and a later user line with the
            // same name merges into it.
            list.pushFront(user);
            firstBySearchName.add(user);
            return;
        }
        TableRecord& entry = found->info;
        const TableRecord& u = user->info;
        mergeField(entry.name, u.name);
        mergeField(entry.version, u.version);
        mergeField(entry.authors, u.authors);
        mergeField(entry.year, u.year);
        mergeField(entry.company, u.company);
        mergeField(entry.tabletype, u.tabletype);
        mergeField(entry.rulesname, u.rulesname);
        for (int k = 0; k < 4; ++k) mergeField(entry.pictures[k], u.pictures[k]);
        // Has no marker for "unchanged": the user line decides, and one without a "y" in its tenth
        // field clears the flag.
        entry.latest = u.latest;
        entry.useronly = 0;
        entry.family = family;
        // This node never went into the list, so nothing else would free it.
        delete user;
    });
    // Handed over after the last push, since pushBack() and pushFront() drop the map the list
    // keeps.
    list.keepSearchNames(std::move(names));
}

}  // namespace

void loadDatabases(TableLists& lists, const CollectionSettings& settings) {
    freeLists(lists, settings);
    // Both families add to these two lists, so they are emptied once here and not in loadFamily().
    lists.unreadableDataFiles.clear();
    lists.missingDatabases.clear();
    loadFamily(lists, settings, kVpDatabaseFile, kVpUserFile, Family::VisualPinball);
    loadFamily(lists, settings, kFpDatabaseFile, kFpUserFile, Family::FuturePinball);
}

bool isKnownVersion(std::string_view version) { return !version.empty() && version != "?" && version != "-"; }

std::string tableTitle(const TableRecord& table) {
    return isKnownVersion(table.version) ? table.name + " " + table.version : table.name;
}

}  // namespace tc
