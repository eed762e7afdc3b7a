#pragma once
#include <functional>
#include <string>

namespace eng {

/// Moves the player's profile out of the game and back in: a file on the desktop, a download
/// and an upload in the browser. Each call answers once, later or at once, on the main thread.
class ProfileTransfer {
public:
    /// `where` tells the player in a few words where the profile went (a path); "" on failure.
    using Exported = std::function<void(bool ok, const std::string& where)>;
    /// The document as it came in; "" on failure (nothing to read, too large, unreadable).
    using Imported = std::function<void(bool ok, const std::string& document)>;

    /// The name the profile goes out under and is looked for (a file, a download).
    static constexpr const char* kFileName = "runner-profile.xml";
    /// The most a profile document may hold; larger ones are refused unread.
    static constexpr size_t kMaxDocumentBytes = 256 * 1024;

    virtual ~ProfileTransfer() = default;
    virtual void exportDocument(const std::string& document, Exported done) = 0;
    virtual void importDocument(Imported done) = 0;
};

}  // namespace eng
