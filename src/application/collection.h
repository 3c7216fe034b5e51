// The collection: the two table databases, the two found lists and the two match caches,
// owned in one place. Whoever keeps an entry of these lists (a view, a dialog) observes the
// collection: it is told before the lists change, drops every entry it holds, and is told
// again once the lists are filled. A change of single entries (a rating, a favourite, an
// edit, a take-over, a CRC computed later) is made through the collection, which tells the
// observers which entries changed and what of them; the favourites and ratings files are
// written by a store that listens like any other observer.
#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "core/tabledb.h"
#include "core/tablefile.h"
#include "core/tablelists.h"
#include "matching/matchcaches.h"
#include "matching/matchpass.h"

namespace tc {

struct AppState;
class ChecksumRefiner;
class TableInfoExtractor;
class Collection;
struct EditState;
struct EditFields;
class ProgressSink;
class UserChoicesStore;

// What of an entry's record changed (bits of EntryFields).
enum EntryField : unsigned {
    // Name, version, authors, year, company, type, pictures and rules: an edit or a
    // take-over saved the entry.
    EntryDescription = 1u << 0,
    // The entry was identified again (a CRC computed after the pass): its record was
    // replaced by another database line's.
    EntryIdentification = 1u << 1,
    EntryRating = 1u << 2,
    EntryFavourite = 1u << 3,
};
using EntryFields = unsigned;

// Registers itself with the collection for its whole life.
class CollectionObserver {
public:
    explicit CollectionObserver(Collection& collection);
    virtual ~CollectionObserver();
    CollectionObserver(const CollectionObserver&) = delete;
    CollectionObserver& operator=(const CollectionObserver&) = delete;

    // The lists are about to change: every entry taken from them is about to be freed.
    virtual void collectionAboutToChange() = 0;
    // The lists are filled again.
    virtual void collectionChanged() {}
    // These entries' records changed in place (the nodes stay): fields says what of them.
    // The first entry is the one the change was made on (the others follow it: every found
    // version of a rated table, every entry of a favourite's name). An observer that
    // throws has the change reported to whoever made it; the others are told all the same.
    virtual void entriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) {
        (void)entries;
        (void)fields;
    }

private:
    Collection& collection_;
};

// The lists and the match caches are the model code's own records (TableLists,
// MatchCaches): the loads and the matching pass are handed them, with the settings read
// from the application state.
class Collection : public TableLists, public MatchCaches {
public:
    // state: the application state this collection belongs to (the configuration and the
    // program directory of the loads and the matching pass).
    explicit Collection(AppState& state);
    ~Collection();
    Collection(const Collection&) = delete;
    Collection& operator=(const Collection&) = delete;

    // Databases loaded again and every table file matched: the found lists as the start-up
    // builds them. Observers are told before, and after unless the load or the pass
    // throws (the lists then hold what was read until the failure, and no view shows them).
    MatchResult reload(ProgressSink& progress);
    // The databases loaded again, with favourites and ratings, without a matching pass
    // (the administrator's edit modes show the database itself).
    void reloadDatabases();
    // The matching pass over databases that someone else has just loaded (found lists
    // empty), with the match caches written (a failure in the result's
    // unwrittenMatchCaches) and the observers told after it.
    MatchResult matchAgain(ProgressSink& progress);
    // Both databases and, unless an edit mode is on, both found lists freed.
    void freeLists();
    // Every list freed and both match caches written (those read or changed) and closed:
    // the end of the program's collection. Returns the texts of the writes that failed, for
    // the caller to report.
    [[nodiscard]] std::vector<std::string> release();
    // Fresh, empty match caches of the program directory (the start).
    void openMatchCaches();
    // Empties the family's match cache in memory (when there is one).
    void forgetMatches(Family family);
    // Writes both match caches (unchanged ones are left as they are). Returns the texts of
    // the writes that failed, for the caller to report.
    [[nodiscard]] std::vector<std::string> writeMatchCaches();

    // The rating of a table: the entry and every found version of it (same family, name
    // and type) take it; the ratings file follows. Throws FileError when the file cannot be
    // written (the entries keep the new rating).
    void setRating(TableNode& entry, int rating);
    // Marks or unmarks the entry as a favourite, with every found entry of its name (in
    // both families); the family's favourites file follows. Returns the new mark. Throws
    // FileError when the file cannot be written (the entries keep the new mark).
    bool toggleFavourite(TableNode& entry);
    // The edit dialog's save (and a take-over's): the user line written and the entry
    // updated (saveEditedEntry), then the observers told. Returns the entry's key.
    std::string saveEdited(const EditState& edit, const EditFields& fields);

    // For code that changes the lists itself: tells the observers before and after.
    void aboutToChange();
    void changed();

    // The automatic extraction of the passes and of the CRCs computed later (not owned;
    // null, the start: none).
    void setExtractor(TableInfoExtractor* extractor) { extractor_ = extractor; }

    // The window's passes leave the CRCs the databases could use for later
    // (MatchSettings::checksumsLater); the command line's compute them.
    bool checksumsLater = false;
    // The files whose CRC the last pass left for later; taken once. A change of the lists
    // drops them (the next pass lists them again).
    std::vector<PendingChecksum> takePendingChecksums();
    // A CRC computed after the pass: recorded in the match cache and applied to the file's
    // entries (observers hear of the entries that changed). The caches are written every
    // few results, so that a program ended meanwhile keeps them.
    void applyChecksum(const ChecksumOutcome& outcome);
    // The background CRCs stopped (done or cancelled): the caches are written. Returns the
    // texts of the writes that failed, for the caller to report.
    [[nodiscard]] std::vector<std::string> checksumsEnded();

private:
    friend class CollectionObserver;
    void addObserver(CollectionObserver* observer);
    void removeObserver(CollectionObserver* observer);
    // Tells every observer; the first failure is thrown once all have been told.
    void tellEntriesChanged(const std::vector<TableNode*>& entries, EntryFields fields);

    AppState& state_;
    std::vector<CollectionObserver*> observers_;
    std::vector<PendingChecksum> pendingChecksums_;
    TableInfoExtractor* extractor_ = nullptr;
    std::unique_ptr<ChecksumRefiner> refiner_;
    std::size_t unwrittenChecksums_ = 0;
    std::chrono::steady_clock::time_point lastCacheWrite_;
    // Observes the collection like the windows: made once observers_ exists.
    std::unique_ptr<UserChoicesStore> userChoices_;
};

}  // namespace tc
