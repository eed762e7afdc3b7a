#pragma once

/// What a run needs beyond the menu's files: the run's atlases and animations
/// (ResourceLists::runAtlases, runAnimations). They load behind the menu, one image a frame, once
/// the menu is up and their files are there (the browser streams them in after the menu's, and
/// says so through `filesArrived`); a run asked for before they are in waits for them
/// (start/RunWaitLayer). An atlas that fails counts as done, as on the loading screen.
namespace RunResources {

/// The platform's word that the run's files are not there yet (the browser, before the rest of
/// its download has arrived); until then nothing of the run is loaded.
void expectFiles();
/// Whether the run's files are there (always, unless `expectFiles` was said and they have not
/// arrived yet).
bool filesAreHere();
/// The share of the run's files received so far, 0 to 1 (the waiting screen's bar shows it).
void filesReceived(float share);
/// The run's files are all there: their loads start once the menu is up.
void filesArrived();
/// The menu is up: the run's loads start once their files are there.
void menuIsUp();
/// Every run atlas and animation is in (or failed and counted).
bool ready();
/// How far the run's part has come, 0 to 1: its files, then its images.
float share();
/// The loading screen asks for the run's part with the menu's (every file is there): nothing
/// loads behind the menu, and `markReady` follows once it is in.
void askedWithTheMenu();
/// Marks everything as loaded, for tools and tests that registered it all at once.
void markReady();
/// Back to the state of a new process (tests).
void reset();

}  // namespace RunResources
