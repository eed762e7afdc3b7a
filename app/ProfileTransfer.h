#pragma once
#include <functional>
#include <map>
#include <string>

/// The player's profile out of the game and back in, through the platform's transfer (a file on
/// the desktop). An incoming profile is checked whole before anything is replaced: a settings
/// document, every key one the game keeps (or one of our own "runner." keys), every value one
/// its key can hold. The profile it replaces is kept beside it, and the game reads the new one
/// at once.
namespace ProfileTransfer {

/// Whether this platform can move a profile at all.
bool isAvailable();
/// Hands the profile as it is now to the platform; `done(ok, where)`.
void exportProfile(std::function<void(bool ok, const std::string& where)> done);
/// Asks the platform for a profile and takes it when it is sound; `done(ok)`. On success the
/// shared profile, the options and the language are read again from it.
void importProfile(std::function<void(bool ok)> done);

/// Why `values` cannot be a profile ("" when they can): the check importProfile makes.
std::string whyNotAProfile(const std::map<std::string, std::string>& values);

}  // namespace ProfileTransfer
