#pragma once

/// Makes the program's exit code say whether its standard output was written: at exit the
/// output is flushed and closed, and when that fails (a full disk, a closed pipe's reader gone
/// wrong) one line goes to standard error and the program exits 1 instead of 0. A report, a
/// `--help` or an autopilot's lines that never reached their file are a failure, not a success.
void checkStandardOutputAtExit();
