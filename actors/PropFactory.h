#pragma once
#include <string>

#include "actors/BaseProp.h"

/// Builds props by kind number.
class PropFactory final {
public:
    /// A new prop of `type`: coins and stars (also for PUTONG and unknown numbers) through
    /// `createStar`, items from their frame at `BaseProp::kItemScore`; kind and authored kind both `type`.
    /// nullptr when the frame is missing.
    static BaseProp* create(int type);
    /// A coin or star rolled from `lrand48`: silver star 20 %, silver coin 20 %, gold coin 30 %,
    /// gold star 30 %. nullptr when the frame is missing.
    static BaseProp* createStar();
    /// Score of a coin or star by its frame name; any frame not listed counts as a gold star.
    static int starScoreForImage(const std::string& frameName);
    /// The coin or star for a roll r in 0..9 (out-of-range rolls count as the last row).
    static const char* starImageForRoll(int roll);
};
