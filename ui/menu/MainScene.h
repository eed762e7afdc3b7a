#pragma once
#include "engine/scene/Scene.h"

/// The screen between runs: coin balance, role level, item table, backpack and child screens.
class MainScene final : public eng::Layer {
public:
    /// A new scene holding a new main menu; autoreleased.
    static eng::Scene* createScene();
    /// A new main menu layer; autoreleased, nullptr on failure.
    static MainScene* create();
    bool init() override;
};
