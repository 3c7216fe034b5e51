/*
 * Encrypts a secret under a per-user key file and opens it again. protectSecret gets the key
 * through readKey, turns to createKey only when the file is missing, and returns the mark plus hex
 * digits; unprotectSecret undoes these steps with readKey alone. Reading the key may also tighten
 * file permissions and show a warning through prompts(). Reasons for failure travel up in why:
 * protectSecret throws them as FileError, unprotectSecret drops them and reports only through ok.
 */
#include "platform/secretstore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/errors.h"
#include "core/language.h"
#include "core/messages.h"
#include "core/text.h"
#include "platform/prompts.h"

namespace tc {

namespace {

// Must stay equal to the length of kProtectedMark: isProtectedBlock compares and trimmedBlock cuts
// by this count.
constexpr std::size_t kMarkLength = 5;  // "SBX1:"
constexpr std::size_t kKeyBytes = crypto_secretbox_KEYBYTES;

// The static keeps the first answer of sodium_init, so after a failure each later call throws
// again without another try.
void ensureSodium() {
    static const int result = sodium_init();
    if (result < 0) throw FileError("The cryptography library could not be initialised.");
}

// The key in memory, wiped when it goes.
struct SecretKey {
    unsigned char bytes[kKeyBytes];
    // Leaves the bytes unset until readKey or createKey fills them. Copies are forbidden so that
    // there is one place to wipe.
    SecretKey() = default;
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;
    ~SecretKey() { sodium_memzero(bytes, sizeof bytes); }
};

// A byte buffer wiped when it goes (plain texts and decoded blocks).
struct WipedBuffer {
    std::vector<unsigned char> data;
    // Takes its full size at once; growing the vector later would leave an unwiped copy in the old
    // allocation.
    explicit WipedBuffer(std::size_t size) : data(size) {}
    ~WipedBuffer() {
        if (!data.empty()) sodium_memzero(data.data(), data.size());
    }
};

// Only Missing lets protectSecret make a key. Unusable stops it, so an existing file that fails
// the checks is not replaced, which would lose the blocks sealed with it.
enum class KeyState { Ok, Missing, Unusable };

// Loops because read may deliver less than asked. A signal only repeats the call; an end of file
// before size bytes counts as failure.
bool readAll(int fd, unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t got = ::read(fd, buffer + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const unsigned char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t put = ::write(fd, buffer + done, size - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Needs a path with a slash, as secretKeyPath gives: "/a/b/secret.key" becomes "/a/b".
std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

mode_t directoryMode(const std::string& path) {
    struct stat info {};
    return ::stat(directoryOf(path).c_str(), &info) == 0 ? info.st_mode : 0;
}

// A key file or its directory that others may read or enter is made the user's alone, and
// the user is told once (the next start finds it private). False when that fails.
template <typename MakePrivate>
bool keptPrivate(const std::string& path, mode_t mode, MakePrivate makePrivate) {
    // 077 covers the rights of group and others: 0600 passes at once, 0640 leaves 040 and goes on
    // to makePrivate.
    if ((mode & 077) == 0) return true;
    if (!makePrivate()) return false;
    prompts().message(PromptKind::Warning, "", displayText(formatText(tr(msg::RSsecretKeyOpened), {path})),
                      PromptButtons::Ok);
    return true;
}

KeyState readKey(const std::string& path, SecretKey& key, std::string& why) {
    // O_NOFOLLOW makes a symbolic link fail here, and O_NONBLOCK keeps a named pipe in the key's
    // place from hanging the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return KeyState::Missing;
        why = std::strerror(errno);
        return KeyState::Unusable;
    }
    struct stat info {};
    KeyState state = KeyState::Ok;
    // Asks the open descriptor, not the path, so that the file checked is the file read. Type,
    // size and owner come before any change of rights, so a foreign file is left as it is.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(kKeyBytes)) {
        why = "not a key file of this program";
        state = KeyState::Unusable;
    } else if (info.st_uid != ::geteuid()) {
        why = "it belongs to another user";
        state = KeyState::Unusable;
    } else if (!keptPrivate(path, info.st_mode, [fd] { return ::fchmod(fd, 0600) == 0; }) ||
               !keptPrivate(directoryOf(path), directoryMode(path),
                            [&path] { return ::chmod(directoryOf(path).c_str(), 0700) == 0; })) {
        why = "others can read it, and that cannot be changed";
        state = KeyState::Unusable;
    } else if (!readAll(fd, key.bytes, kKeyBytes)) {
        why = "cannot be read";
        state = KeyState::Unusable;
    }
    ::close(fd);
    return state;
}

// Creates the directory and its missing parents, each new one readable by the user alone.
bool makeDirectories(const std::string& directory, std::string& why) {
    // Cuts the path at each slash and at its end: "/home/u/.config" tries "/home", "/home/u", then
    // the whole. Starting at 1 skips the root.
    for (std::size_t pos = 1; pos <= directory.size(); ++pos) {
        if (pos != directory.size() && directory[pos] != '/') continue;
        std::string part = directory.substr(0, pos);
        if (::mkdir(part.c_str(), 0700) == 0) continue;
        if (errno != EEXIST) {
            why = part + ": " + std::strerror(errno);
            return false;
        }
        // The name exists, but perhaps as a file. stat follows links, so a link to a directory is
        // accepted.
        struct stat info {};
        if (::stat(part.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            why = part + ": not a directory";
            return false;
        }
    }
    return true;
}

// Puts the new directory entry on disk. Best effort: the key can be used even if this fails.
void syncDirectory(const std::string& directory) {
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Makes a new random key: written complete to a private temporary file (created
// exclusively, mode 0600), then linked to its name, so no one ever sees half a key. When
// another process was quicker, its key is used.
KeyState createKey(const std::string& path, SecretKey& key, std::string& why) {
    std::string directory = path.substr(0, path.rfind('/'));
    if (!makeDirectories(directory, why)) return KeyState::Unusable;

    // Lies beside the final name because a hard link cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        why = directory + ": " + std::strerror(errno);
        return KeyState::Unusable;
    }
    ::fchmod(fd, 0600);
    randombytes_buf(key.bytes, kKeyBytes);
    // The data reach the disk before the key gets its name, so a crash cannot leave the name on an
    // incomplete key. errno is saved next, as close and unlink may overwrite it.
    bool written = writeAll(fd, key.bytes, kKeyBytes) && ::fsync(fd) == 0;
    int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(name.data());
        why = std::strerror(writeError);
        return KeyState::Unusable;
    }
    // link fails when the name exists, where rename would replace the file and with it a key that
    // another process may already have used.
    int linked = ::link(name.data(), path.c_str());
    int linkError = errno;
    ::unlink(name.data());
    if (linked != 0) {
        if (linkError == EEXIST) return readKey(path, key, why);
        why = std::strerror(linkError);
        return KeyState::Unusable;
    }
    syncDirectory(directory);
    return KeyState::Ok;
}

// Cuts off the mark and trailing blanks: "SBX1:ab \r" gives "ab". The value must already begin
// with the mark; the loop stops there, so the length cannot go below zero.
std::string trimmedBlock(const std::string& value) {
    std::size_t end = value.size();
    while (end > kMarkLength && (value[end - 1] == ' ' || value[end - 1] == '\t' || value[end - 1] == '\r'))
        --end;
    return value.substr(kMarkLength, end - kMarkLength);
}

}  // namespace

std::string secretKeyPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    auto withoutTrailingSlashes = [](std::string path) {
        while (!path.empty() && path.back() == '/') path.pop_back();
        return path;
    };
    // A relative or empty value counts as unset. "/cfg/" gives "/cfg/tablecrate/secret.key".
    if (xdg && xdg[0] == '/') return withoutTrailingSlashes(xdg) + "/tablecrate/secret.key";
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    return withoutTrailingSlashes(home) + "/.config/tablecrate/secret.key";
}

bool isProtectedBlock(const std::string& value) { return value.compare(0, kMarkLength, kProtectedMark) == 0; }

std::string protectSecret(const std::string& secret) {
    if (secret.empty()) return {};
    ensureSodium();
    std::string path = secretKeyPath();
    if (path.empty())
        throw FileError(
            "The password cannot be protected: neither XDG_CONFIG_HOME nor HOME names a directory.");

    SecretKey key;
    std::string why;
    KeyState state = readKey(path, key, why);
    if (state == KeyState::Missing) state = createKey(path, key, why);
    if (state != KeyState::Ok)
        throw FileError("The password cannot be protected: key file " + path + ": " + why);

    // Nonce, authentication tag and text in one buffer: a secret of 8 bytes takes 24 + 16 + 8 = 48
    // bytes, so 96 hex digits after the mark.
    std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                                      secret.size());
    unsigned char* nonce = sealed.data();
    // A new nonce for each call, since one must not repeat under the same key. The same secret
    // therefore gives a different block each time.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(sealed.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nonce,
                          key.bytes);

    // Two digits per byte and the closing zero that sodium_bin2hex writes, which the append below
    // relies on.
    std::vector<char> hex(sealed.size() * 2 + 1);
    sodium_bin2hex(hex.data(), hex.size(), sealed.data(), sealed.size());
    return std::string(kProtectedMark) + hex.data();
}

std::string unprotectSecret(const std::string& stored, bool& ok) {
    ok = true;
    if (!isProtectedBlock(stored)) return stored;
    // Stays false until the block has been opened, so each early return below reports failure.
    ok = false;
    if (sodium_init() < 0) return {};

    std::string hex = trimmedBlock(stored);
    const std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // An odd digit count or fewer than 40 bytes cannot hold nonce and tag; the check also keeps
    // plainLength from wrapping below zero.
    if (hex.size() % 2 != 0 || hex.size() / 2 < overhead) return {};
    WipedBuffer sealed(hex.size() / 2);
    std::size_t length = 0;
    const char* end = nullptr;
    // Decoding may stop early at a character that is no hex digit, so both the byte count and the
    // end position must match the whole text.
    if (sodium_hex2bin(sealed.data.data(), sealed.data.size(), hex.data(), hex.size(), nullptr, &length,
                       &end) != 0 ||
        length != sealed.data.size() || end != hex.data() + hex.size())
        return {};

    std::string path = secretKeyPath();
    if (path.empty()) return {};
    SecretKey key;
    std::string why;
    if (readKey(path, key, why) != KeyState::Ok) return {};

    const std::size_t plainLength = length - overhead;
    // The extra byte keeps the buffer from being empty when the sealed text has no length.
    WipedBuffer plain(plainLength + 1);
    const unsigned char* nonce = sealed.data.data();
    // Checks the tag before giving any text, so a changed block or another key ends here.
    if (crypto_secretbox_open_easy(plain.data.data(), sealed.data.data() + crypto_secretbox_NONCEBYTES,
                                   length - crypto_secretbox_NONCEBYTES, nonce, key.bytes) != 0)
        return {};
    ok = true;
    return std::string(plain.data.begin(), plain.data.begin() + static_cast<std::ptrdiff_t>(plainLength));
}

}  // namespace tc
