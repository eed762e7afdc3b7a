#pragma once

/// The player's mute. The M key toggles it on every screen and the profile keeps the choice; a
/// session can start muted (--mute) without changing what is saved. Muting silences the output
/// while the sounds play on, so unmuting comes back where the music is. Each toggle says on
/// screen, for a moment, whether the sound is now off or on.
class MuteSwitch final {
public:
    /// The notice's place in the running scene: above the screens, under a question.
    static constexpr int kNoticeTag = 7301;
    static constexpr int kNoticeZ = 90000;

    /// Whether this session starts muted whatever the profile says (until M is pressed).
    static void setSessionMuted(bool muted);
    /// Applies the saved choice, or the session's, to the audio service and starts listening
    /// for M. Called once the profile folder is known, when the application has launched.
    static void install();
    /// Applies the saved choice, or the session's, to the audio service (a profile came in).
    static void applySaved();
    /// Flips the mute, saves the new state at once and shows it.
    static void toggle();
};
