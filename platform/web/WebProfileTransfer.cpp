/*
 * Exchanges documents with the player through the page. An export is answered before the call
 * returns, while an import parks its callback until the page reports the chosen file.
 */
#include "platform/web/WebProfileTransfer.h"

#include <emscripten.h>

#include <utility>

extern "C" int runner_page_download(const char* bytes, int size, const char* fileName);
extern "C" void runner_page_choose_file(int maxBytes);

namespace {
eng::ProfileTransfer::Imported g_waiting;
}  // namespace

/// The page's answer to runner_page_choose_file: the file's bytes, or size -1 when none came.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_profile_chosen(const char* bytes, int size) {
    // The slot is emptied before the callback runs, so a callback that starts another import does
    // not have its new request wiped.
    eng::ProfileTransfer::Imported done = std::move(g_waiting);
    g_waiting = nullptr;
    if (!done) return;
    if (size < 0) done(false, "");
    else done(true, std::string(bytes, static_cast<size_t>(size)));
}

namespace eng {

void WebProfileTransfer::exportDocument(const std::string& document, Exported done) {
    const bool ok = runner_page_download(document.data(), static_cast<int>(document.size()), kFileName) != 0;
    done(ok, ok ? kFileName : "");
}

void WebProfileTransfer::importDocument(Imported done) {
    if (Imported before = std::exchange(g_waiting, std::move(done))) before(false, "");
    runner_page_choose_file(static_cast<int>(kMaxDocumentBytes));
}

}  // namespace eng
