/*
 * Reads compound files through libgsf as a tree of storages and streams that refuse writing.
 * openStorageFile and openStorageMemory build the root through openRoot; openStorage and
 * openStream then go down by name through findChild, and a stream is read from a position that
 * Read, Seek and readToEnd share. Each wrapper owns one reference to its libgsf object and
 * releases it in its destructor. Failed members leave a text in lastError, cleared at the start of
 * the next such call, while a root that cannot be opened is just a null pointer.
 */
#include "tablefiles/docfile.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>

namespace tc {

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;

const char* const kNoStorage = "Storage is nil";
const char* const kNoStream = "Stream is nil";
const char* const kReadOnly = "Access denied: the compound file is opened for reading only.";

// Any write bit counts, also together with others; the openers refuse such a mode before touching
// the file.
bool asksForWrite(int mode) { return (mode & (STGM_WRITE | STGM_READWRITE)) != 0; }

std::string notFound(const std::string& name) { return "\"" + name + "\" could not be found."; }

// A storage is an infile whose child count is not -1; msole reports -1 for streams.
bool isStorage(GsfInput* child) {
    return GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
}

// Folds both names as UTF-8, so "Data" matches "DATA". g_utf8_casefold returns new strings, which
// must be freed here.
bool sameIgnoringCase(const char* a, const std::string& b) {
    gchar* fa = g_utf8_casefold(a, -1);
    gchar* fb = g_utf8_casefold(b.c_str(), static_cast<gssize>(b.size()));
    bool same = fa && fb && std::strcmp(fa, fb) == 0;
    g_free(fa);
    g_free(fb);
    return same;
}

// Takes over the caller's reference to input, also on failure. The infile holds its own reference,
// so this one can go at once. The error text is dropped; callers see only null.
std::unique_ptr<TDocFileStorage> openRoot(GsfInput* input) {
    GError* error = nullptr;
    GsfInfile* root = gsf_infile_msole_new(input, &error);
    g_object_unref(input);
    if (error) g_error_free(error);
    if (!root) return nullptr;
    return std::make_unique<TDocFileStorage>(root);
}

}  // namespace

// ---- TDocFileStorage ----

TDocFileStorage::TDocFileStorage(GsfInfile* storage) : storage_(storage) {
    // A null storage is allowed: the object exists, and its members fail with this text.
    if (!storage_) lastError = kNoStorage;
}

TDocFileStorage::~TDocFileStorage() {
    if (storage_) g_object_unref(storage_);
}

// Returns a new reference that the caller must take over, or null with lastError set. Looks for
// the exact name first, then for one that differs only in case, and accepts only a child of the
// kind asked for.
GsfInput* TDocFileStorage::findChild(const std::string& name, int mode, bool wantStorage) {
    lastError.clear();
    if (!storage_) {
        lastError = kNoStorage;
        return nullptr;
    }
    if (asksForWrite(mode)) {
        lastError = kReadOnly;
        return nullptr;
    }
    // Releases a child of the wrong kind, so a rejected candidate does not leak and the search can
    // go on.
    auto fits = [&](GsfInput* child) {
        if (!child) return false;
        if (isStorage(child) == wantStorage) return true;
        g_object_unref(child);
        return false;
    };
    GsfInput* child = gsf_infile_child_by_name(storage_, name.c_str());
    if (fits(child)) return child;
    int count = gsf_infile_num_children(storage_);
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf_infile_name_by_index(storage_, i);
        // The exact name is skipped because the lookup above has already tried it.
        if (!childName || name == childName || !sameIgnoringCase(childName, name)) continue;
        child = gsf_infile_child_by_index(storage_, i);
        if (fits(child)) return child;
    }
    lastError = notFound(name);
    return nullptr;
}

std::unique_ptr<TDocFileStream> TDocFileStorage::openStream(const std::string& name, int mode) {
    GsfInput* child = findChild(name, mode, false);
    if (!child) return nullptr;
    return std::make_unique<TDocFileStream>(child);
}

std::unique_ptr<TDocFileStorage> TDocFileStorage::openStorage(const std::string& name, int mode) {
    GsfInput* child = findChild(name, mode, true);
    if (!child) return nullptr;
    // The cast holds because findChild was asked for a storage, and isStorage has checked the
    // type. The new object takes over the reference.
    return std::make_unique<TDocFileStorage>(GSF_INFILE(child));
}

// Calls the visitor in directory order. A visitor that returns false ends the walk early, which
// still counts as success; false comes back only when the walk could not start.
bool TDocFileStorage::enumerateElements(const ElementVisitor& visitor) {
    lastError.clear();
    if (!storage_) {
        lastError = kNoStorage;
        return false;
    }
    int count = gsf_infile_num_children(storage_);
    if (count < 0) {
        lastError = "Failed to start enum";
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const char* childName = gsf_infile_name_by_index(storage_, i);
        if (!childName) break;
        std::string name = childName;  // the child's name lives in the directory; copy it first
        // The directory does not say a child's kind; opening it does. A child that cannot be
        // opened is a damaged stream: storages always open.
        int type = STGTY_STREAM;
        if (GsfInput* child = gsf_infile_child_by_index(storage_, i)) {
            if (isStorage(child)) type = STGTY_STORAGE;
            g_object_unref(child);
        }
        if (!visitor(name, type)) break;
    }
    return true;
}

// ---- TDocFileStream ----

TDocFileStream::TDocFileStream(GsfInput* stream) : stream_(stream) {
    // As with storages, null is allowed: size() then gives 0 and the other members fail.
    if (!stream_) lastError = "Stream is nil!";
}

TDocFileStream::~TDocFileStream() {
    if (stream_) g_object_unref(stream_);
}

std::int64_t TDocFileStream::size() const {
    return stream_ ? static_cast<std::int64_t>(gsf_input_size(stream_)) : 0;
}

// Returns the bytes read, 0 at or beyond the end, or -1 on failure, in which case the position
// stays where it was.
std::int32_t TDocFileStream::Read(void* buffer, std::int32_t count) {
    lastError.clear();
    if (!stream_) {
        lastError = kNoStream;
        return -1;
    }
    // A null buffer is accepted only with a count of 0.
    if (count < 0 || (count > 0 && !buffer)) {
        lastError = "Invalid read request.";
        return -1;
    }
    std::int64_t total = size();
    if (count == 0 || position_ >= total) return 0;
    // Shortens the request to what is left: with 1000 bytes, position 950 and count 100, n is 50.
    // libgsf needs this, as its read gives the full amount or fails.
    std::int64_t n = std::min<std::int64_t>(count, total - position_);
    // Seeks each time because position_ alone holds the place; Seek does not move the libgsf
    // input.
    if (gsf_input_seek(stream_, static_cast<gsf_off_t>(position_), G_SEEK_SET) ||
        !gsf_input_read(stream_, static_cast<size_t>(n), static_cast<guint8*>(buffer))) {
        lastError = "The stream could not be read: the compound file is damaged.";
        return -1;
    }
    position_ += n;
    return static_cast<std::int32_t>(n);
}

std::int32_t TDocFileStream::Write(const void*, std::int32_t) {
    lastError.clear();
    if (!stream_) {
        lastError = kNoStream;
        return -1;
    }
    lastError = kReadOnly;
    return -1;
}

std::int32_t TDocFileStream::Seek(std::int32_t offset, Origin origin) {
    lastError.clear();
    if (!stream_) {
        lastError = kNoStream;
        return -1;
    }
    // Computed in 64 bits, so adding a 32-bit offset cannot overflow before the range check.
    std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : size();
    std::int64_t target = base + static_cast<std::int64_t>(offset);
    // A target beyond the end is allowed, and Read then returns 0. The upper limit exists because
    // the result is returned in 32 bits.
    if (target < 0 || target > std::numeric_limits<std::int32_t>::max()) {
        lastError = "The new position lies outside the stream's range.";
        return -1;
    }
    position_ = target;
    return static_cast<std::int32_t>(target);
}

bool TDocFileStream::SetSize(std::int32_t) {
    lastError.clear();
    if (!stream_) {
        lastError = kNoStream;
        return false;
    }
    lastError = kReadOnly;
    return false;
}

// Starts at the current position and appends, so earlier content of bytes stays. After a failure,
// the blocks read before it remain in bytes and lastError holds the text from Read.
bool TDocFileStream::readToEnd(std::string& bytes) {
    lastError.clear();
    if (!stream_) {
        lastError = kNoStream;
        return false;
    }
    // Read in blocks: a damaged directory may claim a size far beyond the data.
    char block[1 << 16];
    for (;;) {
        std::int32_t n = Read(block, sizeof block);
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(block, static_cast<std::size_t>(n));
    }
}

// ---- free functions ----

void initCompoundFiles() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

bool isStorageFile(const std::string& fileName) {
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return false;
    unsigned char header[kHeaderSize];
    std::size_t n = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    // A file shorter than 512 bytes is refused even if its signature fits. Only the signature is
    // compared, so openStorageFile may still fail on a file accepted here.
    return n == kHeaderSize && std::memcmp(header, kSignature, sizeof kSignature) == 0;
}

std::unique_ptr<TDocFileStorage> openStorageFile(const std::string& fileName, int mode) {
    // Nothing carries an error text at this point, so a write mode looks the same to the caller as
    // a file that cannot be opened.
    if (asksForWrite(mode)) return nullptr;
    initCompoundFiles();
    GError* error = nullptr;
    GsfInput* input = gsf_input_stdio_new(fileName.c_str(), &error);
    if (error) g_error_free(error);
    if (!input) return nullptr;
    return openRoot(input);
}

std::unique_ptr<TDocFileStorage> openStorageMemory(std::string_view bytes) {
    initCompoundFiles();
    // Clones the bytes, so the caller's view need not outlive this call.
    GsfInput* input = gsf_input_memory_new_clone(reinterpret_cast<const guint8*>(bytes.data()),
                                                 static_cast<gsf_off_t>(bytes.size()));
    if (!input) return nullptr;
    return openRoot(input);
}

}  // namespace tc
