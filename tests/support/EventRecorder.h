#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/NotificationCenter.h"

/// Records, in order, every post of the event names it listens to; it stops listening when
/// told to or when it is destroyed.
class EventRecorder {
public:
    EventRecorder() = default;
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    ~EventRecorder() { stop(); }

    void listen(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            eng::NotificationCenter::getInstance().addObserver(&token_, [this, name] { posted.push_back(name); }, name);
        }
    }
    void stop() { eng::NotificationCenter::getInstance().removeAllObservers(&token_); }

    std::vector<std::string> posted;

private:
    struct Token : eng::Ref {};
    Token token_;  // the observer identity; lives as long as the recorder
};
