#pragma once
#include <string>
#include <vector>

namespace eng {
class Scene;
}

/// Small scenes that show one engine feature each (`runner --demo NAME`); they double as smoke tests.
/// The scene for `name`, autoreleased; nullptr for an unknown name.
eng::Scene* createEngineDemo(const std::string& name);
/// The names createEngineDemo knows, in display order.
std::vector<std::string> engineDemoNames();
