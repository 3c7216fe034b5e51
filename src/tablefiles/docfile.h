// Compound files (the storage format of both kinds of table file): a storage with its
// sub-storages and streams, read through libgsf. Everything is opened read-only, so a table
// file that is write-protected or held open by the simulator can still be read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// libgsf's types, so that users of this header need not see glib.
typedef struct _GsfInfile GsfInfile;
typedef struct _GsfInput GsfInput;

namespace tc {

// Access mode flags as compound-file APIs define them. Only read access is supported; a
// mode asking for write access fails.
inline constexpr int STGM_READ = 0x0;
inline constexpr int STGM_WRITE = 0x1;
inline constexpr int STGM_READWRITE = 0x2;
inline constexpr int STGM_SHARE_EXCLUSIVE = 0x10;
inline constexpr int STGM_SHARE_DENY_WRITE = 0x20;
inline constexpr int STGM_SHARE_DENY_NONE = 0x40;
// What the table readers pass: read, leave the file to other programs.
inline constexpr int kReadShared = STGM_READ | STGM_SHARE_DENY_NONE;

// Element types reported by enumerateElements.
inline constexpr int STGTY_STORAGE = 1;
inline constexpr int STGTY_STREAM = 2;
inline constexpr int STGTY_LOCKBYTES = 3;
inline constexpr int STGTY_PROPERTY = 4;

class TDocFileStream;

// One storage (the file's root or a sub-storage). Names are UTF-8.
class TDocFileStorage {
public:
    // Takes over the reference to storage; none gives a wrapper whose every operation fails.
    explicit TDocFileStorage(GsfInfile* storage);
    ~TDocFileStorage();
    TDocFileStorage(const TDocFileStorage&) = delete;
    TDocFileStorage& operator=(const TDocFileStorage&) = delete;

    // The stream or sub-storage of that name, or none (lastError says why). A name is
    // looked up exactly first, then without regard to case, as compound files compare
    // names.
    std::unique_ptr<TDocFileStream> openStream(const std::string& name, int mode);
    std::unique_ptr<TDocFileStorage> openStorage(const std::string& name, int mode);

    // Receives each element's name and type (STGTY_...); returning false ends the walk.
    using ElementVisitor = std::function<bool(const std::string& name, int type)>;
    // Visits the elements in the order the file's directory gives them (libgsf keeps them
    // sorted the way the format does: shorter names first). False when there is no storage
    // or the walk cannot start; true otherwise, also when the visitor stopped it.
    bool enumerateElements(const ElementVisitor& visitor);

    // Empty after a successful operation, else the text of the last failure.
    std::string lastError;

private:
    GsfInput* findChild(const std::string& name, int mode, bool wantStorage);
    GsfInfile* storage_ = nullptr;
};

// One stream, read from its start; size and position are 32-bit like the format's own API.
class TDocFileStream {
public:
    enum Origin { soBeginning, soCurrent, soEnd };

    // Takes over the reference to stream; none gives a wrapper whose every operation fails.
    explicit TDocFileStream(GsfInput* stream);
    ~TDocFileStream();
    TDocFileStream(const TDocFileStream&) = delete;
    TDocFileStream& operator=(const TDocFileStream&) = delete;

    // Bytes read (0 at or past the end), or -1 on failure.
    std::int32_t Read(void* buffer, std::int32_t count);
    // Always fails: streams are opened read-only. Returns -1.
    std::int32_t Write(const void* buffer, std::int32_t count);
    // The new position, or -1 when it would fall outside 0 .. 2^31-1. A position past the
    // end is allowed; reading there gives 0 bytes.
    std::int32_t Seek(std::int32_t offset, Origin origin);
    // Always fails: streams are opened read-only.
    bool SetSize(std::int32_t newSize);

    std::int64_t size() const;
    std::int64_t position() const { return position_; }

    // Everything from the current position to the end, appended to bytes; false when a read
    // failed (bytes then holds what could be read).
    bool readToEnd(std::string& bytes);

    std::string lastError;

private:
    GsfInput* stream_ = nullptr;
    std::int64_t position_ = 0;
};

// Sets libgsf up; done once, on the first call. The functions below call it themselves.
void initCompoundFiles();

// True when the file starts with the compound-file signature.
bool isStorageFile(const std::string& fileName);

// The file's root storage, or none when it cannot be opened or is no compound file (also
// when mode asks for write access).
std::unique_ptr<TDocFileStorage> openStorageFile(const std::string& fileName, int mode);

// A compound file held in memory (the bytes are copied); none when they are no compound file.
std::unique_ptr<TDocFileStorage> openStorageMemory(std::string_view bytes);

}  // namespace tc
