/*
 * Keeps the running scene and advances the game one step at a time. A scene change is parked in
 * pending_ and carried out at the start of the next step, so replaceScene never tears down a scene
 * from inside its own callbacks. Drawing is a separate call and may happen at another rate than
 * stepping.
 */
#include "engine/scene/Director.h"

#include "engine/base/Clock.h"
#include "engine/render/Renderer.h"

namespace eng {

Director& Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return *instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()),
      focus_(std::make_unique<MenuFocus>()) {}

void Director::reset() {
    Director& d = getInstance();
    Node::setDrawBlend(1);
    if (d.pending_) {
        d.pending_->release();
        d.pending_ = nullptr;
    }
    if (Scene* old = d.running_) {
        // Cleared before the exit callbacks, which therefore see no running scene.
        d.running_ = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
    d.inputQueue_.clear();
    d.focus_ = std::make_unique<MenuFocus>();
    // Drained while the old scheduler and dispatcher still exist, because a dying node unregisters
    // from them. The later drain takes what replacing them put into the pool.
    AutoreleasePool::current().drain();
    d.scheduler_ = std::make_unique<Scheduler>();
    d.actions_ = std::make_unique<ActionManager>();
    d.events_ = std::make_unique<EventDispatcher>();
    AutoreleasePool::current().drain();
    d.designSize_ = Size(800, 480);
    d.interval_ = 1.0 / 60.0;
    d.animating_ = true;
    d.endRequested_ = false;
    d.frames_ = 0;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    running_ = scene;
    running_->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Retained before the release below, so that passing the scene that is already pending cannot
    // destroy it.
    scene->retain();
    if (pending_) pending_->release();
    pending_ = scene;
}

void Director::applyPendingScene() {
    if (!pending_) return;
    Scene* old = running_;
    running_ = pending_;
    pending_ = nullptr;
    if (old && old != running_) {
        old->onExit();
        old->cleanup();
    }
    // If the running scene was itself passed to replaceScene, this only drops the extra reference;
    // the scene neither exits nor enters again.
    if (old) old->release();
    if (!running_->isRunning()) running_->onEnter();
}

void Director::stepFrame(float dt) {
    stepping_ = true;
    // Must come before anything moves: the new step number makes each node's first move save the
    // position to blend from.
    Node::beginStep();
    scheduler_->beginFrame();
    applyPendingScene();

    // 1. Input. Events queued by handlers wait for the next frame.
    std::vector<std::function<void()>> input;
    input.swap(inputQueue_);
    for (auto& event : input) event();

    // 2. Actions, 3. per-frame updates, 4. timers.
    actions_->update(dt);
    scheduler_->update(dt);

    // 5. Release pool.
    AutoreleasePool::current().drain();

    Clock::advance(dt);
    ++frames_;
    stepping_ = false;
}

void Director::drawScene(Renderer& renderer) {
    if (running_) running_->visit(renderer, AffineTransform::identity(), 255);
    focus_->draw(renderer);
    renderer.flush();
}

void Director::queueInput(std::function<void()> inputEvent) {
    if (inputEvent) inputQueue_.push_back(std::move(inputEvent));
}

}  // namespace eng
