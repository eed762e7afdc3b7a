#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/app/LoopOptions.h"

/// The runner's options. Parsing never exits: errors are reported in `error`.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autoplay = false;      // the game plays itself (used by headless play-throughs)
    bool showBoxes = false;     // draw the collision rectangles over the run
    bool checkLevels = false;   // prove the six levels passable, print the report and quit
    bool printRules = false;    // print the rules the level tools read and quit
    bool mute = false;          // this session starts without sound; the saved choice stays
    bool verbose = false;       // the terminal shows every log line, not only warnings and errors
    int runs = 0;               // --autoplay: runs before quitting; 0 = no limit
    double minutes = 0;         // --autoplay: game minutes before quitting; 0 = no limit
    std::optional<long> seed;   // start second of the virtual clock
    std::string recordFile;     // session input written here ("" for none)
    std::string replayFile;     // session input read from here and played headless
    std::optional<std::string> dataDir;  // profile folder, as given (even ""); none keeps the default
    std::string assetsDir;      // asset root; "" keeps the default
    std::string demo;           // engine demo to show instead of the game
    std::optional<std::string> language;  // --lang: a code Language::isKnown accepts
    std::optional<eng::FitMode> fit;      // --fit: asked for now; otherwise the remembered one
    eng::LoopOptions loop;
    std::string error;          // first problem found; "" when the line is valid

    /// Parses argv; `envDataDir` (RUNNER_DATA_DIR, may be nullptr; "" counts as unset) is the
    /// profile folder when --data-dir is not given.
    static CommandLine parse(int argc, const char* const* argv, const char* envDataDir);
    /// The --help text.
    static const char* usage();
    /// A row of the option table: its name, its value's name (nullptr for a switch) and its
    /// description ("\n" where --help breaks the line).
    struct OptionDoc {
        const char* name;
        const char* value;
        const char* help;
    };
    static std::vector<OptionDoc> optionDocs();
    /// What --help tells after the options: the keys and controllers, then the exit status.
    static const char* keysNote();
    static const char* exitStatusNote();
};
