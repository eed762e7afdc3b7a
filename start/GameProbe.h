#pragma once
#include <string>

/// What a person sees of the game, as one line of JSON for a driver outside the process (the
/// browser test reads it through the page): the screen ("loading", "menu", "run", "results" or
/// "other"), the profile's coins and best score, whether the sound is muted, the pixels a design
/// unit of the art the menu's start button is drawn from ("art": 1, 2 once the finer atlases
/// are read), the hero's state
/// during a run, whether the run is over, and the design position (units, origin bottom-left) of
/// each button a player would press next that is on screen now: start, options, giftTake, giftClose,
/// export, import, optionsBack (the options screen), jump, fly, pause, continue, gameOverClose,
/// resultsClose.
std::string describeGameForProbe();
