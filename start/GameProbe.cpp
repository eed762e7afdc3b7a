/*
 * Describes the game as one line of JSON: the screen in front, the hero, a few totals, and the
 * buttons that can be pressed with their positions. The running scene's first child is cast to
 * each known screen in turn, and the match decides which buttons are looked up by tag. A lookup
 * may come back null at any depth, because Writer drops a button that is null or not shown. Layers
 * that cover others are asked first, and once one has claimed the input, the buttons beneath it
 * are left out.
 */
#include "start/GameProbe.h"

#include <cstdio>
#include <initializer_list>

#include "actors/BaseHero.h"
#include "app/GameGlobal.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/CaptionButton.h"
#include "start/LoadResourceLayer.h"
#include "start/RunWaitLayer.h"
#include "engine/scene/Director.h"
#include "profile/User.h"
#include "run/GameScene.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/menu/MainScene.h"
#include "ui/menu/OptionsLayer.h"
#include "ui/run/GameOver.h"
#include "ui/run/InfiniteLayer.h"
#include "ui/run/JieSuan.h"
#include "ui/run/PauseLayer.h"

namespace {

/// Shown when it and every parent up to the stage are visible.
bool shown(const eng::Node* node) {
    // isRunning() rules out a node that is visible but not on the stage. A null node passes as
    // shown, so callers test for null first.
    for (; node; node = node->getParent())
        if (!node->isVisible() || !node->isRunning()) return false;
    return true;
}

/// The first node tagged `tag` below `root`, depth first.
eng::Node* findTag(eng::Node* root, int tag) {
    if (!root) return nullptr;
    // The root itself is not tested. Hidden nodes are searched as well; visibility is left to
    // Writer::button.
    for (eng::Node* child : root->getChildren()) {
        if (child->getTag() == tag) return child;
        if (eng::Node* found = findTag(child, tag)) return found;
    }
    return nullptr;
}

/// The node reached from `root` through child tags in order.
eng::Node* followTags(eng::Node* root, std::initializer_list<int> tags) {
    // One missing link makes root null and the remaining tags keep it so, which spares callers a
    // test at each level.
    for (int tag : tags) root = root ? root->getChildByTag(tag) : nullptr;
    return root;
}

// A state without a case here, including one added later, is reported as "none".
const char* heroStateName(int state) {
    switch (state) {
        case BaseHero::JUMP1: return "jump";
        case BaseHero::JUMP2: return "doubleJump";
        case BaseHero::JUMP3: return "fly";
        case BaseHero::RUN: return "run";
        case BaseHero::LUODI: return "land";
        case BaseHero::JIANGLUO: return "fall";
        case BaseHero::JINENG: return "skill";
        case BaseHero::DAOJU: return "throw";
        case BaseHero::YUANDI: return "still";
        default: return "none";
    }
}

// Gathers buttons as the members of a JSON object, without the braces, which describeGameForProbe
// adds. An empty buttons_ also tells that function that no gift bag is taking the input.
class Writer {
public:
    void button(const char* name, const eng::Node* node) {
        if (!node || !shown(node)) return;
        // The anchor point in world coordinates is the place reported for pressing.
        const eng::Vec2 p = node->convertToWorldSpace(node->getAnchorPointInPoints());
        char item[96];
        // The comma goes before each item but the first: start at 400, 120 and options at 400, 60
        // give "start":[400.0,120.0],"options":[400.0,60.0]. Text beyond 95 characters would be
        // cut, so names have to be short.
        std::snprintf(item, sizeof item, "%s\"%s\":[%.1f,%.1f]", buttons_.empty() ? "" : ",", name, p.x, p.y);
        buttons_ += item;
    }
    void giftBag(BigGilfLayer* bag) {
        if (!bag || !shown(bag)) return;
        eng::Node* menu = followTags(bag, {BigGilfLayer::kPanelTag, BigGilfLayer::kMenuTag});
        button("giftTake", followTags(menu, {BigGilfLayer::kTakeTag}));
        button("giftClose", followTags(menu, {BigGilfLayer::kCloseTag}));
    }
    std::string buttons_;
};

}  // namespace

std::string describeGameForProbe() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    // With no scene or no child this is null, every cast below fails, and the name stays "other".
    eng::Node* screen = scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
    Writer w;
    const char* name = "other";
    // The bare JSON word, replaced by an object only in a run that has a hero.
    std::string hero = "null";
    bool over = false;
    if (dynamic_cast<LoadResourceLayer*>(screen)) {
        name = "loading";
    } else if (dynamic_cast<RunWaitLayer*>(screen)) {
        name = "waiting";
    } else if (auto* menu = dynamic_cast<MainScene*>(screen)) {
        name = "menu";
        w.giftBag(menu->getGiftBag());
        OptionsLayer* options = nullptr;
        for (eng::Node* child : menu->getChildren())
            if (auto* found = dynamic_cast<OptionsLayer*>(child)) options = found;
        if (!w.buttons_.empty()) {
            // The gift bag is modal.
        } else if (options && options->isOpen() && shown(options)) {
            w.button("export", options->button(OptionsLayer::kExportTag));
            w.button("import", options->button(OptionsLayer::kImportTag));
            w.button("optionsBack", options->button(OptionsLayer::kBackTag));
        } else {
            w.button("start", findTag(menu, MainScene::kStartTag));
            w.button("options", findTag(menu, MainScene::kOptionsTag));
        }
    } else if (auto* run = dynamic_cast<GameScene*>(screen)) {
        name = "run";
        if (const BaseHero* h = run->getHero()) {
            char item[96];
            std::snprintf(item, sizeof item, "{\"state\":\"%s\",\"x\":%.1f,\"y\":%.1f}",
                          heroStateName(h->getCurrentState()), h->getPositionX(), h->getPositionY());
            hero = item;
        }
        // The pointer is tested first because shown() takes null for shown.
        over = GameOver::MyThis && shown(GameOver::MyThis);
        for (eng::Node* child : run->getChildren())
            if (auto* bag = dynamic_cast<BigGilfLayer*>(child)) w.giftBag(bag);
        if (!w.buttons_.empty()) {
            // The gift bag is modal: nothing below it takes a finger.
        } else if (over) {
            w.button("gameOverClose", findTag(findTag(GameOver::MyThis, GameOver::kMenuTag), GameOver::kCloseTag));
        } else if (PauseLayer::MyThis && shown(PauseLayer::MyThis)) {
            w.button("continue", findTag(PauseLayer::MyThis, PauseLayer::kContinueTag));
        } else if (InfiniteLayer* hud = InfiniteLayer::MyThis) {
            // Jump and pause sit inside the HUD's menu, while fly is a direct child of the HUD. If
            // the menu is missing, followTags yields null and both its buttons are left out.
            eng::Node* buttons = hud->getChildByTag(InfiniteLayer::kMenuTag);
            w.button("jump", followTags(buttons, {InfiniteLayer::kJumpButtonTag}));
            w.button("fly", hud->getChildByTag(InfiniteLayer::kFlyButtonTag));
            w.button("pause", followTags(buttons, {InfiniteLayer::kPauseButtonTag}));
        }
    } else if (auto* results = dynamic_cast<JieSuan*>(screen)) {
        name = "results";
        w.giftBag(results->getGiftBag());
        if (w.buttons_.empty()) w.button("resultsClose", findTag(results, JieSuan::kCloseTag));
    }
    const User* user = GameGlobal::getInstance()->user;
    // The art the menu's start button is drawn from: 2 once the finer atlases are read, else 1 (0 before any).
    const eng::SpriteFrame* startButton = eng::SpriteFrameCache::getInstance().findSpriteFrame("start_btn.png");
    // Only fields of bounded length go in here; a longer text would be cut and break the JSON. The
    // hero and the buttons are joined on as strings instead.
    char head[192];
    std::snprintf(head, sizeof head,
                  "{\"scene\":\"%s\",\"frame\":%llu,\"coins\":%d,\"best\":%d,\"muted\":%s,\"over\":%s,\"art\":%g,"
                  "\"hero\":",
                  name, static_cast<unsigned long long>(eng::Director::getInstance().getTotalFrames()),
                  user->goldenNumber, user->getLsSroce(), eng::AudioEngine::getInstance().isMuted() ? "true" : "false",
                  over ? "true" : "false", startButton ? double(startButton->getTexture()->getContentScale()) : 0.0);
    // For the loading screen the line ends in "hero":null,"buttons":{}}.
    return head + hero + ",\"buttons\":{" + w.buttons_ + "}}";
}
