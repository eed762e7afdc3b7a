#pragma once

/// The player's mute. The M key toggles it on every screen and the profile keeps the choice; a
/// session can start muted (--mute) without changing what is saved. Muting silences the output
/// while the sounds play on, so unmuting comes back where the music is.
class MuteSwitch final {
public:
    /// Whether this session starts muted whatever the profile says (until M is pressed).
    static void setSessionMuted(bool muted);
    /// Applies the saved choice, or the session's, to the audio service and starts listening
    /// for M. Called once the profile folder is known, when the application has launched.
    static void install();
    /// Flips the mute and saves the new state at once.
    static void toggle();
};
