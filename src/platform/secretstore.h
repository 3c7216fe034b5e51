// Per-user protection of stored secrets (the e-mail password): libsodium secretbox with a
// random key kept in a 0600 file in the user's configuration directory. The protected
// form is a marked hex block, "SBX1:" + hex(nonce + ciphertext), that only this user's
// key opens. A key file (or its directory) that others could read is made private (0600,
// 0700) before use, with one warning; a key that cannot be made private, belongs to
// another user or is a symbolic link is not used.
#pragma once

#include <string>

namespace tc {

// The mark that begins every protected block.
inline constexpr const char* kProtectedMark = "SBX1:";

// The per-user key file: $XDG_CONFIG_HOME/tablecrate/secret.key, or
// $HOME/.config/tablecrate/secret.key when XDG_CONFIG_HOME is unset or not absolute.
// Empty when neither variable gives a directory.
std::string secretKeyPath();

// True when the value begins with the protection mark (it is meant as a protected block,
// whether or not it can be opened).
bool isProtectedBlock(const std::string& value);

// The protected block of a secret; an empty secret stays empty. Creates the key file on
// first need. Throws FileError naming the key file when the key cannot be read or made;
// the secret never appears in the error.
std::string protectSecret(const std::string& secret);

// The secret of a stored value. A value that is not a protected block is a secret stored
// in the clear by an earlier version and is returned as it stands (ok = true). A block that
// cannot be opened (damaged, or another user's or a lost key) gives an empty text and
// ok = false. Never creates a key file.
std::string unprotectSecret(const std::string& stored, bool& ok);

}  // namespace tc
