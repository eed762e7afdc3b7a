// Writes the manual page (section 6) from the command line's own option table and notes, so
// the page and --help cannot tell different things.
//   make_manual VERSION DATE SUMMARY > runner.6
#include <cstdio>
#include <string>

#include "cli/CommandLine.h"

namespace {

/// `text` as roff prints it: backslashes and minus signs escaped, and a line never starting
/// with what roff would take for a request.
std::string roff(const std::string& text) {
    std::string out;
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && (c == '.' || c == '\'')) out += "\\&";
        if (c == '\\') out += "\\e";
        else if (c == '-') out += "\\-";
        else out += c;
        lineStart = c == '\n';
    }
    return out;
}

/// A --help description as one line: its breaks were only for the terminal's width.
std::string joined(const char* help) {
    std::string out = help;
    for (char& c : out)
        if (c == '\n') c = ' ';
    return out;
}

/// A note as it stands in --help, unfilled so its indents stay.
std::string preformatted(const char* note) { return ".nf\n" + roff(note) + ".fi\n"; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: make_manual VERSION DATE SUMMARY\n", stderr);
        return 2;
    }
    std::string page = ".TH RUNNER 6 \"" + roff(argv[2]) + "\" \"runner " + roff(argv[1]) + "\" \"Games\"\n";
    page += ".SH NAME\nrunner \\- " + roff(argv[3]) + "\n";
    page += ".SH SYNOPSIS\n.B runner\n[\\fIoptions\\fR]\n";
    page += ".SH DESCRIPTION\n"
            "The hero runs on its own through an endless level; you jump, fly, fire the role's skill "
            "and use the items in your backpack while a bandit chases you.\n"
            "Without options the game opens a window; with no display it says how to play headless.\n";
    page += ".SH OPTIONS\n";
    for (const CommandLine::OptionDoc& option : CommandLine::optionDocs()) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely of a literal added to a temporary.
        page.append(".TP\n\\fB").append(roff(std::string("--") + option.name)).append("\\fR");
        if (option.value) page.append(" \\fI").append(roff(option.value)).append("\\fR");
        page.append("\n").append(roff(joined(option.help))).append("\n");
    }
    page += ".SH KEYS\n" + preformatted(CommandLine::keysNote());
    page += ".SH EXIT STATUS\n" + preformatted(CommandLine::exitStatusNote());
    page += ".SH ENVIRONMENT\n"
            ".TP\n.B RUNNER_DATA_DIR\nthe profile folder, as \\fB\\-\\-data\\-dir\\fR\n"
            ".TP\n.B XDG_DATA_HOME\nthe profile is kept in its folder \\fIrunner\\fR when it is an absolute path\n"
            ".TP\n.B RUNNER_ASSETS\nthe game's files, as \\fB\\-\\-assets\\fR\n"
            ".TP\n.B RUNNER_FONT\nthe font file the labels are drawn with\n"
            ".TP\n.B RUNNER_LOG\nthe least log level the terminal shows: debug, info, warning or error\n";
    page += ".SH FILES\n"
            ".TP\n.I ~/.local/share/runner/settings.xml\nthe profile, unless the variables above name another folder\n";
    std::fputs(page.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
