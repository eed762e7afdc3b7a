/*
 * Draws the coin shop and credits its packs. init stacks a background, a backdrop, the panel and a
 * menu whose buttons report to menn, which tells them apart by tag and adds coins to the profile's
 * goldenNumber. A press counts once the layer has entered the stage and while it is visible; open
 * and the close button switch visibility and touches together. The new balance and the close are
 * announced through notifications.
 */
#include "ui/menu/ShopMoneyLayer.h"

#include <string>

#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Menu.h"
#include "profile/User.h"

namespace {
constexpr const char* kDigitStrip = "ui/shop/number_buy_jinbi.png";
constexpr float kGlyphWidth = 16;   // pixels per glyph of the digit strip
constexpr float kGlyphHeight = 19;
constexpr int kSignGlyph = 10;      // the sign drawn in front of every amount
constexpr float kAmountDrop = 80;   // amounts sit this far below the panel's top

// The centre of each pack's amount, in panel units: over its card, which the panel's art centres
// there. The sign and the digits follow each other a glyph apart, so every amount is spaced alike.
constexpr float kAmountCentreX[ShopMoneyLayer::kPackCount] = {89.5f, 232, 369.5f, 514};
}  // namespace

ShopMoneyLayer* ShopMoneyLayer::Mythis = nullptr;

ShopMoneyLayer* ShopMoneyLayer::create() { return eng::createAutoreleased<ShopMoneyLayer>(); }

ShopMoneyLayer::~ShopMoneyLayer() {
    // A newer shop may have taken over Mythis before this one is destroyed, so the pointer is
    // cleared only if it is still ours.
    if (Mythis == this) Mythis = nullptr;
}

bool ShopMoneyLayer::init() {
    if (!Layer::init()) return false;
    Mythis = this;
    const eng::Size win = eng::Director::getInstance().getWinSize();

    eng::Sprite* background = eng::Sprite::create("ui/bg_pet.jpg");
    if (background) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background, -2, kBackgroundTag);
        touchGuard.attach(background);
    }
    eng::Sprite* backdrop = eng::Sprite::create("andi.png");
    // A missing backdrop or panel still counts as success: the layer exists but has no buttons,
    // because the menu hangs on the panel.
    if (!backdrop) return true;
    backdrop->setPosition(win.width / 2, win.height / 2);
    addChild(backdrop, -1, kBackgroundTag);

    eng::Sprite* panel = eng::Sprite::create("ui/bg_moneyshop.png");
    if (!panel) return true;
    const eng::Size back = background ? background->getContentSize() : win;
    panel->setPosition(back.width / 2, back.height / 2);
    backdrop->addChild(panel, 0, kPanelTag);
    const eng::Size p = panel->getContentSize();

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0, 0);
    panel->addChild(menu, 10, kMenuTag);
    const auto onPress = [this](eng::Ref* sender) { menn(sender); };
    if (auto* close = eng::MenuItemImage::createWithSpriteFrameName("fuhuo_btn_1.png", "fuhuo_btn_2.png", onPress)) {
        const eng::Size c = close->getContentSize();
        close->setPosition(p.width - c.width / 2, p.height - c.height / 2 - 5);
        menu->addChild(close, 10, kCloseTag);
    }
    for (int i = 0; i < kPackCount; ++i) {
        auto* pack = eng::MenuItemImage::createWithSpriteFrameName("sw_02.png", "sw_02-1.png", onPress);
        if (!pack) continue;
        const eng::Size s = pack->getContentSize();
        pack->setPosition(p.width * 0.1f + 10 + (p.width / 4) * static_cast<float>(i), s.height / 2 + 10);
        // The tag carries the pack index, which menn recovers by subtracting kFirstPackTag.
        menu->addChild(pack, 10, kFirstPackTag + i);
        addPackAmount(panel, i);
    }
    return true;
}

void ShopMoneyLayer::addPackAmount(eng::Node* panel, int pack) {
    const float y = panel->getContentSize().height - kAmountDrop;
    const auto glyph = [&](int k, float x) {
        // Glyph k starts k * 16 pixels into the strip, so the digit 7 is cut at 112 and the sign
        // at 160. The strip must keep 0 to 9 in order with the sign after them.
        eng::Rect cut(kGlyphWidth * static_cast<float>(k), 0, kGlyphWidth, kGlyphHeight);
        if (eng::Sprite* sprite = eng::Sprite::create(kDigitStrip, cut)) {
            sprite->setPosition(x, y);
            panel->addChild(sprite);
        }
    };
    const std::string digits = std::to_string(kPackCoins[pack]);
    const float glyphs = static_cast<float>(digits.size() + 1);
    // x is the centre of the first glyph. For 2500 there are 5 glyphs, 80 units wide: 89.5 - 40 +
    // 8 = 57.5 for the sign, then digits at 73.5 to 121.5, which leaves the row centred on 89.5.
    float x = kAmountCentreX[pack] - kGlyphWidth * glyphs / 2 + kGlyphWidth / 2;
    glyph(kSignGlyph, x);
    for (char d : digits) {
        x += kGlyphWidth;
        glyph(d - '0', x);
    }
}

void ShopMoneyLayer::onEnter() {
    Layer::onEnter();
    flag = true;
}

void ShopMoneyLayer::open() {
    setVisible(true);
    setTouchEnabled(true);
}

void ShopMoneyLayer::closeTouch() { setTouchEnabled(false); }

void ShopMoneyLayer::menn(eng::Ref* sender) {
    if (!isVisible() || !flag) return;
    GameGlobal* global = GameGlobal::getInstance();
    global->music->playYxMusic("buy");
    const int tag = static_cast<eng::Node*>(sender)->getTag();
    if (tag == kCloseTag) {
        closeTouch();
        setVisible(false);
        // Only the main menu closed its touches for the shop; the pet screen kept its own.
        if (global->coinShopFromMenu) eng::NotificationCenter::getInstance().postNotification(EventName::kStartMainTouch);
    } else if (tag >= kFirstPackTag && tag < kFirstPackTag + kPackCount) {
        // Tag 6, for example, is pack 2 and adds 8000 coins.
        global->user->goldenNumber += kPackCoins[tag - kFirstPackTag];
    }
    // Posted after a close as well as after a pack, so observers may be told when the balance has
    // not changed.
    eng::NotificationCenter::getInstance().postNotification(EventName::kReflushGoldenNumber);
}
