#pragma once
#include <string>

namespace eng {

/// A fingerprint of every file below `root` (names and bytes), as 16 hexadecimal digits: a
/// replay is faithful only on the files it was recorded with. "" when the folder cannot be read.
/// A checksum to tell builds apart, not a defence against files made to collide.
std::string fingerprintFiles(const std::string& root);

/// The same kind of fingerprint of one file's bytes (a missing file counts as empty), for the
/// profile a session starts on; "" when it is there but cannot be read.
std::string fingerprintFile(const std::string& path);

}  // namespace eng
