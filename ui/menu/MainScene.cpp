/*
 * Builds and runs the main menu: the item table, the hero and pet figures, the coin and level
 * boxes, the backpack slots and the child screens opened from them. Item counts live in two
 * places, the shop list that the badges show and the profile's owned list, and buying updates both
 * before saving. Opening a child screen calls notification_closeTouch, which clears flag and
 * switches off the menu's touches; the start-touch notification turns them on again. Nodes are
 * found by tag at run time, so the build order in init and the tag arithmetic have to hold.
 */
#include "ui/menu/MainScene.h"

#include <algorithm>
#include <string>

#include "actors/BasePet.h"
#include "actors/PetFactory.h"
#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/ExitQuestion.h"
#include "app/Music.h"
#include "app/SceneFlow.h"
#include "engine/actions/Action.h"
#include "engine/anim/Armature.h"
#include "engine/anim/ArmatureAnimation.h"
#include "engine/app/HostDialog.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/storage/TextTable.h"
#include "engine/ui/Menu.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "engine/ui/CaptionButton.h"
#include "ui/menu/BigGilfLayer.h"
#include "ui/menu/OptionsLayer.h"
#include "ui/menu/PetSelectLayer.h"
#include "ui/menu/ShopMoneyLayer.h"

namespace {
// Five rows of 75 units fill the 375 in view; the remaining rows are reached by scrolling.
constexpr eng::Size kTableSize{301, 375};
constexpr eng::Size kRowSize{301, 75};
constexpr float kHeroScale = 1.5f;
constexpr eng::Vec2 kPetFromHero{-100, 100};  // the pet figure sits up and left of the hero
constexpr int kFigureZ = 20;
constexpr int kButtonZ = 10;
constexpr int kNoteZ = 500;
constexpr float kNoteFontSize = 16;
constexpr const char* kNotePlate = "sd_011.png";  // the deep blue of the pet cards' name plates
constexpr float kNotePadding = 8;  // units of plate around the note's words
constexpr float kNoteGap = 4;      // units between the level box and the note
constexpr float kNoteSeconds = 1.5f;
constexpr float kGiftBagDelay = 0.3f;   // seconds after the first menu is built
constexpr float kPulseStep = 0.4f;      // seconds per half of a pulse
constexpr float kPulseScale = 1.2f;
constexpr uint8_t kPulseOpacity = 220;
constexpr unsigned kCoinHintPulses = 5;
constexpr int kLevelsPerUpgrade = 79;   // level 1 becomes full level 80
// Rows 0 to 3 have no price in kRows, and callBackProp_buy grants them without charging coins.
constexpr int kFirstOfferRow = 0, kLastOfferRow = 3;
constexpr int kShieldRow = 3;
constexpr float kBadgeTextWidth = 20;  // units: inside the count badge's outline, 23 across
// Seven of the blue 20-wide digits: what the coin and level boxes were drawn for between their
// icon and button; a longer number shrinks to it.
constexpr float kBalanceRoom = 140;  // units
// These are shop-list positions, while kEquippableIds holds item ids. Both describe the same five
// items: the icons of rows 3, 4, 5, 6 and 9 in kRows are 1, 6, 2, 8 and 5. A change to one list
// calls for the matching change in the other.
constexpr int kEquippableRows[] = {3, 4, 5, 6, 9};
constexpr int kEquippableIds[] = {1, 2, 5, 6, 8};
// The pet shown when no pet but the last is owned.
constexpr int kObtainablePets = PetInfo::kPetCount - 1;
constexpr eng::Size kGearSize{60, 60};  // the options button, top right above the backpack

// What each item row shows, by shop-list position.
struct RowLook {
    int iconId;     // "daoju-%d.png"
    int nameImage;  // "wenzi_%d.png"
    // Text for display; the amount charged comes from getMoney of the shop-list item, so the two
    // have to agree.
    const char* price;  // nullptr for the offer rows
};
// Indexed by the same position as the shop list, so the order here must follow that list.
constexpr RowLook kRows[MainScene::kRowCount] = {
    {9, 10, nullptr}, {3, 7, nullptr}, {4, 9, nullptr}, {1, 1, nullptr}, {6, 3, "1200"},
    {2, 5, "700"},    {8, 2, "400"},   {4, 8, "400"},   {3, 6, "300"},   {5, 4, "300"}};

GameGlobal& global() { return *GameGlobal::getInstance(); }
User& profile() { return *global().user; }

void playEffect(const char* name) { global().music->playYxMusic(name); }

bool isEquippableId(int id) { return std::find(std::begin(kEquippableIds), std::end(kEquippableIds), id) != std::end(kEquippableIds); }

// Takes both the icon ids of kRows and the item ids in the backpack slots; the two share one
// numbering.
std::string itemFrame(int id) { return "daoju-" + std::to_string(id) + ".png"; }

/// Button whose second picture shows while pressed and while disabled.
eng::MenuItemImage* button(const std::string& normal, const std::string& pressed, const eng::MenuItem::Callback& onPress) {
    return eng::MenuItemImage::createWithSpriteFrameName(normal, pressed, pressed, onPress);
}

/// One pulse: together, scale up and back and fade a little and back.
eng::ActionInterval* pulse() {
    // Both sequences take two steps of 0.4 s, so a pulse lasts 0.8 s and ends at scale 1 and full
    // opacity, ready to be repeated without a jump.
    return eng::Spawn::create({eng::Sequence::create({eng::ScaleTo::create(kPulseStep, kPulseScale),
                                                      eng::ScaleTo::create(kPulseStep, 1.0f)}),
                               eng::Sequence::create({eng::FadeTo::create(kPulseStep, kPulseOpacity),
                                                      eng::FadeTo::create(kPulseStep, 255)})});
}

eng::LabelAtlas* blueNumber(int value) {
    return eng::LabelAtlas::create(std::to_string(value), "fonts/wz_lan.png", 20, 27, '0');
}

eng::LabelAtlas* whiteNumber(const std::string& text) {
    return eng::LabelAtlas::create(text, "fonts/wz_bai.png", 16, 19, '0');
}

/// The pet to show: the selected one, or the last pet while no other is owned.
int figurePetIndex() {
    // A pet counts as owned once its level is above 0. The size check covers a pet list shorter
    // than the full set; with an empty one the default pet is shown.
    const auto& pets = profile().petList;
    for (int j = 0; j < kObtainablePets && static_cast<size_t>(j) < pets.size(); ++j) {
        if (pets[static_cast<size_t>(j)].getLevl() > 0) return profile().getSelect_Role();
    }
    return User::kDefaultPetIndex;
}
}  // namespace

// The background, the digit fonts and the gear pictures are named again where they are built
// below; a renamed file has to change in both places.
std::vector<std::string> MainScene::pictures() {
    return {"ui/bg_pet.jpg",   "fonts/wz_bai.png", "ui/andi.png",         "ui/bg_moneyshop.png", "ui/shop/number_buy_jinbi.png",
            "fonts/wz_lan.png", "fonts/dayw.png",   "ui/options/gear.png", "ui/options/gear_down.png"};
}

// If the layer cannot be created, the scene comes back empty rather than null.
eng::Scene* MainScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() { return eng::createAutoreleased<MainScene>(); }

// The steps depend on each other: the boxes come before the pet button, which is placed from the
// level box and the upgrade button, and the backpack slots come before beibao_init, which puts
// icons into them.
bool MainScene::init() {
    if (!Layer::init()) return false;
    buildBackground();
    eng::Node* background = getChildByTag(kBackgroundTag);
    if (!background) return true;  // nothing to hang the menu on; the missing file was logged

    // 1. table, child screens and figures
    buildChildScreens();
    buildFigures(background);
    // 2.–3. boxes, labels, upgrade and start buttons, backpack
    eng::Menu* buttonMenu = eng::Menu::create();
    buttonMenu->setPosition(0, 0);
    addChild(buttonMenu, -1, kButtonMenuTag);
    buildBoxes(background, buttonMenu);
    buildBackpack(buttonMenu);
    // 4. automatic equipping
    beibao_init();
    // 5. gift and pet buttons
    buildGiftAndPetButtons(buttonMenu);
    // 6. listeners
    registerListeners();
    // 7. the gift bag opens by itself over the first menu of the process only
    if (global().giftBagOnLaunch) {
        // The launch flag is cleared in the callback and not here, so it stays set until the bag's
        // turn really comes.
        scheduleOnce([this](float dt) { bounceOutBigGilf(dt); }, kGiftBagDelay, "bounceOutBigGilf");
    }
    // 8. the run the start button opens is made ahead, a piece a frame, while the menu shows
    schedule([](float) { SceneFlow::prepareRunAhead(); }, 0, "prepareRunAhead");
    return true;
}

void MainScene::buildBackground() {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    eng::Sprite* background = eng::Sprite::create("ui/bg_pet.jpg");
    if (!background) return;
    background->setPosition(win.width / 2, win.height / 2);
    // Drawn behind the button menu, which is at -1. Later methods look the background up by this
    // tag, and setLabels and notificaiton_flushPet do nothing when it is missing.
    addChild(background, -2, kBackgroundTag);
    // Claims the touches no button or row took, so nothing below the menu sees them.
    touchListener.attach(background);

    itemTable = eng::TableView::create(this, kTableSize);
    itemTable->setDirection(eng::TableView::Direction::Vertical);
    itemTable->setVerticalFillOrder(eng::TableView::VerticalFillOrder::TopDown);
    itemTable->setDelegate(this);
    // Half of 301 is about 151, so the table is centred on the quarter line of the window, as is
    // the coin box.
    itemTable->setPosition(win.width * 0.25f - 151, 15);
    background->addChild(itemTable, 1, kTableTag);
    // Comes last, because loading the rows calls back into this class for their number, size and
    // contents.
    itemTable->reloadData();
}

// Each screen is built hidden and with its touches off. Hiding alone is not enough: the gift bag,
// for one, swallows every touch while enabled, and the menu below it would seem dead.
void MainScene::buildChildScreens() {
    giftBag = BigGilfLayer::create();
    if (giftBag) {
        giftBag->setPosition(0, 0);
        giftBag->setVisible(false);
        giftBag->setTouchEnabled(false);
        addChild(giftBag, kGiftBagZ);
    }
    coinShop = ShopMoneyLayer::create();
    if (coinShop) {
        coinShop->setPosition(0, 0);
        coinShop->setVisible(false);
        coinShop->closeTouch();
        addChild(coinShop, kCoinShopZ);
    }
    petScreen = PetSelectLayer::create();
    if (petScreen) {
        petScreen->setPosition(0, 0);
        petScreen->setVisible(false);
        petScreen->setTouchEnabled(false);
        addChild(petScreen, kPetScreenZ);
    }

}

void MainScene::buildFigures(eng::Node* background) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    heroFigure = eng::Armature::create("hero");
    if (heroFigure) {
        heroFigure->getAnimation()->play("run");
        heroFigure->setPosition(win.width * 0.65f, win.height / 2);
        heroFigure->setScale(kHeroScale);
        background->addChild(heroFigure, kFigureZ);
    }
    // Goes through figurePetIndex, so a profile that owns no other pet shows the default one
    // whatever its stored selection says.
    petFigure = PetFactory::newBasePetInstance(figurePetIndex());
    if (petFigure) {
        petFigure->setPosition(eng::Vec2(win.width * 0.65f, win.height / 2) + kPetFromHero);
        background->addChild(petFigure, kFigureZ);
    }
}

void MainScene::buildBoxes(eng::Node* background, eng::Node* buttonMenu) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    auto* menu = static_cast<eng::Menu*>(buttonMenu);

    if (eng::Sprite* coinBox = eng::Sprite::createWithSpriteFrameName("jinbi_bg_k.png")) {
        const eng::Size box = coinBox->getContentSize();
        coinBox->setPosition(win.width * 0.25f, win.height - box.height / 2 - 10);
        background->addChild(coinBox, 0, kCoinBoxTag);
        if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("jinbi_bz.png")) {
            icon->setPosition(icon->getContentSize().width / 2, icon->getContentSize().height / 2);
            coinBox->addChild(icon);
        }
        if (eng::LabelAtlas* label = blueNumber(profile().goldenNumber)) {
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(box.width / 2, box.height / 2);
            eng::shrinkToWidth(*label, kBalanceRoom);
            coinBox->addChild(label, 0, kCoinLabelTag);
        }
        if (auto* plus = button("jinbi_jia.png", "jinbi_jia_1.png", [this](eng::Ref* s) { callBackGoldenBuy(s); })) {
            // The button's right edge ends 5 units inside the box's. The button belongs to the
            // menu and the box to the background, so their positions match only while the
            // background's lower left corner lies at the layer's origin.
            plus->setPosition(coinBox->getPosition() + eng::Vec2(box.width / 2 - plus->getContentSize().width / 2 - 5, 3));
            menu->addChild(plus, kButtonZ, kCoinPlusTag);
        }
    }

    // A never-saved role level reads 0; the menu's lowest level is 1.
    if (global().roleInfo.getCurrentLevl() < 1) global().roleInfo.setCurrentLevl(1);
    eng::Sprite* levelBox = eng::Sprite::createWithSpriteFrameName("jinbi_bg_k.png");
    if (!levelBox) return;
    const eng::Size box = levelBox->getContentSize();
    levelBox->setPosition(win.width * 0.7f, win.height - box.height / 2 - 10);
    background->addChild(levelBox, 0, kLevelBoxTag);
    if (eng::LabelAtlas* label = blueNumber(global().roleInfo.getCurrentLevl())) {
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        label->setPosition(box.width * 0.43f, box.height / 2);
        levelBox->addChild(label, 0, kLevelLabelTag);
    }
    if (eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName("grade_bz.png")) {
        badge->setPosition(badge->getContentSize().width / 2 + 15, badge->getContentSize().height / 2 + 20);
        levelBox->addChild(badge);
    }
    auto* upgrade = button("upgrade_btn.png", "upgrade_btn_1.png", [this](eng::Ref* s) { shengji(s); });
    if (upgrade) {
        upgrade->setPosition(levelBox->getPosition() +
                             eng::Vec2(box.width / 2 - upgrade->getContentSize().width / 2 - 5, 3));
        menu->addChild(upgrade, kButtonZ, kUpgradeTag);
        // White on a dark plate just under the level box, clear of the button it answers.
        eng::Label* words = eng::Label::createWithSystemFont(eng::text("menu.full_level"), "", kNoteFontSize);
        // With no label there is no plate either; the note is then not added, and shengji checks
        // for that before showing it.
        eng::Scale9Sprite* note = words ? eng::Scale9Sprite::createWithSpriteFrameName(kNotePlate) : nullptr;
        if (note) {
            const eng::Size text = words->getContentSize();
            // Adds 8 units at each side but 4 above and below: words of 100 by 20 get a plate of
            // 116 by 28.
            note->setPreferredSize(eng::Size(text.width + 2 * kNotePadding, text.height + kNotePadding));
            words->setPosition(note->getContentSize().width / 2, note->getContentSize().height / 2);
            note->addChild(words);
            // Centred under the upgrade button, with the plate's top edge 4 units below the bottom
            // of the level box.
            note->setPosition(upgrade->getPositionX(),
                              levelBox->getPositionY() - box.height / 2 - note->getContentSize().height / 2 - kNoteGap);
            note->setVisible(false);
            addChild(note, kNoteZ, kFullLevelNoteTag);
        }
    }
    if (auto* start = button("start_btn.png", "start_btn_1.png", [this](eng::Ref* s) { callBackStartGame(s); })) {
        start->setPosition(win.width * 0.65f, win.height * 0.16f);
        menu->addChild(start, kButtonZ, kStartTag);
    }
}

void MainScene::buildBackpack(eng::Node* buttonMenu) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    auto* menu = static_cast<eng::Menu*>(buttonMenu);
    const auto& slots = profile().beibaoList;
    for (int j = 0; j < User::kBackpackSlots; ++j) {
        auto* slot = eng::MenuItemImage::createWithSpriteFrameName("beibao.png", "beibao.png", "beibao.png",
                                                                   [this](eng::Ref* s) { unZhuangBei(s); });
        if (!slot) continue;
        // Slots stack upwards from three eighths of the height in steps of two elevenths: at a
        // height of 640, slot 0 sits at 240 and slot 1 at about 356.
        slot->setPosition(win.width * 0.94f, win.height * 3 / 8 + (win.height * 2 / 11) * static_cast<float>(j));
        menu->addChild(slot, kButtonZ, kFirstSlotTag + j);
        eng::Sprite* icon = eng::Sprite::create();
        icon->setPosition(slot->getContentSize().width / 2, slot->getContentSize().height / 2);
        // An empty slot gets its icon node too, hidden, because equip later finds it by tag and
        // only swaps the picture.
        icon->setVisible(false);
        slot->addChild(icon, 1, kFirstSlotIconTag + j);
        // The saved backpack may be shorter than the slot count, so the index is checked before
        // the slot is read.
        if (static_cast<size_t>(j) < slots.size() && slots[static_cast<size_t>(j)].getSID() != ShopInfo::kEmptySlot) {
            icon->setSpriteFrame(itemFrame(slots[static_cast<size_t>(j)].getSID()));
            icon->setVisible(true);
        }
    }
}

void MainScene::buildGiftAndPetButtons(eng::Node* buttonMenu) {
    const eng::Size win = eng::Director::getInstance().getWinSize();
    auto* menu = static_cast<eng::Menu*>(buttonMenu);
    if (auto* gift = button("gilf_btn.png", "gilf_btn_1.png", [this](eng::Ref* s) { callBackBigGilf(s); })) {
        gift->setPosition(win.width * 0.94f, win.height * 0.16f);
        menu->addChild(gift, kButtonZ, kGiftTag);
        gift->runAction(eng::RepeatForever::create(pulse()));
    }
    eng::Node* background = getChildByTag(kBackgroundTag);
    eng::Node* levelBox = background->getChildByTag(kLevelBoxTag);
    eng::Node* upgrade = menu->getChildByTag(kUpgradeTag);
    auto* pet = button("pet_btn.png", "pet_btn_1.png", [this](eng::Ref* s) { callBackPet(s); });
    if (pet && levelBox && upgrade) {
        // Same x as the upgrade button and 80 units below it: that button sits 3 above the box's
        // centre, this one 77 below.
        pet->setPosition(levelBox->getPosition() + eng::Vec2(levelBox->getContentSize().width / 2 -
                                                                 upgrade->getContentSize().width / 2 - 5,
                                                             -77));
        menu->addChild(pet, kButtonZ, kPetTag);
    }
    if (auto* gear = eng::CaptionButton::create("", "ui/options/gear.png", "ui/options/gear_down.png", kGearSize, 0,
                                                [this](eng::Ref* s) { callBackOptions(s); })) {
        gear->setPosition(win.width * 0.94f, win.height - kGearSize.height / 2 - 10);
        menu->addChild(gear, kButtonZ, kOptionsTag);
    }
}

void MainScene::registerListeners() {
    keyListener = eng::EventListenerKeyboard::create();
    keyListener->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
        if (key != eng::KeyCode::Back) return;
        if (OptionsLayer::closeOpenOne()) return;  // back from the options screen first
        // Save first: on confirmation the host ends the loop.
        notificaiton_saveUseData_Main();
        eng::showExitConfirmation(exitQuestion());
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keyListener, this);
}

// Observers are added here and not in init, so they follow the layer on and off the stage; onExit
// takes off the same five names. A name added here needs adding there too, since the callbacks
// hold this.
void MainScene::onEnter() {
    Layer::onEnter();
    auto& center = eng::NotificationCenter::getInstance();
    center.addObserver(this, [this] { feflushGoldenNumber(); }, EventName::kReflushGoldenNumber);
    center.addObserver(this, [this] { notification_startTouch(); }, EventName::kStartMainTouch);
    center.addObserver(this, [this] { notificaiton_saveUseData_Main(); }, EventName::kSaveUserData);
    center.addObserver(this, [this] { notification_reloadData(); }, EventName::kReloadeData);
    center.addObserver(this, [this] { notificaiton_flushPet(); }, EventName::kFlushPet);
    flag = true;
    // The loading screen's track goes on; after a run (whose close paused the run's track) it starts again.
    global().music->keepBackroundMusic(Music::kMenuTrack);
}

void MainScene::onExit() {
    auto& center = eng::NotificationCenter::getInstance();
    for (const char* name : {EventName::kReflushGoldenNumber, EventName::kStartMainTouch, EventName::kSaveUserData,
                             EventName::kReloadeData, EventName::kFlushPet}) {
        center.removeObserver(this, name);
    }
    Layer::onExit();
}

// Item table ----------------------------------------------------------------------------------

ssize_t MainScene::numberOfCellsInTableView(eng::TableView*) { return kRowCount; }

eng::Size MainScene::cellSizeForTable(eng::TableView*) { return kRowSize; }

eng::TableViewCell* MainScene::tableCellAtIndex(eng::TableView* table, ssize_t idx) {
    // A queued cell still shows another row, so it is rebuilt, never shown as it is.
    eng::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        cell->removeAllChildren();
    } else {
        cell = eng::TableViewCell::create();
    }
    buildRow(cell, static_cast<int>(idx));
    return cell;
}

// The count badge sits at the end of a chain found by tag: cell, item frame, icon, badge, label.
// Each link is built only if its parent was, and showRowCount walks the same chain, so moving a
// node means changing both.
void MainScene::buildRow(eng::TableViewCell* cell, int position) {
    if (position < 0 || position >= kRowCount) return;
    const RowLook& look = kRows[position];
    eng::Sprite* rowBackground = eng::Sprite::createWithSpriteFrameName("daoju_k.png");
    if (!rowBackground) return;
    rowBackground->setAnchorPoint(eng::Vec2(0, 0));
    rowBackground->setPosition(0, 0);
    cell->addChild(rowBackground, -1);
    const eng::Size bg = rowBackground->getContentSize();

    if (look.price) {
        if (eng::Sprite* caption = eng::Sprite::createWithSpriteFrameName("wenzi_jinbi.png")) {
            caption->setPosition(bg.width * 0.38f, bg.height * 0.68f);
            rowBackground->addChild(caption);
        }
        if (eng::LabelAtlas* price = whiteNumber(look.price)) {
            price->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            price->setPosition(bg.width * 0.55f, bg.height * 0.68f);
            cell->addChild(price);
        }
    }

    eng::Sprite* itemFrameSprite = eng::Sprite::createWithSpriteFrameName("daoju_di.png");
    if (itemFrameSprite) {
        const eng::Size f = itemFrameSprite->getContentSize();
        itemFrameSprite->setPosition(f.width / 2 + 10, f.height / 2 + 6);
        cell->addChild(itemFrameSprite, 1, kItemFrameTag);
    }

    // Has to be a direct child of the cell, and the buy button a direct child of this menu:
    // callBackProp_buy climbs exactly two parents to find the row.
    eng::Menu* rowMenu = eng::Menu::create();
    rowMenu->setPosition(0, 0);
    cell->addChild(rowMenu, 10, kRowMenuTag);
    if (auto* buy = button("buy_btn.png", "buy_btn_1.png", [this](eng::Ref* s) { callBackProp_buy(s); })) {
        const eng::Size b = buy->getContentSize();
        buy->setPosition(kRowSize.width - b.width / 2 - 8, b.height / 2 + 6.5f);
        rowMenu->addChild(buy, 0, kFirstBuyTag + position);
    }

    if (itemFrameSprite) {
        if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName(itemFrame(look.iconId))) {
            const eng::Size f = itemFrameSprite->getContentSize();
            icon->setPosition(f.width / 2, f.height / 2);
            itemFrameSprite->addChild(icon, 1, kItemIconTag);
            if (eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName("lk-1.png")) {
                const eng::Size s = badge->getContentSize();
                badge->setPosition(s.width * 0.38f, icon->getContentSize().height - s.height * 0.38f);
                badge->setVisible(false);
                icon->addChild(badge, 1, kBadgeTag);
                if (eng::LabelAtlas* count = whiteNumber("1")) {
                    count->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
                    count->setPosition(s.width / 2, s.height / 2);
                    badge->addChild(count, 1, kCountLabelTag);
                }
            }
        }
    }

    if (eng::Sprite* name = eng::Sprite::createWithSpriteFrameName("wenzi_" + std::to_string(look.nameImage) + ".png")) {
        name->setAnchorPoint(eng::Vec2(0.4f, 0.5f));
        name->setPosition(bg.width * 0.45f, name->getContentSize().height);
        rowBackground->addChild(name);
    }

    if (!profile().propList.empty()) showRowCount(cell, position);
}

// Accepts a null cell, which lets reFlushPropNumbers pass on whatever the table has for a row
// without checking it first.
void MainScene::showRowCount(eng::TableViewCell* cell, int position) {
    eng::Node* frame = cell ? cell->getChildByTag(kItemFrameTag) : nullptr;
    eng::Node* icon = frame ? frame->getChildByTag(kItemIconTag) : nullptr;
    eng::Node* badge = icon ? icon->getChildByTag(kBadgeTag) : nullptr;
    auto* label = badge ? static_cast<eng::LabelAtlas*>(badge->getChildByTag(kCountLabelTag)) : nullptr;
    if (!label) return;
    // The shown count is the shop list's, not the owned list's; callBackProp_buy raises both.
    const int count = global().shopList[static_cast<size_t>(position)].getNumber();
    label->setString(std::to_string(count));
    eng::shrinkToWidth(*label, kBadgeTextWidth);
    badge->setVisible(count > 0);
}

void MainScene::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    if (cell) beibao(static_cast<int>(cell->getIdx()));
}

// Counts and the backpack -----------------------------------------------------------------------

void MainScene::reFlushPropNumbers(int position) {
    if (itemTable) showRowCount(itemTable->cellAtIndex(position), position);
}

// Brings the badges up to date with the shop list and then equips, so items granted elsewhere
// reach free backpack slots too.
void MainScene::notification_reloadData() {
    for (int p = 0; p < kRowCount; ++p) reFlushPropNumbers(p);
    beibao_init();
}

void MainScene::beibao(int position) {
    if (std::find(std::begin(kEquippableRows), std::end(kEquippableRows), position) == std::end(kEquippableRows)) return;
    const int id = global().shopList[static_cast<size_t>(position)].getSID();
    const auto& owned = profile().propList;
    // Ownership is read from the profile's list and needs a number above 0; an entry whose items
    // are used up does not count.
    const bool have = std::any_of(owned.begin(), owned.end(),
                                  [id](const ShopInfo& p) { return p.getSID() == id && p.getNumber() > 0; });
    if (have) equip(id);
}

// Goes through the shop list in order, so when more items qualify than there are free slots, the
// earlier ones win. Items already in a slot are skipped by equip.
void MainScene::beibao_init() {
    for (const ShopInfo& item : global().shopList) {
        if (isEquippableId(item.getSID()) && item.getNumber() >= 1) equip(item.getSID());
    }
}

void MainScene::beibao_reflush(int itemId) {
    if (isEquippableId(itemId)) equip(itemId);
}

// Puts the item into the first free slot. An item already in a slot is left there, and with no
// free slot nothing changes. With item 1 in slot 0 and slot 1 free, equip(6) fills slot 1, and a
// second equip(6) returns from the first loop.
void MainScene::equip(int itemId) {
    auto& slots = profile().beibaoList;
    for (const ShopInfo& slot : slots) {
        if (slot.getSID() == itemId) return;
    }
    for (size_t j = 0; j < slots.size(); ++j) {
        if (!slots[j].getCan_zb()) continue;
        const int index = static_cast<int>(j);
        eng::Node* menu = getChildByTag(kButtonMenuTag);
        eng::Node* slotButton = menu ? menu->getChildByTag(kFirstSlotTag + index) : nullptr;
        if (auto* icon = slotButton ? static_cast<eng::Sprite*>(slotButton->getChildByTag(kFirstSlotIconTag + index)) : nullptr) {
            icon->setSpriteFrame(itemFrame(itemId));
            icon->setVisible(true);
        }
        // The id and the free mark change together, and outside the icon check, so the slot counts
        // as taken even if its icon is not there.
        slots[j].setSID(itemId);
        slots[j].setCan_zb(false);
        return;
    }
}

void MainScene::unZhuangBei(eng::Ref* sender) {
    if (!flag) return;
    playEffect("buy");
    auto* slotButton = static_cast<eng::Node*>(sender);
    const int index = slotButton->getTag() - kFirstSlotTag;
    auto& slots = profile().beibaoList;
    if (index < 0 || static_cast<size_t>(index) >= slots.size()) return;
    // The icon's tag is the slot's tag minus kSlotToIconTag, so that constant must equal the
    // distance between kFirstSlotTag and kFirstSlotIconTag, which buildBackpack uses to tag them.
    if (eng::Node* icon = slotButton->getChildByTag(slotButton->getTag() - kSlotToIconTag)) icon->setVisible(false);
    // Equipping takes nothing from the counts, so freeing a slot gives nothing back.
    ShopInfo& slot = slots[static_cast<size_t>(index)];
    slot.setCan_zb(true);
    slot.setSID(ShopInfo::kEmptySlot);
    slot.setPos(index);
}

// Getting items ----------------------------------------------------------------------------------

void MainScene::addOwnedProp(int position) {
    const ShopInfo& item = global().shopList[static_cast<size_t>(position)];
    // One entry per item id: a repeat raises its number and returns, and a first one is appended
    // with number 1. Rows that share an id therefore share an entry.
    for (ShopInfo& owned : profile().propList) {
        if (owned.getSID() == item.getSID()) {
            owned.setNumber(owned.getNumber() + 1);
            return;
        }
    }
    profile().propList.emplace_back(item.getSID(), item.getMoney(), 1);
}

// Handles the buy button of every row. Offer rows are granted free of charge; for the others the
// balance is checked before anything changes, so a refusal leaves coins and counts untouched. With
// 1500 coins an item of 1200 leaves 300, and one of 1500 leaves 0.
void MainScene::callBackProp_buy(eng::Ref* sender) {
    if (!flag) return;
    playEffect("buy");
    // button → row menu → cell
    auto* cell = static_cast<eng::TableViewCell*>(static_cast<eng::Node*>(sender)->getParent()->getParent());
    const int p = static_cast<int>(cell->getIdx());
    if (p < 0 || p >= kRowCount) return;
    ShopInfo& item = global().shopList[static_cast<size_t>(p)];

    if (p >= kFirstOfferRow && p <= kLastOfferRow) {
        // An offer is owned like a purchase, so a granted shield can be equipped again later.
        item.setNumber(item.getNumber() + 1);
        addOwnedProp(p);
        notificaiton_saveUseData_Main();
        reFlushPropNumbers(p);
        // Row 3 is the one offer row that is also in kEquippableRows.
        if (p == kShieldRow) beibao_reflush(item.getSID());
    } else {
        User& user = profile();
        if (user.goldenNumber < item.getMoney()) {
            addJinBin_Note();
            return;
        }
        user.goldenNumber -= item.getMoney();
        setLabels();
        // Has to be read before addOwnedProp, which would make it true for a first purchase as
        // well.
        const bool alreadyOwned = std::any_of(user.propList.begin(), user.propList.end(),
                                              [&item](const ShopInfo& o) { return o.getSID() == item.getSID(); });
        // A first purchase sets the count to 1 whatever the shop list held; later ones add to it.
        item.setNumber(alreadyOwned ? item.getNumber() + 1 : 1);
        addOwnedProp(p);
        // Saved after the coins and both counts have changed, so the profile is not stored with a
        // payment but without its item.
        notificaiton_saveUseData_Main();
        beibao_reflush(item.getSID());
    }
    showRowCount(cell, p);
}

void MainScene::addJinBin_Note() {
    eng::Node* menu = getChildByTag(kButtonMenuTag);
    if (eng::Node* plus = menu ? menu->getChildByTag(kCoinPlusTag) : nullptr) {
        // Five pulses of 0.8 s draw the eye to the coin button for 4 s.
        plus->runAction(eng::Repeat::create(pulse(), kCoinHintPulses));
    }
}

// Labels, level and saving ------------------------------------------------------------------------

void MainScene::setLabels() {
    eng::Node* background = getChildByTag(kBackgroundTag);
    if (!background) return;
    // Finds the label inside its box by tag and shrinks it anew, because the new number may be
    // longer; 140 units hold seven digits of 20.
    const auto show = [background](int boxTag, int labelTag, int value) {
        eng::Node* box = background->getChildByTag(boxTag);
        if (auto* label = box ? static_cast<eng::LabelAtlas*>(box->getChildByTag(labelTag)) : nullptr) {
            label->setString(std::to_string(value));
            eng::shrinkToWidth(*label, kBalanceRoom);
        }
    };
    show(kCoinBoxTag, kCoinLabelTag, profile().goldenNumber);
    show(kLevelBoxTag, kLevelLabelTag, global().roleInfo.getCurrentLevl());
}

// Redraws and saves. callBackProp_buy calls setLabels instead, since it saves by itself once the
// item is added too.
void MainScene::feflushGoldenNumber() {
    setLabels();
    notificaiton_saveUseData_Main();
}

void MainScene::notificaiton_saveUseData_Main() { GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Full); }

void MainScene::shengji(eng::Ref*) {
    if (!flag) return;
    playEffect("up");
    if (global().roleInfo.getCurrentLevl() >= kFullRoleLevel) {
        if (eng::Node* note = getChildByTag(kFullLevelNoteTag)) note->setVisible(true);
        // Taking the note down is left to a timer 1.5 s later; the level and the profile stay as
        // they are on this path.
        scheduleOnce([this](float dt) { action_Note_FadeOut(dt); }, kNoteSeconds, "action_Note_FadeOut");
        return;
    }
    notification_RoleUpgradeFull();
}

void MainScene::notification_RoleUpgradeFull() {
    RoleInfo& role = global().roleInfo;
    // Adds to the level instead of setting it: 1 + 79 = 80. This counts on buildBoxes having
    // raised a level of 0 to 1.
    role.setCurrentLevl(role.getCurrentLevl() + kLevelsPerUpgrade);
    feflushGoldenNumber();
}

// The note goes in one step; nothing fades here.
void MainScene::action_Note_FadeOut(float) {
    if (eng::Node* note = getChildByTag(kFullLevelNoteTag)) note->setVisible(false);
}

// Touches and child screens ----------------------------------------------------------------------

void MainScene::notification_startTouch() {
    // Undoes notification_closeTouch, and also ends the coin shop's from-the-menu state that
    // callBackGoldenBuy set.
    flag = true;
    global().coinShopFromMenu = false;
    touchListener.setEnabled(true);
    if (itemTable) itemTable->setTouchEnabled(true);
}

void MainScene::notification_closeTouch() {
    // The flag stops the button handlers, while the listener and the table are switched off
    // separately because they do not look at it.
    flag = false;
    touchListener.setEnabled(false);
    if (itemTable) itemTable->setTouchEnabled(false);
}

void MainScene::callBackBigGilf(eng::Ref*) {
    if (!flag || !giftBag) return;
    playEffect("buy");
    giftBag->open();
    notification_closeTouch();
}

void MainScene::bounceOutBigGilf(float) {
    // Cleared before the null check, so later menus do not schedule the opening again even if the
    // bag could not be built.
    global().giftBagOnLaunch = false;
    if (!giftBag) return;
    giftBag->open();
    notification_closeTouch();
}

void MainScene::callBackGoldenBuy(eng::Ref*) {
    if (!flag || !coinShop) return;
    playEffect("buy");
    // Set before the shop opens, and it stays set until notification_startTouch clears it.
    global().coinShopFromMenu = true;
    coinShop->open();
    notification_closeTouch();
}

void MainScene::callBackPet(eng::Ref*) {
    if (!flag || !petScreen) return;
    playEffect("buy");
    petScreen->open();
    eng::NotificationCenter::getInstance().postNotification(EventName::kStartPetTouch);
    notification_closeTouch();
}

void MainScene::callBackOptions(eng::Ref*) {
    if (!flag) return;
    // Built when first asked for: most visits to the menu never open it.
    if (!options && (options = OptionsLayer::create(OptionsLayer::Place::Menu))) {
        // The options screen reports its closing through this callback, which calls directly what
        // the start-touch notification would.
        options->setOnClose([this] { notification_startTouch(); });
        addChild(options, kOptionsZ);
    }
    // Reached with null when creation failed; the menu then stays usable, as its touches have not
    // been turned off yet.
    if (!options) return;
    playEffect("buy");
    options->open();
    notification_closeTouch();
}

void MainScene::notificaiton_flushPet() {
    eng::Node* background = getChildByTag(kBackgroundTag);
    if (!background) return;
    // The old figure goes first; if no new one can be made, petFigure is left null and the menu
    // shows no pet until a later flush.
    if (petFigure) petFigure->removeFromParent();
    // The stored selection is used as it is here, without the fallback of figurePetIndex.
    petFigure = PetFactory::newBasePetInstance(profile().getSelect_Role());
    if (!petFigure) return;
    const eng::Size win = eng::Director::getInstance().getWinSize();
    petFigure->setPosition(eng::Vec2(win.width * 0.65f, win.height / 2) + kPetFromHero);
    background->addChild(petFigure, kFigureZ);
}

void MainScene::callBackStartGame(eng::Ref*) {
    if (!flag) return;
    playEffect("buy");
    unschedule("prepareRunAhead");  // the run built now takes what is ready
    eng::Director::getInstance().replaceScene(SceneFlow::createRunScene());
}
