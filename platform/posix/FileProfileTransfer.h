#pragma once
#include <string>

#include "engine/platform/ProfileTransfer.h"

namespace eng {

/// The desktop's profile transfer: export writes one file in a folder (the profile's own),
/// import reads that same file back, so a profile carried to another computer is put there
/// under that name. The file is written whole or not at all and never through a link; reading
/// takes a regular file only, at most kMaxDocumentBytes.
class FileProfileTransfer final : public ProfileTransfer {
public:
    explicit FileProfileTransfer(std::string folder) : folder_(std::move(folder)) {}
    void exportDocument(const std::string& document, Exported done) override;
    void importDocument(Imported done) override;
    std::string path() const { return folder_ + "/" + kFileName; }

private:
    std::string folder_;
};

}  // namespace eng
