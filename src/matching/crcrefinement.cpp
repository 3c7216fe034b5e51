/*
 * Computes CRCs on a low-priority thread and uses them, on the thread that owns the collection, to
 * settle what each table is. BackgroundCrcs gathers one result per path under a mutex, and take()
 * hands them over; CrcRefinement::apply() uses up one at a time. Results carry no file name and
 * are matched by order alone, so the paths must follow files() and an empty result must be passed
 * on too. What apply() gathers is written by flush().
 */
#include "matching/crcrefinement.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/programdirlock.h"
#include "matching/crc.h"
#include "matching/extraction.h"
#include "matching/matches.h"
#include "matching/matchpass.h"

namespace tc {

namespace {

bool isMarker(const std::string& text) { return text == "?" || text == "-"; }

// The lowest I/O class and processor priority for the calling thread alone: the user's own
// work comes first.
void lowerThisThreadsPriority() {
    constexpr int kWhoProcess = 1;  // IOPRIO_WHO_PROCESS: with 0, the calling thread
    constexpr int kClassIdle = 3;   // IOPRIO_CLASS_IDLE
    // The class sits above the priority data, so 3 << 13 gives 24576 with the data bits at zero.
    constexpr int kClassShift = 13;
    ::syscall(SYS_ioprio_set, kWhoProcess, 0, kClassIdle << kClassShift);
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 19);
}

}  // namespace

// The entry pointers in the deferred files must stay valid as long as apply() is called. Both
// databases are indexed once here because apply() looks up a search name for each readable file.
CrcRefinement::CrcRefinement(TableLists& lists, MatchCaches& caches, const MatchSettings& settings,
                             DeferredCrcs deferred, TableInfoExtractor& extractor)
    : lists_(lists), caches_(caches), settings_(settings), deferred_(std::move(deferred)), extractor_(extractor) {
    for (Family family : {Family::VisualPinball, Family::FuturePinball})
        bySearchname_[static_cast<int>(family)].build(lists_.database(family));
}

CrcRefinement::~CrcRefinement() {
    // Nothing taken over is lost: the batch is written however the refinement ends.
    if (extracting_) try {
            // An exception leaving a destructor would end the program, so failures are swallowed;
            // only flush() reports the files that were not written.
            extractor_.finishPass(settings_);
        } catch (...) {
        }
}

bool CrcRefinement::apply(const std::optional<std::string>& crcText) {
    if (finished()) return false;
    // The position moves on before anything can fail, so an unreadable file uses up its turn and
    // the next result still meets its own file.
    const DeferredCrc& file = deferred_.files[next_++];
    if (!crcText) {
        unreadable_.push_back(file.path());
        return false;
    }
    TableNode* entry = file.entry;
    // A copy, because entry->info may be replaced below and filled by the extraction, while the
    // old values are needed for the final comparison.
    const TableRecord before = entry->info;
    TMatches& cache = caches_.opened(file.family, settings_.collection.programDir);
    int code = file.code;
    TableNode* known = bySearchname_[static_cast<int>(file.family)].find(*crcText);
    if (known && known->info.searchname.starts_with('$')) {
        // A CRC entry wins over the name steps: the table is that entry now.
        TableRecord refined = known->info;
        // The record now describes the database entry, so what belongs to this file has to be put
        // back.
        refined.filepath = before.filepath;
        refined.filedate = before.filedate;
        refined.family = file.family;
        refined.rulesfile = rulesFileFor(deferred_.rulesFilesMet[static_cast<int>(file.family)], file.position,
                                         refined.rulesname);
        entry->info = std::move(refined);
        code = identifiedByCrc;
        cache.recordMatch(file.directory, file.fileName, *crcText, file.dateTime, entry->info.version,
                          entry->info.name);
    } else if (code == identifiedByName) {
        cache.recordMatch(file.directory, file.fileName, entry->info.searchname, file.dateTime,
                          entry->info.version, entry->info.name);
    } else {
        cache.recordMatch(file.directory, file.fileName, *crcText, file.dateTime, "", entry->info.name);
    }

    // The automatic extraction the pass left out, now that the identification is final.
    const TableRecord& info = entry->info;
    const bool described = !info.pictures[0].empty() && info.pictures[0][0] != '?' &&
                           info.pictures[0][0] != '-' && !isMarker(info.rulesname);
    // Extraction is skipped only when all three conditions hold. A Visual Pinball table identified
    // by CRC with picture "a.png" and an empty rules name is skipped; with the rules name "?" it
    // is extracted.
    if (!(code == identifiedByCrc && file.family == Family::VisualPinball && described)) {
        if (!extracting_) {
            extractor_.startPass(settings_);
            // Set only once startPass() has returned, so a batch that failed to open is never
            // finished. It stays open across calls until flush() or the destructor.
            extracting_ = true;
        }
        try {
            ExtractionResult extraction =
                extractor_.extractInPass(caches_, settings_, entry, code, TableFileFacts{*crcText, nullptr});
            if (extraction.nothingToTakeOver && code == notIdentified)
                cache.markNothingToTakeOver(file.directory, file.fileName, file.dateTime);
        } catch (const ProgramDirBusy&) {
            throw;
        } catch (...) {
            // A table file the reader cannot make sense of keeps what it has.
        }
    }
    const TableRecord& now = entry->info;
    return now.name != before.name || now.version != before.version || now.searchname != before.searchname ||
           now.authors != before.authors || now.year != before.year || now.company != before.company ||
           now.tabletype != before.tabletype || now.pictures != before.pictures ||
           now.rulesname != before.rulesname || now.rulesfile != before.rulesfile;
}

std::vector<std::string> CrcRefinement::flush() {
    std::vector<std::string> unwritten;
    // The user lines first: a cache that names a user line is written after it.
    if (extracting_) {
        // Cleared before finishPass(), so that a throw there does not make the destructor finish
        // the same batch again.
        extracting_ = false;
        unwritten = extractor_.finishPass(settings_);
    }
    for (std::unique_ptr<TMatches>* cache : {&caches_.vpMatches, &caches_.fpMatches}) {
        if (!*cache) continue;
        try {
            (*cache)->write();
        } catch (const FileError&) {
            unwritten.push_back((*cache)->fileName());
        }
    }
    return unwritten;
}

BackgroundCrcs::BackgroundCrcs(std::vector<std::string> paths) : paths_(std::move(paths)) {
    thread_ = std::thread([this] { run(); });
}

BackgroundCrcs::~BackgroundCrcs() {
    stop();
    if (thread_.joinable()) thread_.join();
}

void BackgroundCrcs::stop() {
    stop_ = true;
    resultReady_.notify_all();
}

void BackgroundCrcs::run() {
    lowerThisThreadsPriority();
    for (const std::string& path : paths_) {
        std::optional<std::string> result;
        try {
            std::optional<std::uint32_t> crc = fileCrcUnlessStopped(path, stop_);
            if (!crc) break;  // stopped
            result = crcText(*crc);
        } catch (const FileError&) {
            // the caller learns of it as a file without a result
        }
        // A result completed after the stop is dropped, so the results cover an unbroken run of
        // paths from the first one.
        if (stop_) break;
        std::lock_guard lock(mutex_);
        // An unreadable file adds an empty result: for A, unreadable B and C the list is text,
        // none, text.
        results_.push_back(std::move(result));
        resultReady_.notify_all();
    }
    std::lock_guard lock(mutex_);
    // Also reached after a stop, so done_ means that no more results will come, not that every
    // file was read. Holding the mutex keeps a waiter from missing the change between its check
    // and its sleep.
    done_ = true;
    resultReady_.notify_all();
}

std::vector<std::optional<std::string>> BackgroundCrcs::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
}

void BackgroundCrcs::waitForResult() {
    std::unique_lock lock(mutex_);
    resultReady_.wait(lock, [this] { return !results_.empty() || done_ || stop_; });
}

}  // namespace tc
