/*
 * Checks who is called when a notification is posted, above all when handlers change the
 * registrations or the scene during the post. The center is one shared instance that outlives each
 * test, so the fixture removes the observers it handed out. Handlers write to a log that shows
 * both the calls and their order.
 */
#include <string>
#include <vector>

#include "engine/events/NotificationCenter.h"
#include "tests/engine/EngineTestSupport.h"

using namespace eng;
using enginetest::StageTest;

class Notifications : public StageTest {
protected:
    // The handlers refer to the fixture and to locals of the test, so a registration left behind
    // could call into a finished test.
    void TearDown() override {
        for (Node* n : observers) center.removeAllObservers(n);
        StageTest::TearDown();
    }
    Node* observer() {
        observers.push_back(addNode());
        return observers.back();
    }
    NotificationCenter& center = NotificationCenter::getInstance();
    std::vector<Node*> observers;
    std::vector<std::string> log;
};

TEST_F(Notifications, EveryObserverOfTheNameIsCalledAndOthersAreNot) {
    Node* menu = observer();
    Node* pets = observer();
    center.postNotification("refresh");  // nobody observes yet: nothing happens
    center.addObserver(menu, [&] { log.push_back("menu"); }, "refresh");
    // The observer and the name make the duplicate, not the handler: the first handler stays.
    center.addObserver(menu, [&] { log.push_back("menu again"); }, "refresh");  // duplicate: ignored
    center.addObserver(pets, [&] { log.push_back("pets"); }, "refresh");
    center.addObserver(pets, [&] { log.push_back("other"); }, "other");
    center.postNotification("refresh");
    EXPECT_EQ(log, (std::vector<std::string>{"menu", "pets"}));
    // Counts registrations under all names: "refresh" and "other".
    EXPECT_EQ(center.removeAllObservers(pets), 2);
    EXPECT_EQ(center.observerCount("refresh"), 1u);
}

TEST_F(Notifications, HandlersMayChangeRegistrationsDuringAPost) {
    Node* a = observer();
    Node* b = observer();
    Node* c = observer();
    center.addObserver(a, [&] {
        log.push_back("a");
        // The handler goes on using its captures after this, so it must stay alive until it
        // returns.
        center.removeObserver(a, "go");   // itself
        center.removeObserver(b, "go");   // one not yet called
        center.addObserver(c, [&] { log.push_back("c"); }, "go");  // waits for the next post
        // Runs at once, inside the outer post. b has lost only its "go" registration, so it still
        // answers "nested".
        center.postNotification("nested");
    }, "go");
    center.addObserver(b, [&] { log.push_back("b"); }, "go");
    center.addObserver(b, [&] { log.push_back("nested"); }, "nested");

    center.postNotification("go");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "nested"}));
    log.clear();
    center.postNotification("go");
    // Only c is left: a and b were removed during the first post.
    EXPECT_EQ(log, (std::vector<std::string>{"c"}));
}

TEST_F(Notifications, HandlerMayDestroyAnotherObserverOrReplaceTheScene) {
    Node* killer = observer();
    Node* victim = addNode();  // not in `observers`: it unregisters by being destroyed
    center.addObserver(killer, [&] {
        log.push_back("killer");
        victim->removeFromParent();
        Director::getInstance().replaceScene(Scene::create());
    }, "end");
    center.addObserver(victim, [&] { log.push_back("victim"); }, "end");
    // From here the scene alone holds the victim, so removing it in the handler destroys it on the
    // spot, before its own turn in the post.
    driver.runFrames(1);  // the release pool lets go of the new nodes
    center.postNotification("end");
    EXPECT_EQ(log, (std::vector<std::string>{"killer"}));
    EXPECT_EQ(center.observerCount("end"), 1u);
    EXPECT_EQ(Director::getInstance().getRunningScene(), scene);  // the change waits for the next frame
    driver.runFrames(1);
    EXPECT_NE(Director::getInstance().getRunningScene(), scene);
}
