#pragma once
#include <cstddef>
#include <string>

namespace eng {

/// Writes every byte to `fd`, going on after short writes and interrupts; false with errno set.
bool writeAll(int fd, const void* data, size_t size);

/// Writes `bytes` as the whole of `path` (made or cut to nothing first), checked to the last
/// byte and the close. Returns "" when written, else why not ("No space left on device").
std::string writeWholeFile(const std::string& path, const std::string& bytes);

/// A new file in `folder` named `prefix` and a fresh random part, opened for writing with mode
/// 0600. It is made only where no name was (O_EXCL) and never through a link (O_NOFOLLOW), so a
/// name planted there beforehand is never written through. Returns the descriptor and sets
/// `path`; -1 (errno set) when none could be made.
int createPrivateFile(const std::string& folder, const std::string& prefix, std::string& path);

}  // namespace eng
