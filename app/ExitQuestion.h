#pragma once
#include "engine/platform/DialogHost.h"

/// The question the back key asks before the game quits, in the words of the text table and
/// the game's own art.
eng::Question exitQuestion();
