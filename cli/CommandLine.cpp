#include "cli/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr long kMaxFrames = 100'000'000;  // about 19 days of steps; more is a typo
constexpr long kMaxWindowSide = 16384;    // pixels
constexpr long kMaxRuns = 1'000'000;
constexpr long kMaxMinutes = 100'000;     // about 70 days of game time

bool parseLong(const char* text, long min, long max, long& out) {
    if (!text || !*text) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseWindowSize(const char* text, int& w, int& h) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    const std::string width(text, x);
    long lw = 0, lh = 0;
    if (!parseLong(width.c_str(), 1, kMaxWindowSide, lw) || !parseLong(x + 1, 1, kMaxWindowSide, lh)) return false;
    w = int(lw);
    h = int(lh);
    return true;
}

}  // namespace

const char* CommandLine::usage() {
    return "usage: runner [options]\n"
           "  --headless          no window; drawing is skipped\n"
           "  --frames N          run N logic steps (1/60 s each), then quit\n"
           "  --screenshot FILE   draw the last step offscreen and write it as PNG (no display needed)\n"
           "  --window WxH        window size in pixels (default 800x480)\n"
           "  --fullscreen        fill the screen\n"
           "  --seed N            start the game clock at second N and advance it with the steps\n"
           "  --data-dir DIR      profile folder (default: $RUNNER_DATA_DIR)\n"
           "  --assets DIR        asset folder (default: $RUNNER_ASSETS, else the installed one,\n"
           "                      else the source tree's for a build, else ./assets)\n"
           "  --demo NAME         show an engine demo: sprites, labels\n"
           "  --autoplay          let the game play itself (fast when headless)\n"
           "  --runs N            with --autoplay: quit after N runs\n"
           "  --minutes M         with --autoplay: quit after M minutes of game time\n"
           "  --record FILE       write the seed and every input with its frame number to FILE\n"
           "  --replay FILE       play a recorded session again, headless, frame for frame\n"
           "  --show-boxes        draw the collision rectangles over the run\n"
           "  --check-levels      prove every level passable, print the report and quit (1 on failure)\n"
           "  --version           print the version and quit\n"
           "  --help              this text\n"
           "\n"
           "keys (in a run): Space or Up hold the jump button, F or Right-Shift hold the fly button,\n"
           "  S the skill button, 1 2 3 the backpack items, P pause, Escape asks whether to quit;\n"
           "  a mouse click is a touch everywhere\n";
}

CommandLine CommandLine::parse(int argc, const char* const* argv, const char* envDataDir) {
    CommandLine c;
    if (envDataDir) c.dataDir = envDataDir;
    for (int i = 1; i < argc && c.error.empty(); ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&](const char* what) {
            if (value) { ++i; return true; }
            c.error = std::string(arg) + " needs " + what;
            return false;
        };
        long n = 0;
        if (arg == "--help" || arg == "-h") c.help = true;
        else if (arg == "--version") c.version = true;
        else if (arg == "--headless") c.headless = true;
        else if (arg == "--fullscreen") c.loop.fullscreen = true;
        else if (arg == "--autoplay") c.autoplay = true;
        else if (arg == "--check-levels") c.checkLevels = true;
        else if (arg == "--show-boxes") c.showBoxes = true;
        else if (arg == "--frames") {
            if (!needValue("a number of frames")) break;
            if (parseLong(value, 0, kMaxFrames, n)) c.loop.frames = int(n);
            else c.error = "--frames: not a frame count: " + std::string(value);
        } else if (arg == "--seed") {
            if (!needValue("a number")) break;
            if (parseLong(value, 0, 0x7fffffffL, n)) c.seed = n;
            else c.error = "--seed: not a non-negative number: " + std::string(value);
        } else if (arg == "--runs") {
            if (!needValue("a number of runs")) break;
            if (parseLong(value, 1, kMaxRuns, n)) c.runs = int(n);
            else c.error = "--runs: not a run count: " + std::string(value);
        } else if (arg == "--minutes") {
            if (!needValue("a number of minutes")) break;
            if (parseLong(value, 1, kMaxMinutes, n)) c.minutes = double(n);
            else c.error = "--minutes: not a number of minutes: " + std::string(value);
        } else if (arg == "--record") {
            if (needValue("a file name")) c.recordFile = value;
        } else if (arg == "--replay") {
            if (needValue("a file name")) c.replayFile = value;
        } else if (arg == "--window") {
            if (!needValue("a size WxH")) break;
            if (!parseWindowSize(value, c.loop.windowWidth, c.loop.windowHeight))
                c.error = "--window: not a size WxH: " + std::string(value);
        } else if (arg == "--screenshot") {
            if (needValue("a file name")) c.loop.screenshot = value;
        } else if (arg == "--data-dir") {
            if (needValue("a folder")) c.dataDir = value;
        } else if (arg == "--assets") {
            if (needValue("a folder")) c.assetsDir = value;
        } else if (arg == "--demo") {
            if (needValue("a demo name")) c.demo = value;
        } else {
            c.error = "unknown option: " + std::string(arg);
        }
    }
    if (c.error.empty() && !c.recordFile.empty() && !c.replayFile.empty())
        c.error = "--record and --replay cannot be used together";
    if (c.error.empty() && c.autoplay && !c.replayFile.empty())
        c.error = "--autoplay and --replay cannot be used together: the replay plays the recorded touches";
    return c;
}
