#include "engine/events/NotificationCenter.h"

namespace eng {

NotificationCenter& NotificationCenter::getInstance() {
    // Never destroyed: nodes released during static destruction still unregister here.
    static NotificationCenter* instance = new NotificationCenter();
    return *instance;
}

void NotificationCenter::addObserver(Ref* target, const std::function<void()>& handler, const std::string& name) {
    if (!handler) return;
    // One registration per (target, name): a layer that enters twice is not called twice.
    for (const Observer& o : observers_)
        if (!o.removed && o.target == target && o.name == name) return;
    observers_.push_back({target, handler, name, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (Observer& o : observers_)
        if (!o.removed && o.target == target && o.name == name) o.removed = true;
    compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    for (Observer& o : observers_) {
        if (!o.removed && o.target == target) {
            o.removed = true;
            ++removed;
        }
    }
    compact();
    return removed;
}

void NotificationCenter::postNotification(const std::string& name) {
    // While posting, entries are only marked removed, so indices stay valid; observers added by
    // a handler land past `count` and wait for the next post.
    ++posting_;
    const size_t count = observers_.size();
    for (size_t i = 0; i < count; ++i) {
        if (observers_[i].removed || observers_[i].name != name) continue;
        // A copy: the handler may add observers and move the vector's storage.
        const std::function<void()> handler = observers_[i].handler;
        handler();
    }
    --posting_;
    compact();
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    size_t n = 0;
    for (const Observer& o : observers_)
        if (!o.removed && o.name == name) ++n;
    return n;
}

void NotificationCenter::compact() {
    if (posting_ > 0) return;
    std::erase_if(observers_, [](const Observer& o) { return o.removed; });
}

}  // namespace eng
