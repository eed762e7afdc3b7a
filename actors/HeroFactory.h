#pragma once

class BaseHero;

/// Builds complete heroes: the kind's node, its role animation and its effect animation.
class HeroFactory final {
public:
    enum HeroType {
        NIAN = 2000,
        CHAZIMO = 2001,
        DOUBI = 2002,
    };

    /// A hero of `type`, falling with its update scheduled; autoreleased. nullptr for a type not
    /// in `HeroType` or when the kind's image cannot be loaded.
    static BaseHero* create(int type);
};
