/*
 * Turns the command words into a CommandLine value and writes the help text, both from one table,
 * so what is accepted and what is documented stay in step. parse() builds getopt_long's option
 * list from the table, lets each row check and store its own value, and then tests for options
 * that exclude one another. The first problem ends the scan and is left as text in `error`;
 * nothing is printed here. The scan runs on getopt's global state, which parse() resets on entry,
 * so two calls must not overlap.
 */
#include "cli/CommandLine.h"

#include "cli/WindowFit.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "app/Language.h"

namespace {

// The caps also keep the later casts from long to int lossless: 100,000,000 frames is well below
// an int's 2,147,483,647. Raising one past that would need a wider field too.
constexpr long kMaxFrames = 100'000'000;  // about 19 days of steps; more is a typo
constexpr long kMaxWindowSide = 16384;    // pixels
constexpr long kMaxRuns = 1'000'000;
constexpr long kMaxMinutes = 100'000;     // about 70 days of game time
constexpr int kHelpColumn = 22;           // where the option descriptions start in --help

// Takes a whole decimal number within [min, max] and leaves `out` untouched on failure. As strtol
// does, it accepts leading spaces and a sign.
bool parseLong(const char* text, long min, long max, long& out) {
    if (!text || !*text) return false;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Text with no digits needs no test of its own: for "abc" `end` stays at the "a", and for
    // "12x" it stops at the "x", so both fail on the leftover character.
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool parseWindowSize(const char* text, int& w, int& h) {
    if (!text) return false;
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    // Splits at the first "x": "800x480" gives "800" and "480". "800x" fails on the empty height
    // and "800x480x2" on the leftover "x2". Both sides are parsed before either is stored, so a
    // bad height does not leave a new width behind.
    const std::string width(text, x);
    long lw = 0, lh = 0;
    if (!parseLong(width.c_str(), 1, kMaxWindowSide, lw) || !parseLong(x + 1, 1, kMaxWindowSide, lh)) return false;
    w = int(lw);
    h = int(lh);
    return true;
}

/// One option: its name, the name of its value (nullptr for a switch), its --help line (a
/// "\n" continues it on the next line) and what it does to the parsed line. `apply` returns
/// "" or the problem with the value.
struct Option {
    const char* name;
    const char* value;
    const char* help;
    // A plain function pointer, so a row's lambda cannot capture anything; all it changes must be
    // reached through `c`. Switch rows ignore the second argument.
    std::string (*apply)(CommandLine& c, const char* value);
};

// The option is named without its dashes, as in the table: badValue("frames", "a frame count",
// "5x") gives "--frames: not a frame count: 5x".
std::string badValue(const char* option, const char* what, const char* value) {
    return std::string("--") + option + ": not " + what + ": " + value;
}

// The order is the order of --help. A new option is one row here and a field in CommandLine.
const Option kOptions[] = {
    {"headless", nullptr, "no window; drawing is skipped", [](CommandLine& c, const char*) {
         c.headless = true;
         return std::string();
     }},
    {"frames", "N", "run N logic steps (1/60 s each), then quit", [](CommandLine& c, const char* v) {
         long n = 0;
         if (!parseLong(v, 0, kMaxFrames, n)) return badValue("frames", "a frame count", v);
         c.loop.frames = int(n);
         return std::string();
     }},
    {"screenshot", "FILE", "draw the last step offscreen and write it as PNG (no display needed)",
     [](CommandLine& c, const char* v) {
         c.loop.screenshot = v;
         return std::string();
     }},
    {"window", "WxH", "window size in pixels (default 800x480)", [](CommandLine& c, const char* v) {
         if (!parseWindowSize(v, c.loop.windowWidth, c.loop.windowHeight)) return badValue("window", "a size WxH", v);
         return std::string();
     }},
    {"fullscreen", nullptr, "fill the screen (F11 or Alt+Enter switch while playing)", [](CommandLine& c, const char*) {
         c.loop.fullscreen = true;
         return std::string();
     }},
    {"fit", "exact|letterbox",
     "stretch the picture to the window, or keep its shape between bars,\nfor this session (default: the options screen's choice, else exact)",
     [](CommandLine& c, const char* v) {
         // The result is stored before it is tested, so a bad word leaves `fit` empty and the
         // problem is reported from that.
         c.fit = WindowFit::parse(v);
         return c.fit ? std::string() : badValue("fit", "exact or letterbox", v);
     }},
    {"seed", "N", "start the game clock at second N and advance it with the steps",
     [](CommandLine& c, const char* v) {
         long n = 0;
         if (!parseLong(v, 0, 0x7fffffffL, n)) return badValue("seed", "a non-negative number", v);
         c.seed = n;
         return std::string();
     }},
    {"data-dir", "DIR",
     "profile folder (default: $RUNNER_DATA_DIR, else a new temporary one\nfor --autoplay and --replay, else $XDG_DATA_HOME/runner, else\n~/.local/share/runner)",
     [](CommandLine& c, const char* v) {
         c.dataDir = v;
         return std::string();
     }},
    {"assets", "DIR",
     "asset folder (default: $RUNNER_ASSETS, else the installed one,\nelse the source tree's for a build, else ./assets)",
     [](CommandLine& c, const char* v) {
         c.assetsDir = v;
         return std::string();
     }},
    {"lang", "en|zh", "language of the game's words for this session (default: the options\nscreen's choice, else the system's)",
     [](CommandLine& c, const char* v) {
         if (!Language::isKnown(v)) return badValue("lang", "a language the game has (en, zh)", v);
         c.language = v;
         return std::string();
     }},
    {"demo", "NAME", "show an engine demo: sprites, labels", [](CommandLine& c, const char* v) {
         c.demo = v;
         return std::string();
     }},
    {"verbose", nullptr, "show every log line, diagnostics too (also RUNNER_LOG=debug)",
     [](CommandLine& c, const char*) {
         c.verbose = true;
         return std::string();
     }},
    {"mute", nullptr, "start with the sound off, keeping the saved choice (M toggles it)",
     [](CommandLine& c, const char*) {
         c.mute = true;
         return std::string();
     }},
    {"autoplay", nullptr, "let the game play itself (fast when headless)", [](CommandLine& c, const char*) {
         c.autoplay = true;
         return std::string();
     }},
    {"runs", "N", "with --autoplay: quit after N runs", [](CommandLine& c, const char* v) {
         long n = 0;
         // The lowest count is 1, so a typed 0 is refused rather than taken as the "no limit" it
         // means in Autopilot::Options.
         if (!parseLong(v, 1, kMaxRuns, n)) return badValue("runs", "a run count", v);
         c.runs = int(n);
         return std::string();
     }},
    {"minutes", "M", "with --autoplay: quit after M minutes of game time", [](CommandLine& c, const char* v) {
         long n = 0;
         if (!parseLong(v, 1, kMaxMinutes, n)) return badValue("minutes", "a number of minutes", v);
         c.minutes = double(n);
         return std::string();
     }},
    {"record", "FILE", "write the seed and every input with its frame number to FILE",
     [](CommandLine& c, const char* v) {
         c.recordFile = v;
         return std::string();
     }},
    {"replay", "FILE", "play a recorded session again, headless, frame for frame", [](CommandLine& c, const char* v) {
         c.replayFile = v;
         return std::string();
     }},
    {"show-boxes", nullptr, "draw the collision rectangles over the run", [](CommandLine& c, const char*) {
         c.showBoxes = true;
         return std::string();
     }},
    {"check-levels", nullptr, "prove every level passable, print the report and quit", [](CommandLine& c, const char*) {
         c.checkLevels = true;
         return std::string();
     }},
    {"print-rules", nullptr, "print the rules the level tools build with (JSON) and quit", [](CommandLine& c, const char*) {
         c.printRules = true;
         return std::string();
     }},
    {"version", nullptr, "print the version and quit", [](CommandLine& c, const char*) {
         c.version = true;
         return std::string();
     }},
    {"help", nullptr, "this text (also -h)", [](CommandLine& c, const char*) {
         c.help = true;
         return std::string();
     }},
};

// What --help (and the manual page) tell after the options.
constexpr const char* kKeysNote =
    "keys (in a run): Space or Up hold the jump button, F or Right-Shift hold the fly button,\n"
    "  S the skill button, 1 2 3 the backpack items from the top down, P pause, Escape asks\n"
    "  whether to quit; a mouse click is a touch everywhere\n"
    "keys (anywhere): M the sound off or on, remembered in the profile\n"
    "game controller (plugged in at any time): south button holds jump, east or a shoulder\n"
    "  holds fly, west the skill, D-pad up/left/right the items from the top down, Start\n"
    "  pause, Back/Select back; in the menus the D-pad (or the arrow keys) moves the focus\n"
    "  and the south button (or Enter) presses it\n";
constexpr const char* kExitStatusNote =
    "exit status: 0 done, 1 the game or a check failed, 2 the command line or a named file\n"
    "  or folder is wrong\n";

constexpr int kHelpShort = 'h';
// Keeping row codes from 256 up also keeps them apart from "?" and ":", which getopt_long returns
// for problems.
constexpr int kFirstOption = 0x100;  // getopt_long's code of kOptions[0]; above every short option and 0

/// The row of a getopt_long code, or nullptr (0 is what an unknown long option reports).
const Option* optionOf(int code) {
    // Code 0x101 gives row 1, while "h" (104) or 0 gives a negative index and so nullptr.
    const int i = code - kFirstOption;
    return i >= 0 && i < int(std::size(kOptions)) ? &kOptions[i] : nullptr;
}

std::string buildUsage() {
    std::string out = "usage: runner [options]   (--opt VALUE and --opt=VALUE are the same)\n";
    for (const Option& o : kOptions) {
        std::string head = std::string("  --") + o.name + (o.value ? std::string(" ") + o.value : "");
        // The name must leave at least one space before column 22. "  --fit exact|letterbox" is 23
        // characters, so its description starts on the next line.
        if (head.size() >= kHelpColumn) head += "\n";  // a long name stands on its own line
        // A short head is padded up to column 22. One that just got a line break is 22 or longer,
        // so it grows by 22 spaces, which all fall on the new line and reach the same column.
        head.resize(head.size() < kHelpColumn ? kHelpColumn : head.size() + kHelpColumn, ' ');
        out += head;
        for (const char* c = o.help; *c; ++c) {
            out += *c;
            // Indents the continued line of a description to the same column as its first.
            if (*c == '\n') out.append(kHelpColumn, ' ');
        }
        out += '\n';
    }
    out += "\n";
    out += kKeysNote;
    out += "\n";
    out += kExitStatusNote;
    return out;
}

}  // namespace

std::vector<CommandLine::OptionDoc> CommandLine::optionDocs() {
    std::vector<OptionDoc> docs;
    for (const Option& o : kOptions) docs.push_back({o.name, o.value, o.help});
    return docs;
}

const char* CommandLine::keysNote() { return kKeysNote; }

const char* CommandLine::exitStatusNote() { return kExitStatusNote; }

const char* CommandLine::usage() {
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // for callers.
    static const std::string text = buildUsage();
    return text.c_str();
}

// On a problem the result still holds what the options before it set, so `error` has to be looked
// at before the other fields. When an option with a value is repeated, the later one wins.
CommandLine CommandLine::parse(int argc, const char* const* argv, const char* envDataDir) {
    CommandLine c;
    // Set before the scan so that --data-dir overrides it; an empty variable counts as unset.
    if (envDataDir && *envDataDir) c.dataDir = envDataDir;
    std::vector<option> table;
    // The code of a row is its index plus kFirstOption, which optionOf() reverses, so rows can be
    // moved or inserted freely. getopt_long also accepts unique beginnings of names: "--vers"
    // works, but "--ver" fits both verbose and version and is refused. A new name can therefore
    // make a shortened one ambiguous.
    for (const Option& o : kOptions)
        table.push_back({o.name, o.value ? required_argument : no_argument, nullptr, kFirstOption + int(&o - kOptions)});
    // getopt_long finds the end of the list by this all-zero row.
    table.push_back({nullptr, 0, nullptr, 0});
    // "+": stop at the first word that is not an option and never reorder argv, which is why
    // the const_cast is safe; ":": report a missing value apart from an unknown option.
    char* const* args = const_cast<char* const*>(argv);
    // With glibc, 0 rather than 1 also makes getopt read the "+" mode again and drop its place
    // inside the last word.
    optind = 0;  // a fresh scan on every call
    opterr = 0;  // problems are reported through `error`
    // `error` is tested before the next word is fetched, so a later problem cannot replace the
    // first.
    for (int got; c.error.empty() && (got = getopt_long(argc, args, "+:h", table.data(), nullptr)) != -1;) {
        // For a missing value or an unknown long name this is the option as typed. For "--frames
        // 5x" it is "5x", which is why the rows name their option themselves through badValue().
        const char* word = argv[optind - 1];
        // On a problem the option's code is in optopt, not in `got`. "--headless=1" returns "?"
        // with optopt 0x100, so row 0 is found and the message says it takes no value; an unknown
        // name leaves no row and falls through to the last branch.
        const Option* known = optionOf(got == '?' || got == ':' ? optopt : got);
        // "h" has no row in the table, so it must be handled before the final branch, which would
        // call it unknown.
        if (got == kHelpShort) c.help = true;
        else if (got == ':' && known) c.error = std::string(word) + " needs a value (" + known->value + ")";
        else if (got == '?' && known) c.error = std::string(word) + ": this option takes no value";
        else if (known) c.error = known->apply(c, optarg);
        else c.error = "unknown or ambiguous option: " + std::string(word);
    }
    // optind is now the first word the scan did not take. In "runner --mute foo --headless" it
    // stops at "foo", which is reported, and --headless is not applied.
    if (c.error.empty() && optind < argc) c.error = "unexpected argument: " + std::string(argv[optind]);
    // Pairs are checked after the scan, since either option may come first.
    if (c.error.empty() && !c.recordFile.empty() && !c.replayFile.empty())
        c.error = "--record and --replay cannot be used together";
    if (c.error.empty() && c.autoplay && !c.replayFile.empty())
        c.error = "--autoplay and --replay cannot be used together: the replay plays the recorded touches";
    return c;
}
