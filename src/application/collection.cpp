/*
 * Replaces the table lists as a whole or changes single entries in place, and tells the registered
 * observers in both cases. A reload runs aboutToChange(), the load, the matching pass and then
 * changed(); the first step makes observers let go of their entries before the nodes are freed.
 * Single changes gather the touched nodes and end in tellEntriesChanged(). CRCs that a pass left
 * open are handed out by takePendingChecksums(), come back one by one through applyChecksum(), and
 * checksumsEnded() closes the round by writing the caches.
 */
#include "application/collection.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "application/appstate.h"
#include "application/userchoicesstore.h"
#include "core/favourites.h"
#include "editing/edit.h"
#include "matching/checksumrefiner.h"
#include "matching/matches.h"
#include "matching/walkahead.h"

namespace tc {

CollectionObserver::CollectionObserver(Collection& collection) : collection_(collection) {
    collection_.addObserver(this);
}

CollectionObserver::~CollectionObserver() { collection_.removeObserver(this); }

// The collection is itself a member of AppState, so state is only partly built here: programDir
// can be read because it is declared ahead of collection there.
Collection::Collection(AppState& state)
    : state_(state), userChoices_(std::make_unique<UserChoicesStore>(*this, state.programDir)) {}

// Defined here because the header only forward-declares ChecksumRefiner and UserChoicesStore,
// whose unique_ptr members need complete types to be destroyed.
Collection::~Collection() = default;

void Collection::addObserver(CollectionObserver* observer) { observers_.push_back(observer); }

void Collection::removeObserver(CollectionObserver* observer) { std::erase(observers_, observer); }

void Collection::tellEntriesChanged(const std::vector<TableNode*>& entries, EntryFields fields) {
    std::exception_ptr failure;
    // An observer may go away while it is told (a window closing): tell a copy.
    const std::vector<CollectionObserver*> observers = observers_;
    for (CollectionObserver* observer : observers) {
        // The copy may still hold a pointer to an observer destroyed by an earlier call. It is
        // only compared with the live list, not followed, until it is found there.
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) continue;
        try {
            observer->entriesChanged(entries, fields);
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

// The rating has to fit the record's byte, 0 to 255. The given entry is set on its own and put
// first, since it may be a database entry that the walk over the found list does not meet.
void Collection::setRating(TableNode& entry, int rating) {
    const auto value = static_cast<std::uint8_t>(rating);
    std::vector<TableNode*> changed{&entry};
    entry.info.rating = value;
    const TableRecord& rated = entry.info;
    for (TableNode* node = found(rated.family).first(); node; node = node->next) {
        if (node == &entry || node->info.name != rated.name || node->info.tabletype != rated.tabletype)
            continue;
        node->info.rating = value;
        changed.push_back(node);
    }
    tellEntriesChanged(changed, EntryRating);
}

bool Collection::toggleFavourite(TableNode& entry) {
    // The new mark comes from the given entry alone and is then copied to its namesakes, not
    // flipped in each: with this entry at 0 and a namesake at 1, both end at 1.
    const std::uint8_t mark = entry.info.favourite != 0 ? 0 : 1;
    entry.info.favourite = mark;
    std::vector<TableNode*> changed{&entry};
    const std::string& name = entry.info.name;
    for (TableList* list : {&vpTables, &fpTables}) {
        for (TableNode* node = list->first(); node; node = node->next) {
            if (node == &entry || node->info.name != name) continue;
            node->info.favourite = mark;
            changed.push_back(node);
        }
    }
    tellEntriesChanged(changed, EntryFavourite);
    return mark != 0;
}

// When the save throws, or the edit has no entry behind it, no observer is told.
std::string Collection::saveEdited(const EditState& edit, const EditFields& fields) {
    std::string key = saveEditedEntry(*this, state_.collectionSettings(), edit, fields);
    if (edit.editedEntry) tellEntriesChanged({edit.editedEntry}, EntryDescription);
    return key;
}

namespace {

// The background CRCs keep what they found on disk every so many results or seconds.
constexpr std::size_t kChecksumsPerCacheWrite = 32;
constexpr std::chrono::seconds kCacheWriteInterval{5};

}  // namespace

void Collection::aboutToChange() {
    // An observer may go away while it is told (a window closing): tell a copy.
    const std::vector<CollectionObserver*> observers = observers_;
    for (CollectionObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->collectionAboutToChange();
    // The observers have stopped their CRC workers: nothing refers to the entries any more.
    pendingChecksums_.clear();
    refiner_.reset();
}

std::vector<PendingChecksum> Collection::takePendingChecksums() {
    return std::exchange(pendingChecksums_, {});
}

void Collection::applyChecksum(const ChecksumOutcome& outcome) {
    // Made with the first result after aboutToChange() dropped the previous one, so it works with
    // the settings of that moment. The write interval starts here too.
    if (!refiner_) {
        refiner_ = std::make_unique<ChecksumRefiner>(*this, *this, state_.matchSettings(), extractor_);
        lastCacheWrite_ = std::chrono::steady_clock::now();
    }
    ChecksumRefiner::Refined refined = refiner_->apply(outcome);
    if (!refined.changed.empty()) tellEntriesChanged(refined.changed, EntryIdentification);
    // Results that changed no entry count as well, because the match cache has recorded them.
    ++unwrittenChecksums_;
    // Fast results are written by count and slow ones by time: at ten a second the 32nd arrives
    // after about three seconds, at one a second the five seconds pass first. The clock is looked
    // at only when a result comes in.
    if (unwrittenChecksums_ >= kChecksumsPerCacheWrite ||
        std::chrono::steady_clock::now() - lastCacheWrite_ >= kCacheWriteInterval) {
        // Quietly: a cache that cannot be written is said once, when the CRCs end.
        for (std::unique_ptr<TMatches>* cache : {&vpMatches, &fpMatches}) {
            try {
                if (*cache) (*cache)->write();
            } catch (const std::exception&) {
            }
        }
        // Reset after a failed write too, so the next attempt waits for another full count or
        // interval instead of following every result.
        unwrittenChecksums_ = 0;
        lastCacheWrite_ = std::chrono::steady_clock::now();
    }
}

std::vector<std::string> Collection::checksumsEnded() {
    unwrittenChecksums_ = 0;
    return writeMatchCaches();
}

void Collection::changed() {
    const std::vector<CollectionObserver*> observers = observers_;
    for (CollectionObserver* observer : observers)
        if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
            observer->collectionChanged();
}

MatchResult Collection::reload(ProgressSink& progress) {
    aboutToChange();
    // The table directories are read while the databases load.
    walkAhead = startWalkAhead(state_.matchSettings());
    try {
        loadDatabases(*this, state_.collectionSettings());
        return matchAgain(progress);
    } catch (...) {
        // The walk was started for this reload; dropping it keeps a later pass from meeting
        // directories read for a failed one.
        walkAhead.reset();
        throw;
    }
}

void Collection::reloadDatabases() {
    aboutToChange();
    // Taken once, so that the load and the favourites and ratings work from the same settings.
    // They are applied here because no matching pass follows.
    const CollectionSettings settings = state_.collectionSettings();
    loadDatabases(*this, settings);
    applyFavouritesAndRatings(*this, settings);
    changed();
}

MatchResult Collection::matchAgain(ProgressSink& progress) {
    MatchSettings settings = state_.matchSettings();
    settings.checksumsLater = checksumsLater;
    MatchResult result = matchTables(*this, *this, settings, progress, extractor_);
    // Copied, so the returned result still lists them, and stored before changed(), so an observer
    // can already take them when it is told.
    pendingChecksums_ = result.pendingChecksums;
    // What the pass learned is kept at once, not only when the program ends.
    result.unwrittenMatchCaches = writeMatchCaches();
    changed();
    return result;
}

std::vector<std::string> Collection::writeMatchCaches() {
    std::vector<std::string> failures;
    for (std::unique_ptr<TMatches>* cache : {&vpMatches, &fpMatches}) {
        if (!*cache) continue;
        // Each cache has its own try, so a failure with the first does not keep the second from
        // being written.
        try {
            (*cache)->write();
        } catch (const std::exception& failure) {
            failures.emplace_back(failure.what());
        }
    }
    return failures;
}

void Collection::freeLists() {
    aboutToChange();
    // The qualified name is needed: inside the class, a plain freeLists would find this member and
    // not the free function.
    tc::freeLists(*this, state_.collectionSettings());
}

std::vector<std::string> Collection::release() {
    aboutToChange();
    std::vector<std::string> failures;
    for (std::unique_ptr<TMatches>* cache : {&vpMatches, &fpMatches}) {
        // A cache not kept in a file is passed over. The writes come before the resets below,
        // which discard what is in memory, and a failed write does not stop the release.
        if (!*cache || !(*cache)->keptInFile()) continue;
        try {
            (*cache)->write();
        } catch (const std::exception& failure) {
            failures.emplace_back(failure.what());
        }
    }
    vpDatabase.clear();
    fpDatabase.clear();
    vpTables.clear();
    fpTables.clear();
    vpMatches.reset();
    fpMatches.reset();
    return failures;
}

// Only the memory is emptied; removing the cache file is up to the caller, as the configuration's
// loading does just before it calls this.
void Collection::forgetMatches(Family family) {
    TMatches* matches = family == Family::FuturePinball ? fpMatches.get() : vpMatches.get();
    if (matches) matches->clearMatches();
}

// Caches already open are replaced without being written, so anything worth keeping has to be
// written first.
void Collection::openMatchCaches() {
    vpMatches = std::make_unique<TMatches>(state_.programDir, Family::VisualPinball);
    fpMatches = std::make_unique<TMatches>(state_.programDir, Family::FuturePinball);
}

}  // namespace tc
