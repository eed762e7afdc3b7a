/*
 * Holds one retained listener that claims and swallows the touches reaching its node; attach
 * creates it, and the destructor unregisters it before giving up the retain.
 */
#include "ui/menu/MenuTouchGuard.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

MenuTouchGuard::~MenuTouchGuard() {
    if (!listener_) return;
    eng::Director::getInstance().getEventDispatcher().removeEventListener(listener_);
    listener_->release();
}

void MenuTouchGuard::attach(eng::Node* node) {
    // A second attach is ignored, so the first node stays bound and the listener is retained once.
    if (listener_ || !node) return;
    listener_ = eng::EventListenerTouchOneByOne::create();
    listener_->retain();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_, node);
}

void MenuTouchGuard::setEnabled(bool on) {
    if (listener_) listener_->setEnabled(on);
}

bool MenuTouchGuard::isEnabled() const { return listener_ && listener_->isEnabled(); }
