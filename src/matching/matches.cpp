#include "matching/matches.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "core/atomicfile.h"
#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// Names the cache file cannot carry: a line break would split its line, a backslash its
// fields. Files with such names are simply read again by every pass.
bool storable(std::string_view text) { return text.find_first_of("\\\r\n") == std::string_view::npos; }
bool storableDirectory(std::string_view text) { return text.find_first_of("\r\n") == std::string_view::npos; }

// The fields of a match line, as getField takes them: five, the mark of a file with
// nothing to take over in a sixth and the mark of a CRC still to be computed in a seventh.
CachedMatch parseMatchLine(std::string_view line) {
    std::string_view fields[7];
    std::size_t start = 0;
    for (int n = 0; n < 7; ++n) {
        std::size_t end = line.find('\\', start);
        if (end == std::string_view::npos) {
            fields[n] = line.substr(start);
            break;
        }
        fields[n] = line.substr(start, end - start);
        start = end + 1;
    }
    return CachedMatch{std::string(fields[0]),
                       std::string(fields[3]),
                       std::string(fields[1]),
                       std::string(fields[2]),
                       std::string(fields[4]),
                       fields[5] == kNothingToTakeOverField,
                       fields[6] == kChecksumPendingField};
}

// Lines of the content as the data files are read: LF ends a line, one CR before it is
// dropped, a last line without a line end counts.
std::vector<std::string_view> lineViews(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        std::size_t stop = end == std::string_view::npos ? content.size() : end;
        if (end != std::string_view::npos && stop > start && content[stop - 1] == '\r') --stop;
        lines.push_back(content.substr(start, stop - start));
        start = next;
    }
    return lines;
}

// Two digits of value (0 to 99) at text.
void putTwoDigits(char* text, int value) {
    text[0] = static_cast<char>('0' + value / 10);
    text[1] = static_cast<char>('0' + value % 10);
}

std::string formatTime(long long seconds, bool withTime) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!::localtime_r(&t, &tm)) return {};
    const int year = tm.tm_year + 1900;
    if (year < 0 || year > 9999) {
        char text[64];
        if (withTime)
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, tm.tm_mon + 1, tm.tm_mday,
                          tm.tm_hour, tm.tm_min, tm.tm_sec);
        else
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, tm.tm_mon + 1, tm.tm_mday);
        return text;
    }
    // "YYYY-MM-DD HH:MM:SS" written digit by digit: the pass takes one per table file.
    char text[] = "0000-00-00 00:00:00";
    putTwoDigits(text, year / 100);
    putTwoDigits(text + 2, year % 100);
    putTwoDigits(text + 5, tm.tm_mon + 1);
    putTwoDigits(text + 8, tm.tm_mday);
    putTwoDigits(text + 11, tm.tm_hour);
    putTwoDigits(text + 14, tm.tm_min);
    putTwoDigits(text + 17, tm.tm_sec);
    return std::string(text, withTime ? 19 : 10);
}

}  // namespace

void CachedDirectory::append(CachedMatch match) {
    std::size_t index = matches.size();
    std::size_t previous = npos;
    auto [found, added] = byFile.try_emplace(match.filename, FileChain{index, index});
    if (!added) {
        previous = found->second.last;
        nextSameFile[previous] = index;
        found->second.last = index;
    }
    matches.push_back(std::move(match));
    nextSameFile.push_back(npos);
    previousSameFile.push_back(previous);
}

void CachedDirectory::reserve(std::size_t count) {
    matches.reserve(count);
    nextSameFile.reserve(count);
    previousSameFile.reserve(count);
    byFile.reserve(count);
}

void CachedDirectory::erase(std::size_t index) {
    auto chain = byFile.find(matches[index].filename);
    std::size_t previous = previousSameFile[index];
    std::size_t next = nextSameFile[index];
    if (previous != npos)
        nextSameFile[previous] = next;
    else
        chain->second.first = next;
    if (next != npos)
        previousSameFile[next] = previous;
    else
        chain->second.last = previous;
    if (chain->second.first == npos) byFile.erase(chain);
    auto at = static_cast<std::ptrdiff_t>(index);
    matches.erase(matches.begin() + at);
    nextSameFile.erase(nextSameFile.begin() + at);
    previousSameFile.erase(previousSameFile.begin() + at);
    // Every match after index moved down by one: its own links, the link to it from a
    // match before index and the ends of its chain follow. Links only point forwards
    // through nextSameFile, so the matches before index need no other change.
    for (std::size_t moved = index; moved < matches.size(); ++moved) {
        if (nextSameFile[moved] != npos) --nextSameFile[moved];
        std::size_t& before = previousSameFile[moved];
        if (before != npos) {
            if (before > index)
                --before;
            else
                nextSameFile[before] = moved;
        }
        FileChain& ends = byFile.find(matches[moved].filename)->second;
        if (ends.first == moved + 1) ends.first = moved;
        if (ends.last == moved + 1) ends.last = moved;
    }
}

void CachedDirectory::reindex() {
    byFile.clear();
    nextSameFile.assign(matches.size(), npos);
    previousSameFile.assign(matches.size(), npos);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        auto [found, inserted] = byFile.try_emplace(matches[i].filename, FileChain{i, i});
        if (!inserted) {
            nextSameFile[found->second.last] = i;
            previousSameFile[i] = found->second.last;
            found->second.last = i;
        }
    }
}

const CachedMatch* CachedDirectory::firstMatch(const std::string& fileName) const {
    auto found = byFile.find(fileName);
    return found == byFile.end() ? nullptr : &matches[found->second.first];
}

const CachedMatch* CachedDirectory::firstMatchInTurn(const std::string& fileName) const {
    std::size_t index = nextInTurn_;
    // The first match of its file is the one no match of the same file comes before.
    if (index >= matches.size() || previousSameFile[index] != npos || matches[index].filename != fileName) {
        auto found = byFile.find(fileName);
        if (found == byFile.end()) return nullptr;
        index = found->second.first;
    }
    nextInTurn_ = index + 1;
    return &matches[index];
}

TMatches::TMatches(std::string programDir, Family family)
    : programDir_(std::move(programDir)), family_(family) {
    read();
}

TMatches::TMatches(std::string programDir, Family family, Unread)
    : programDir_(std::move(programDir)), family_(family) {}

std::unique_ptr<TMatches> TMatches::readUnlessUnreadable(std::string programDir, Family family) {
    std::unique_ptr<TMatches> cache(new TMatches(std::move(programDir), family, Unread{}));
    if (!cache->read(true)) return nullptr;
    return cache;
}

TMatches::~TMatches() = default;

const char* TMatches::fileNameFor(Family family) {
    return family == Family::FuturePinball ? "Tablecrate.FPmatches" : "Tablecrate.matches";
}

std::string TMatches::fileName() const { return programDir_ + fileNameFor(family_); }

bool TMatches::read(bool quiet) {
    lastFound_ = nullptr;
    dirs_.clear();
    byName_.clear();
    std::string path = fileName();
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return true;  // no cache yet
    std::string content;
    if (!readFileBytes(path, content)) {
        if (quiet) return false;
        // Only a cache: dropped, and the pass identifies the files afresh. The file goes,
        // so that the next write makes a sound one in its place.
        std::string reason = fileOpenError(path).what();
        if (!S_ISDIR(st.st_mode)) ::unlink(path.c_str());
        prompts().message(PromptKind::Warning, "",
                          displayText(formatText(tr(msg::RSmatchCacheDropped), {reason})), PromptButtons::Ok);
        changed_ = true;
        return false;
    }
    loaded_ = true;

    std::vector<std::string_view> lines = lineViews(content);
    std::size_t i = 1;  // the first line is the format version
    while (i < lines.size()) {
        auto directory = std::make_unique<CachedDirectory>();
        directory->dirname = std::string(lines[i++]);
        CachedDirectory* current = directory.get();
        byName_.try_emplace(current->dirname, current);
        dirs_.push_back(std::move(directory));
        if (i >= lines.size()) break;
        // Room for the block's matches at once: no growth step moves them.
        std::size_t blockEnd = i;
        while (blockEnd < lines.size() && lines[blockEnd] != kMatchesEndLine) ++blockEnd;
        current->reserve(blockEnd - i);
        std::string_view line = lines[i++];
        // A match line is taken only when more lines follow: a file cut off in the middle
        // of a block loses its last, possibly partial, line.
        while (i < lines.size() && line != kMatchesEndLine) {
            current->append(parseMatchLine(line));
            line = lines[i++];
        }
    }
    return true;
}

namespace {

void appendDirectoryBlock(std::string& text, const CachedDirectory& directory) {
    text.append(directory.dirname).append("\r\n");
    for (const auto& m : directory.matches) {
        text.append(m.filename).push_back('\\');
        text.append(m.name).push_back('\\');
        text.append(m.version).push_back('\\');
        text.append(m.filedatetime).push_back('\\');
        text.append(m.searchname);
        if (m.nothingToTakeOver || m.checksumPending)
            text.append("\\").append(m.nothingToTakeOver ? kNothingToTakeOverField : std::string_view());
        if (m.checksumPending) text.append("\\").append(kChecksumPendingField);
        text.append("\r\n");
    }
    text.append(kMatchesEndLine).append("\r\n");
}

// A file's bytes compared, part by part, with the text expected in it, without holding
// either whole.
class FileComparison {
public:
    explicit FileComparison(const std::string& path) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileComparison() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileComparison(const FileComparison&) = delete;
    FileComparison& operator=(const FileComparison&) = delete;

    // The next bytes of the file are these.
    bool continuesWith(std::string_view expected) {
        while (!expected.empty()) {
            if (next_ == end_ && !fill()) return false;
            const std::size_t n = std::min(expected.size(), static_cast<std::size_t>(end_ - next_));
            if (std::memcmp(next_, expected.data(), n) != 0) return false;
            next_ += n;
            expected.remove_prefix(n);
        }
        return true;
    }
    // Nothing follows.
    bool atEnd() { return next_ == end_ && !fill(); }

private:
    bool fill() {
        if (fd_ < 0) return false;
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            next_ = buffer_;
            end_ = buffer_ + n;
            return true;
        }
    }

    int fd_ = -1;
    char buffer_[1 << 16];
    const char* next_ = buffer_;
    const char* end_ = buffer_;
};

}  // namespace

std::string TMatches::content() const {
    std::string text;
    std::size_t size = 8;
    for (const auto& directory : dirs_) {
        size += directory->dirname.size() + 8;
        for (const auto& m : directory->matches)
            size += m.filename.size() + m.name.size() + m.version.size() + m.filedatetime.size() +
                    m.searchname.size() + 8;
    }
    text.reserve(size);
    text.append(kMatchesVersionLine).append("\r\n");
    for (const auto& directory : dirs_)
        if (storableDirectory(directory->dirname)) appendDirectoryBlock(text, *directory);
    return text;
}

bool TMatches::fileHoldsContent() const {
    auto comparison = std::make_unique<FileComparison>(fileName());
    std::string part;
    part.append(kMatchesVersionLine).append("\r\n");
    if (!comparison->continuesWith(part)) return false;
    for (const auto& directory : dirs_) {
        if (!storableDirectory(directory->dirname)) continue;
        part.clear();
        appendDirectoryBlock(part, *directory);
        if (!comparison->continuesWith(part)) return false;
    }
    return comparison->atEnd();
}

void TMatches::write() {
    // Tried once per change: a failure is said by the caller, and not again at the end.
    const bool unchangedSinceRead = loaded_ && !changed_;
    loaded_ = false;
    changed_ = false;
    // A pass over an unchanged collection: the file already holds every byte (comparing
    // costs far less than writing and syncing it).
    if (unchangedSinceRead && fileHoldsContent()) {
        loaded_ = true;
        return;
    }
    writeFileAtomic(fileName(), content());
    loaded_ = true;  // the file holds what is in memory now, as after a read
}

void TMatches::clearMatches() {
    lastFound_ = nullptr;
    dirs_.clear();
    byName_.clear();
    changed_ = true;
}

CachedDirectory* TMatches::findDirectory(const std::string& directory) const {
    // The pass asks for the files of one directory after another.
    if (lastFound_ && lastFound_->dirname == directory) return lastFound_;
    auto found = byName_.find(directory);
    if (found == byName_.end()) return nullptr;
    lastFound_ = found->second;
    return lastFound_;
}

void TMatches::ensureDirectory(const std::string& directory) {
    if (findDirectory(directory)) return;
    auto node = std::make_unique<CachedDirectory>();
    node->dirname = directory;
    byName_.emplace(directory, node.get());
    dirs_.push_back(std::move(node));
    changed_ = true;
}

const CachedMatch* TMatches::lookupMatch(const std::string& directory, const std::string& fileName) const {
    const CachedDirectory* node = findDirectory(directory);
    if (!node) return nullptr;
    const CachedMatch* match = node->firstMatch(fileName);
    if (!match) return nullptr;
    std::string now = fileDateTimeText(directory + fileName);
    return (!now.empty() && now == match->filedatetime) ? match : nullptr;
}

const CachedMatch* TMatches::lookupMatch(const std::string& directory, const std::string& fileName,
                                         const std::string& currentDateTime) const {
    if (currentDateTime.empty()) return nullptr;
    const CachedDirectory* node = findDirectory(directory);
    if (!node) return nullptr;
    const CachedMatch* match = node->firstMatchInTurn(fileName);
    return (match && match->filedatetime == currentDateTime) ? match : nullptr;
}

void TMatches::recordMatch(const std::string& directory, const std::string& fileName,
                           const std::string& searchname, const std::string& datetime,
                           const std::string& version, const std::string& name, bool checksumPending) {
    CachedDirectory* node = findDirectory(directory);
    if (!node || !storable(fileName) || !storable(name) || !storable(version) || !storable(searchname))
        return;
    auto chain = node->byFile.find(fileName);
    if (chain != node->byFile.end()) {
        for (std::size_t i = chain->second.first; i != CachedDirectory::npos; i = node->nextSameFile[i]) {
            CachedMatch& m = node->matches[i];
            if (m.name == name && m.version == version && m.searchname == searchname) {
                if (m.filedatetime != datetime) {
                    m.filedatetime = datetime;
                    m.nothingToTakeOver = false;
                    changed_ = true;
                }
                if (m.checksumPending != checksumPending) {
                    m.checksumPending = checksumPending;
                    changed_ = true;
                }
                return;
            }
        }
    }
    node->append(CachedMatch{fileName, datetime, name, version, searchname, false, checksumPending});
    changed_ = true;
}

void TMatches::replaceMatches(const std::string& directory, const std::string& fileName,
                              const std::string& searchname, const std::string& datetime,
                              const std::string& version, const std::string& name) {
    CachedDirectory* node = findDirectory(directory);
    if (!node || !storable(fileName) || !storable(name) || !storable(version) || !storable(searchname))
        return;
    auto chain = node->byFile.find(fileName);
    if (chain == node->byFile.end()) {
        node->append(CachedMatch{fileName, datetime, name, version, searchname, false, false});
        changed_ = true;
        return;
    }
    // Erasing moves the matches after it: the first stays where it is, the others go.
    while (chain->second.last != chain->second.first) {
        node->erase(chain->second.last);
        chain = node->byFile.find(fileName);
    }
    CachedMatch& match = node->matches[chain->second.first];
    match = CachedMatch{fileName, datetime, name, version, searchname, false, false};
    changed_ = true;
}

void TMatches::removeMatch(const std::string& directory, const std::string& fileName,
                           const std::string& searchname) {
    CachedDirectory* node = findDirectory(directory);
    if (!node) return;
    auto chain = node->byFile.find(fileName);
    if (chain == node->byFile.end()) return;
    for (std::size_t i = chain->second.first; i != CachedDirectory::npos; i = node->nextSameFile[i]) {
        if (node->matches[i].searchname == searchname) {
            node->erase(i);
            changed_ = true;
            return;
        }
    }
}

void TMatches::markNothingToTakeOver(const std::string& directory, const std::string& fileName,
                                     const std::string& currentDateTime) {
    CachedDirectory* node = findDirectory(directory);
    if (!node || currentDateTime.empty()) return;
    auto chain = node->byFile.find(fileName);
    if (chain == node->byFile.end()) return;
    CachedMatch& match = node->matches[chain->second.first];
    if (match.filedatetime == currentDateTime && !match.nothingToTakeOver) {
        match.nothingToTakeOver = true;
        changed_ = true;
    }
}

std::size_t TMatches::matchCount() const {
    std::size_t count = 0;
    for (const auto& directory : dirs_) count += directory->matches.size();
    return count;
}

std::string dateTimeText(long long seconds) { return formatTime(seconds, true); }

void fileTimeTexts(long long seconds, std::string& dateTime, std::string& date) {
    dateTime = formatTime(seconds, true);
    date.assign(dateTime, 0, std::min<std::size_t>(dateTime.size(), 10));
}
std::string dateText(long long seconds) { return formatTime(seconds, false); }

std::string fileDateTimeText(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return dateTimeText(static_cast<long long>(st.st_mtime));
}

std::string fileDateText(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    return dateText(static_cast<long long>(st.st_mtime));
}

}  // namespace tc
