/*
 * Tracks the application constructed last; destroying an earlier one leaves the newer registration
 * in place.
 */
#include "engine/app/Application.h"

namespace eng {
namespace {
Application* gInstance = nullptr;  // not owned
}

Application* Application::getInstance() { return gInstance; }

Application::Application() { gInstance = this; }

Application::~Application() {
    if (gInstance == this) gInstance = nullptr;
}

}  // namespace eng
