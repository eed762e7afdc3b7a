#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Ref;

/// Named events without payload. Delivery is synchronous, inside `postNotification`, to every
/// observer registered for the name at the moment of the post. Handlers may add or remove
/// observers (themselves included) or replace the scene during a post.
class NotificationCenter {
public:
    static NotificationCenter& getInstance();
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
        bool removed;
        unsigned long id;
    };
    std::vector<Observer> observers_;
    unsigned long nextId_ = 1;
    int posting_ = 0;
    void compact();
};

}  // namespace eng
