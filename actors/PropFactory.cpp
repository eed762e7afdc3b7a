/*
 * Builds a prop in one of two ways: a kind whose row has a frame gets that frame and the fixed
 * item score, while any other number goes through a weighted roll. One table, kStarRows, turns the
 * roll into a frame and the frame back into a score.
 */
#include "actors/PropFactory.h"

#include <cstdlib>
#include <iterator>

#include "actors/PropKinds.h"

namespace {

constexpr double kRandRange = 2147483648.0;  // lrand48 draws in [0, 2^31)
constexpr int kRollRange = 10;

/// Coin-and-star rows: a roll below `belowRoll` picks the row (rows in ascending order).
struct StarRow {
    int belowRoll;
    const char* frame;
    int score;
};
constexpr StarRow kStarRows[] = {
    {2, "yinxing.png", 22},  // silver star
    {4, "yinbi.png", 27},    // silver coin
    {7, "jinbi.png", 69},    // gold coin
    {kRollRange, "jinxing.png", 41},  // gold star: also every roll past the table
};

}  // namespace

BaseProp* PropFactory::create(int type) {
    BaseProp* prop = nullptr;
    if (const char* frame = propKind(type).frame) {
        prop = BaseProp::createWithSpriteFrameName(frame);
        if (!prop) return nullptr;
        prop->setYuanImage(frame);
        prop->setScore(BaseProp::kItemScore);
    } else {
        prop = createStar();
        if (!prop) return nullptr;
    }
    // The requested number is stored even after a roll, so the rolled coin or star shows only in
    // the frame and score.
    prop->setType(static_cast<BaseProp::PropType>(type));
    prop->setYuanType(static_cast<BaseProp::PropType>(type));
    return prop;
}

BaseProp* PropFactory::createStar() {
    // The quotient stays below 1, so truncation gives 0..9; a draw of 2^30 gives 0.5 and roll 5.
    const int roll = static_cast<int>(static_cast<double>(lrand48()) / kRandRange * kRollRange);
    const char* frame = starImageForRoll(roll);
    BaseProp* prop = BaseProp::createWithSpriteFrameName(frame);
    if (!prop) return nullptr;
    prop->setYuanImage(frame);
    prop->setScore(starScoreForImage(frame));
    return prop;
}

const char* PropFactory::starImageForRoll(int roll) {
    for (const StarRow& row : kStarRows) {
        // The first limit above the roll wins, hence the ascending rows: 5 fails 2 and 4, then
        // takes the 7 row.
        if (roll < row.belowRoll) return row.frame;
    }
    return kStarRows[std::size(kStarRows) - 1].frame;
}

int PropFactory::starScoreForImage(const std::string& frameName) {
    for (const StarRow& row : kStarRows) {
        if (frameName == row.frame) return row.score;
    }
    return kStarRows[std::size(kStarRows) - 1].score;
}
