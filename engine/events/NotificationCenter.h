#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Ref;

/// Named events without payload. Delivery is synchronous, inside `postNotification`, to every
/// observer registered for the name at the moment of the post. Handlers may add or remove
/// observers (themselves included) or replace the scene during a post; an observer removed
/// before its turn is not called, and one added during a post waits for the next post.
/// Targets are not retained: a destroyed node's registrations are removed with it.
class NotificationCenter {
public:
    static NotificationCenter& getInstance();
    /// A second registration of the same (target, name) is ignored.
    void addObserver(Ref* target, const std::function<void()>& handler, const std::string& name);
    void removeObserver(Ref* target, const std::string& name);
    /// Removes every registration of target; returns how many were removed.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name);
    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        Ref* target;
        std::function<void()> handler;
        std::string name;
        bool removed;  // marked during a post, erased after it
    };
    std::vector<Observer> observers_;
    int posting_ = 0;  // nesting depth of postNotification
    void compact();
};

}  // namespace eng
