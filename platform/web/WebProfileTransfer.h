#pragma once
#include "engine/platform/ProfileTransfer.h"

namespace eng {

/// The browser's profile transfer: export offers the document as a download named kFileName,
/// import opens the browser's file picker and reads the chosen file (at most kMaxDocumentBytes).
/// Only one import waits at a time: a new one answers the one before with a failure.
class WebProfileTransfer final : public ProfileTransfer {
public:
    void exportDocument(const std::string& document, Exported done) override;
    void importDocument(Imported done) override;
};

}  // namespace eng
