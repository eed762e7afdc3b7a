#pragma once
#include <string>

#include "actors/BaseHero.h"

/// Hero kind whose skill enlarges the hero until it ends.
class HeroDouBi final : public BaseHero {
public:
    /// Bare hero without the state machine running; autoreleased, nullptr on failure.
    static HeroDouBi* create();
    /// Hero from its collision image, falling, with its update scheduled; nullptr when the image
    /// cannot be loaded.
    static HeroDouBi* create(const std::string& file);
    static HeroDouBi* create(const std::string& file, const eng::Rect& rect);

    void jineng() override;
    void close_jineng() override;
};
