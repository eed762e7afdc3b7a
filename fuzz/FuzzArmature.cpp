// Armature data files: registered, then every armature they define built and each of its
// movements played for a few frames, so bone, display and keyframe indices are all exercised.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/anim/ArmatureDataManager.h"
#include "fuzz/FuzzWorkspace.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kFramesPerMovement = 8;

/// Armature names the file defines (the manager keeps no list of them).
std::vector<std::string> armatureNames(const uint8_t* data, size_t size) {
    std::vector<std::string> names;
    const nlohmann::json root = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!root.is_object() || !root.contains("armatures") || !root["armatures"].is_array()) return names;
    for (const auto& a : root["armatures"])
        if (a.is_object() && a.contains("name") && a["name"].is_string()) names.push_back(a["name"].get<std::string>());
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const FuzzWorkspace& workspace = FuzzWorkspace::get();
    // Beside a real atlas, so frame names in the input can resolve.
    const char* file = "animation/hero/fuzz.ExportJson";
    workspace.write(file, data, size);
    if (eng::ArmatureDataManager::getInstance().addArmatureFileInfo(file)) {
        for (const std::string& name : armatureNames(data, size)) {
            eng::Armature* armature = eng::Armature::create(name);
            if (!armature) continue;
            const auto definition = eng::ArmatureDataManager::getInstance().getArmatureData(name);
            const int movements = definition ? static_cast<int>(definition->movements.size()) : 0;
            for (int m = 0; m < movements; ++m) {
                armature->getAnimation()->playWithIndex(m);
                for (int f = 0; f < kFramesPerMovement; ++f) armature->update(kFrameSeconds);
                workspace.draw(armature);
            }
            armature->getAnimation()->playWithIndex(movements);  // one past the end
            armature->getAnimation()->play("no such movement");
            armature->update(kFrameSeconds);
        }
    }
    workspace.settle();
    return 0;
}
