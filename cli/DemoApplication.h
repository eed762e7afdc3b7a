#pragma once
#include <string>

#include "engine/app/Application.h"

/// Shows one engine demo scene; the runner uses it until the game's own start-up takes over.
class DemoApplication final : public eng::Application {
public:
    explicit DemoApplication(std::string demoName) : demo_(std::move(demoName)) {}
    bool applicationDidFinishLaunching() override;

private:
    std::string demo_;
};
