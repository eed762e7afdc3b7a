#pragma once
#include <string>

#include "actors/BaseHero.h"

/// Hero kind whose skill speeds the world up by 500 units/s until it ends or a dash starts.
class HeroNian final : public BaseHero {
public:
    /// Bare hero without the state machine running; autoreleased, nullptr on failure.
    static HeroNian* create();
    /// Hero from its collision image, falling, with its update scheduled; nullptr when the image
    /// cannot be loaded.
    static HeroNian* create(const std::string& file);
    static HeroNian* create(const std::string& file, const eng::Rect& rect);

    void jineng() override;
    void close_jineng() override;
};
