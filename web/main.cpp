// The game in a web page: the same application as on the desktop, with its files preloaded
// below /assets, the profile in the browser's storage below /data and the label font shipped
// beside the assets.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/Language.h"
#include "engine/platform/Platform.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/SettingsStore.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/web/WebMainLoop.h"
#include "platform/web/WebProfileTransfer.h"
#include "platform/web/WebVibrator.h"
#include "start/AppDelegate.h"
#include "start/GameProbe.h"
#include "start/RunResources.h"
#include "start/ScaledArt.h"

extern "C" void runner_page_language(const char* code);
extern "C" void runner_page_limit_canvas(int width, int height);

/// The page's view of the game (its tests read it); the string stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* runner_probe() {
    static std::string last;
    last = describeGameForProbe();
    return last.c_str();
}

/// The page's word on the rest of the download (what only runs need): its share received so
/// far, then its arrival once its files are written below /assets.
extern "C" EMSCRIPTEN_KEEPALIVE void runner_rest_received(float share) { RunResources::filesReceived(share); }
extern "C" EMSCRIPTEN_KEEPALIVE void runner_rest_arrived() { RunResources::filesArrived(); }

/// Whether the game draws the finer atlases (the page then downloads them), their arrival below
/// /assets/2x, and one atlas read again with them a call while the page calls (one a frame).
extern "C" EMSCRIPTEN_KEEPALIVE int runner_finer_art_wanted() { return ScaledArt::inUse() ? 1 : 0; }
extern "C" EMSCRIPTEN_KEEPALIVE void runner_finer_art_arrived() { ScaledArt::filesArrived(); }
extern "C" EMSCRIPTEN_KEEPALIVE int runner_finer_art_read_next() { return ScaledArt::readNext() ? 1 : 0; }

namespace {
/// The language the address asks for (?lang=en), else the one chosen before, else the browser's.
std::optional<std::string> requestedLanguage() {
    const std::string asked = emscripten_run_script_string("new URLSearchParams(location.search).get('lang') || ''");
    if (Language::isKnown(asked)) return asked;
    if (eng::SettingsStore::getInstance().hasKey(Language::kSettingKey)) return std::nullopt;
    const std::string browser = emscripten_run_script_string("(navigator.language || '').slice(0, 2)");
    if (Language::isKnown(browser)) return browser;
    return std::nullopt;
}
}  // namespace

int main() {
    // Both folders are made ready by the page before main runs (platform/web/WebStorage.js).
    // Decoding and text as on the desktop, with the font the page ships; the window's own
    // services follow when it opens.
    setenv("RUNNER_FONT", "/fonts/labels.ttf", 1);
    eng::installDefaultPlatformServices();
    eng::Platform::setVibrator(std::make_shared<eng::WebVibrator>());
    eng::Platform::setProfileTransfer(std::make_shared<eng::WebProfileTransfer>());
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot("/assets");
    files.setWritablePath("/data");
    const std::string language = Language::choose(requestedLanguage(), eng::SettingsStore::getInstance());
    Language::apply(language);
    runner_page_language(language.c_str());
    // No worker threads in the page: images decode as they are asked for and still arrive a frame later.
    eng::TextureCache::getInstance().setDecodeInline(true);
    static eng::SdlAudio audio;
    eng::AudioEngine::setInstance(&audio);
    // The run's files arrive behind the menu's (web/page/page.js).
    RunResources::expectFiles();
    // A canvas finer than the finest art adds pixels to draw and swap but no detail.
    const eng::Size design = eng::Director::getInstance().getWinSize();
    runner_page_limit_canvas(int(design.width * ScaledArt::kPixelsPerUnit), int(design.height * ScaledArt::kPixelsPerUnit));
    static AppDelegate game;
    return eng::startWebLoop(game) ? 0 : 1;
}
