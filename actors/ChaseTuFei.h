#pragma once
#include <string>

#include "actors/BaseChase.h"

/// The bandit chaser, armature "enemy".
class ChaseTuFei final : public BaseChase {
public:
    /// A running chaser of the armature `name`; autoreleased, nullptr if the armature is unknown.
    static ChaseTuFei* create(const std::string& name);

    /// Kind 10001, running, with the slide's frame events wired up.
    void initChase() override;
};
