#pragma once
#include <string>

#include "actors/BaseHero.h"

/// Hero kind whose skill turns the chaser into a sheep when it ends.
class HeroChaZiMo final : public BaseHero {
public:
    /// Bare hero without the state machine running; autoreleased, nullptr on failure.
    static HeroChaZiMo* create();
    /// Hero from its collision image, falling, with its update scheduled; nullptr when the image
    /// cannot be loaded.
    static HeroChaZiMo* create(const std::string& file);
    static HeroChaZiMo* create(const std::string& file, const eng::Rect& rect);

    void jineng() override;
    void close_jineng() override;
};
