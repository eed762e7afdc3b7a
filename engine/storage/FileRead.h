#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

/// A whole file read, or why it could not be.
struct FileRead {
    std::vector<uint8_t> bytes;
    std::string failure;  ///< "" when read; else a reason for a log line ("cannot be read (Input/output error)")
    bool ok() const { return failure.empty(); }
};

/// Reads a regular file whole, never throwing and never blocking on a pipe or a device. A
/// folder, a device, a named pipe, a read error, a file past `limit` bytes or one that changes
/// size while it is read gives a failure and no bytes. With `followLinks` false a link at
/// `path` is refused too.
FileRead readRegularFile(const std::string& path, size_t limit, bool followLinks = true);

/// The largest file of an asset's format (by its extension), so a huge or endless file is
/// refused before it is read: each is well past the largest the game ships in that format.
size_t assetSizeLimit(const std::string& name);

/// How a test makes a chosen file's read go wrong (the fault-injection seam).
enum class ReadFault {
    None,
    Error,     ///< the read fails part-way with EIO, as a failing card does
    EndEarly,  ///< the file ends at half its size while it is read
    Grow,      ///< the file grows while it is read
};
/// Every read of a path containing `pathPart` meets `fault` from now on; ReadFault::None clears
/// it. For tests only; one fault at a time.
void injectReadFault(const std::string& pathPart, ReadFault fault);

}  // namespace eng
