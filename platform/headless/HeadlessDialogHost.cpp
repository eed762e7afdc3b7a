#include "platform/headless/HeadlessDialogHost.h"

#include "engine/base/Log.h"

namespace eng {

bool HeadlessDialogHost::confirm(const std::string& title, const std::string& message) {
    log("HostDialog: \"%s\" / \"%s\" asked headless, answered cancel", title.c_str(), message.c_str());
    return false;
}

}  // namespace eng
