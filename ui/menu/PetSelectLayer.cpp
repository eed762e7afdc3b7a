/*
 * Draws one card per pet in a horizontal table over a background that also carries the close
 * button and the coin balance, and writes choices, grants and upgrades straight into the profile's
 * pet list. Card buttons share one handler, which finds the pet by tag or by cell, changes its
 * level, saves, and then updates that card in place. Touching an owned card moves the in-use
 * marker, saves and notifies observers. Cards are looked up by tag and hold no state of their own,
 * so one that scrolls away can be rebuilt from the profile. `flag` gates the presses, and
 * notifications refresh the balance and give touches back.
 */
#include "ui/menu/PetSelectLayer.h"

#include <algorithm>
#include <string>

#include "app/EventNames.h"
#include "app/GameGlobal.h"
#include "app/Music.h"
#include "engine/events/NotificationCenter.h"
#include "engine/render/Label.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/ControlSlider.h"
#include "engine/ui/Menu.h"
#include "profile/ProfileStore.h"
#include "profile/User.h"
#include "ui/menu/ShopMoneyLayer.h"

namespace {
constexpr float kTableX = 30, kTableY = 20;
constexpr float kCoinMargin = 3;  // units between the coin balance and the icon or the "+" beside it
// The width is exactly four cards, 4 × 193 = 772, so four whole cards fit in view. The height
// equals the card height, which leaves only horizontal scrolling. Change this together with
// kCardSize.
constexpr eng::Size kTableSize{772, 372};
constexpr eng::Size kCardSize{193, 372};
constexpr eng::Size kNamePlateSize{140, 31};
constexpr eng::Color3B kNameColor{125, 255, 255};
constexpr float kNameFontSize = 20;
constexpr float kSkillFontSize = 16;
constexpr float kBadgeScale = 0.38f;
constexpr float kLevelLabelScale = 0.75f;
constexpr float kBarScaleX = 0.85365856f;  // track and fill are drawn narrower than their pictures
// 204 of 255 is 80 percent, so a pet that is not owned still shows faintly through its cover.
constexpr uint8_t kCoverOpacity = 204;
constexpr const char* kSystemFont = "";    // the configured default font

// Pets 1..13 have to be got; pet 14 (the last list position) is everybody's.
constexpr int kObtainablePets = PetInfo::kPetCount - 1;

User& profile() { return *GameGlobal::getInstance()->user; }

// Gives a pointer into the profile's own list, so a setter called through it changes the profile
// itself. It is null for a negative index or one past the end, and callers test for that. Use it
// at once and don't keep it across a change to the list.
PetInfo* petAt(int index) {
    auto& pets = profile().petList;
    if (index < 0 || static_cast<size_t>(index) >= pets.size()) return nullptr;
    return &pets[static_cast<size_t>(index)];
}

/// The profile always owns at least the last pet: it gets level 1 when no other pet is owned.
void ensureDefaultPetOwned() {
    auto& pets = profile().petList;
    // Looks at list positions 0 to 12 and leaves at the first owned pet. The size test keeps a
    // list shorter than that from being read past its end.
    for (int j = 0; j < kObtainablePets && static_cast<size_t>(j) < pets.size(); ++j) {
        if (pets[static_cast<size_t>(j)].getLevl() > 0) return;
    }
    if (PetInfo* last = petAt(User::kDefaultPetIndex)) last->setLevl(1);
}

eng::MenuItemImage* button(const char* normal, const char* selected, const eng::MenuItem::Callback& onPress) {
    return eng::MenuItemImage::createWithSpriteFrameName(normal, selected, onPress);
}

eng::Label* systemLabel(const std::string& text, float size) {
    return eng::Label::createWithSystemFont(text, kSystemFont, size);
}

/// A skill box: the box picture with its caption icon and a centred text.
eng::Sprite* skillBox(const char* icon, const std::string& text, int labelTag) {
    eng::Sprite* box = eng::Sprite::createWithSpriteFrameName("shen-b.png");
    if (!box) return nullptr;
    if (eng::Sprite* caption = eng::Sprite::createWithSpriteFrameName(icon)) {
        caption->setPosition(19, 13);
        box->addChild(caption);
    }
    if (eng::Label* label = systemLabel(text, kSkillFontSize)) {
        label->setPosition(box->getContentSize().width / 2, box->getContentSize().height / 2);
        box->addChild(label, 0, labelTag);
    }
    return box;
}
}  // namespace

PetSelectLayer* PetSelectLayer::MyThis = nullptr;

PetSelectLayer* PetSelectLayer::create() { return eng::createAutoreleased<PetSelectLayer>(); }

PetSelectLayer::~PetSelectLayer() {
    // A newer screen may have taken over the pointer in its own init before this one is destroyed,
    // so only the screen that still holds it clears it.
    if (MyThis == this) MyThis = nullptr;
}

bool PetSelectLayer::init() {
    if (!Layer::init()) return false;
    MyThis = this;
    // Has to come before the table loads below, because a card reads its pet's level while it is
    // built and would otherwise be drawn covered, with a get button.
    ensureDefaultPetOwned();
    const eng::Size win = eng::Director::getInstance().getWinSize();

    eng::Sprite* background = eng::Sprite::create("ui/bg_pet.jpg");
    // Without the background picture init still succeeds but stops here, leaving `shop` and
    // `petTable` null. That is why setTouchEnabled and PetSelect_buyJinbi test those pointers
    // before using them.
    if (!background) return true;
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background, -2, kBackgroundTag);
    touchGuard.attach(background);
    const eng::Size bg = background->getContentSize();

    shop = ShopMoneyLayer::create();
    if (shop) {
        shop->setPosition(0, 0);
        shop->setVisible(false);
        shop->closeTouch();
        // The shop is a child of the layer and not of the background, whose order of -2 keeps it
        // beneath, so the shop draws over the cards and the buttons.
        addChild(shop);
    }

    eng::Menu* closeMenu = eng::Menu::create();
    closeMenu->setPosition(0, 0);
    background->addChild(closeMenu, 10);
    if (auto* close = button("bk_03.png", "bk_02.png", [this](eng::Ref* s) { PetSelect_menu(s); })) {
        const eng::Size c = close->getContentSize();
        close->setPosition(c.width * 0.6f, bg.height - c.height / 2 - 5);
        closeMenu->addChild(close, 10, kCloseTag);
    }

    if (eng::Sprite* coinBox = eng::Sprite::createWithSpriteFrameName("jinbi_buy_k.png")) {
        const eng::Size box = coinBox->getContentSize();
        coinBox->setPosition(bg.width - box.width / 2 - 5, bg.height - box.height / 2 - 5);
        background->addChild(coinBox, 10, kCoinBoxTag);
        if (eng::Sprite* icon = eng::Sprite::createWithSpriteFrameName("jinbi_bz.png")) {
            icon->setPosition(icon->getContentSize().width * 0.4f, icon->getContentSize().height * 0.5f);
            coinBox->addChild(icon, 11, kCoinIconTag);
        }
        eng::Menu* plusMenu = eng::Menu::create();
        plusMenu->setPosition(0, 0);
        coinBox->addChild(plusMenu, 10, kPlusMenuTag);
        if (auto* plus = button("jinbi_jiahao.png", "jinbi_jiaohao_1.png", [this](eng::Ref* s) { PetSelect_buyJinbi(s); })) {
            const eng::Size p = plus->getContentSize();
            plus->setPosition(box.width - p.width / 2 - 3, box.height - p.height / 2);
            plusMenu->addChild(plus, 10, kPlusTag);
        }
        // The balance is centred in the box, shrunk when it would reach the icon or the "+".
        eng::Node* icon = coinBox->getChildByTag(kCoinIconTag);
        eng::Node* plus = plusMenu->getChildByTag(kPlusTag);
        const float left = icon ? icon->getBoundingBox().getMaxX() : 0;
        const float right = plus ? plus->getBoundingBox().getMinX() : box.width;
        // A centred label grows equally both ways, so the nearer neighbour sets the limit. For a
        // box 200 wide with the icon ending at 40 and the "+" starting at 150, the free halves are
        // 60 and 50; the smaller one doubled, less a margin of 3 on each side, gives 94.
        coinRoom = 2 * std::min(box.width / 2 - left, right - box.width / 2) - 2 * kCoinMargin;
        if (auto* label = eng::LabelAtlas::create("0", "fonts/wz_lan.png", 20, 27, '0')) {
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            label->setPosition(box.width / 2, box.height / 2);
            coinBox->addChild(label, 0, kCoinLabelTag);
        }
        // Comes last because it needs both the label in the box and the final coinRoom; it
        // replaces the placeholder "0" with the real balance.
        reFreshGoldenNumber();
    }

    petTable = eng::TableView::create(this, kTableSize);
    petTable->setDirection(eng::TableView::Direction::Horizontal);
    petTable->setDelegate(this);
    petTable->setPosition(kTableX, kTableY);
    background->addChild(petTable, 11);
    // Loading calls back into this object for the count, the size and the cells, so the profile
    // and the tags the cards rely on must be ready by now.
    petTable->reloadData();
    return true;
}

void PetSelectLayer::onEnter() {
    Layer::onEnter();
    auto& center = eng::NotificationCenter::getInstance();
    // The handlers capture this layer, so onExit removes the same two names. An added observer
    // needs its matching removal there, or it could be called after the layer has gone.
    center.addObserver(this, [this] { reFreshGoldenNumber(); }, EventName::kReflushGoldenNumber);
    center.addObserver(this, [this] { notification_StartTouch(); }, EventName::kStartPetTouch);
    // `flag` starts out false, so presses on the buttons and cards are ignored until the layer has
    // entered a scene.
    flag = true;
}

void PetSelectLayer::onExit() {
    auto& center = eng::NotificationCenter::getInstance();
    center.removeObserver(this, EventName::kReflushGoldenNumber);
    center.removeObserver(this, EventName::kStartPetTouch);
    Layer::onExit();
}

void PetSelectLayer::open() {
    setVisible(true);
    setTouchEnabled(true);
}

void PetSelectLayer::setTouchEnabled(bool on) {
    // The layer's guard and the table take touches separately, so both are switched together;
    // switching one alone would leave the cards scrolling under a closed screen, or dead on an
    // open one.
    touchGuard.setEnabled(on);
    if (petTable) petTable->setTouchEnabled(on);
}

// The count is fixed and does not follow the profile's list. If the list is shorter, buildCard
// finds no pet for the extra positions and leaves those cells empty.
ssize_t PetSelectLayer::numberOfCellsInTableView(eng::TableView*) { return PetInfo::kPetCount; }

eng::Size PetSelectLayer::cellSizeForTable(eng::TableView*) { return kCardSize; }

eng::TableViewCell* PetSelectLayer::tableCellAtIndex(eng::TableView* table, ssize_t idx) {
    // A queued cell still shows another pet's card, so it is rebuilt, never shown as it is.
    eng::TableViewCell* cell = table->dequeueCell();
    if (cell) {
        cell->removeAllChildren();
    } else {
        cell = eng::TableViewCell::create();
    }
    buildCard(cell, static_cast<int>(idx));
    return cell;
}

// Expects a cell without children, since it only adds. Parts that change later carry tags, by
// which the level, get, upgrade and selection code finds them again. Any picture may be missing:
// its part is then left out, and without the card picture the build stops, so those lookups must
// accept null.
void PetSelectLayer::buildCard(eng::TableViewCell* cell, int index) {
    PetInfo* pet = petAt(index);
    if (!pet) return;
    const auto onPress = [this](eng::Ref* s) { PetSelect_tableView_Menu(s); };

    eng::Menu* rowMenu = eng::Menu::create();
    rowMenu->setPosition(0, 0);
    cell->addChild(rowMenu, 10, kRowMenuTag);

    eng::Sprite* card = eng::Sprite::createWithSpriteFrameName("sw_03.png");
    if (!card) return;
    card->setAnchorPoint(eng::Vec2(0, 0));
    card->setPosition(0, 0);
    cell->addChild(card, -1, kCardTag);
    const eng::Size c = card->getContentSize();

    if (eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName("cw-" + std::to_string(pet->getPetId()) + ".png")) {
        picture->setPosition(c.width / 2, c.height / 2 + 15);
        cell->addChild(picture, 10);
        if (eng::Scale9Sprite* plate = eng::Scale9Sprite::createWithSpriteFrameName("sd_011.png")) {
            plate->setPreferredSize(kNamePlateSize);
            plate->setPosition(c.width * 0.5f, c.height * 0.8f);
            picture->addChild(plate);
            if (eng::Sprite* grade = eng::Sprite::createWithSpriteFrameName(pet->getpetGrade())) {
                grade->setPosition(grade->getContentSize().width * 0.1f, grade->getContentSize().height / 2);
                plate->addChild(grade);
            }
            if (eng::Label* name = systemLabel(pet->getName(), kNameFontSize)) {
                name->setColor(kNameColor);
                name->setPosition(kNamePlateSize.width / 2, kNamePlateSize.height / 2);
                plate->addChild(name);
            }
        }
    }

    eng::Sprite* badge = eng::Sprite::createWithSpriteFrameName("grade_bz.png");
    const eng::Vec2 badgeAt(30, c.height * 0.4f);
    if (badge) {
        badge->setScale(kBadgeScale);
        badge->setPosition(badgeAt);
        card->addChild(badge, 11);
    }
    const float badgeWidth = badge ? badge->getContentSize().width : 0;
    eng::LabelAtlas* level = eng::LabelAtlas::create(std::to_string(pet->getLevl()), "fonts/dayw.png", 15, 20, '0');
    if (level) {
        level->setScale(kLevelLabelScale);
        level->setPosition(badgeAt.x + badgeWidth * 0.4f, badgeAt.y);
        card->addChild(level, 11, kLevelLabelTag);
        if (auto* bar = eng::ControlSlider::create("sd_010.png", "sd_011.png", "collider.png")) {
            bar->getBackgroundSprite()->setScaleX(kBarScaleX);
            bar->getProgressSprite()->setScaleX(kBarScaleX);
            // The maximum is set before the value because the bar clamps to its range; a level of
            // 10 set first could be cut to the range the bar had before.
            bar->setMaximumValue(kFullLevel);
            bar->setValue(static_cast<float>(pet->getLevl()));
            // The slider serves only as a gauge, so it is disabled to keep a drag from moving it
            // away from the pet's level.
            bar->setEnabled(false);
            bar->setPosition(level->getPositionX() + level->getContentSize().width * 0.8f + bar->getContentSize().width / 2,
                             badgeAt.y);
            card->addChild(bar, 11, kBarTag);
        }
    }
    if (eng::Sprite* value = skillBox("shen-1.png", pet->getJNDesc(), kSkillLabelTag)) {
        value->setPosition(95, c.height * 0.4f - 23);
        card->addChild(value, 0, kSkillBoxTag);
    }
    // Gets no tags, unlike the box above, because showCardLevel rewrites the description after a
    // level change but leaves the skill's name alone.
    if (eng::Sprite* name = skillBox("shen-2.png", pet->getJiNengName(), -1)) {
        name->setPosition(95, c.height * 0.4f - 49);
        card->addChild(name);
    }

    if (eng::Sprite* frame = eng::Sprite::createWithSpriteFrameName("sw_03-1.png")) {
        frame->setPosition(c.width / 2, c.height / 2 + 4);
        // Despite its name, isLock marks the pet in use as the companion, not one that is
        // unavailable; ownership is read from the level alone.
        frame->setVisible(pet->isLock());
        cell->addChild(frame, 12, kFrameTag);
    }

    // This node wraps the upgrade menu so that the whole group can be shown or hidden at once. It
    // also adds a step to the parent chain that `upgrade` climbs to reach the cell, so changing
    // the nesting means changing that climb.
    eng::Node* upgradeNode = eng::Node::create();
    upgradeNode->setPosition(0, 0);
    cell->addChild(upgradeNode, 10, kUpgradeNodeTag);
    eng::Menu* upgradeMenu = eng::Menu::create();
    upgradeMenu->setPosition(0, 0);
    upgradeNode->addChild(upgradeMenu, 0, kUpgradeMenuTag);
    if (auto* up = button("sw_08.png", "sw_08-1.png", onPress)) {
        up->setPosition(c.width / 2, up->getContentSize().height * 0.7f);
        // The tag carries the list position plus one, so the first pet's button has 1 and the
        // fourteenth 14. These stay clear of kGetTag, 1001, which is how the shared handler tells
        // the two kinds of button apart.
        upgradeMenu->addChild(up, 10, index + 1);
    }

    eng::Sprite* cover = eng::Sprite::createWithSpriteFrameName("sw_03-bg.png");
    if (cover) {
        cover->setOpacity(kCoverOpacity);
        cover->setAnchorPoint(eng::Vec2(0, 0));
        cover->setPosition(0, 0);
        cover->setVisible(false);
        cell->addChild(cover, 11, kCoverTag);
    }

    // The cover and the upgrade node are made for every card and only switched here, so
    // notification_getPet can turn the card into an owned one without rebuilding it. The get
    // button exists only on cards built at level 0.
    if (pet->getLevl() == 0) {
        if (cover) cover->setVisible(true);
        upgradeNode->setVisible(false);
        if (auto* get = button("sw_06-1.png", "sw_06.png", onPress)) {
            get->setPosition(c.width / 2, get->getContentSize().height * 0.7f);
            rowMenu->addChild(get, 10, kGetTag);
        }
    }
}

void PetSelectLayer::showCardLevel(eng::TableViewCell* cell, int index) {
    PetInfo* pet = petAt(index);
    eng::Node* card = cell ? cell->getChildByTag(kCardTag) : nullptr;
    if (!pet || !card) return;
    auto* bar = static_cast<eng::ControlSlider*>(card->getChildByTag(kBarTag));
    if (bar) bar->setValue(static_cast<float>(pet->getLevl()));
    if (auto* level = static_cast<eng::LabelAtlas*>(card->getChildByTag(kLevelLabelTag))) {
        // The bar clamps at full level, and the label shows what the bar shows.
        const int shown = bar ? static_cast<int>(bar->getValue()) : pet->getLevl();
        level->setString(std::to_string(shown));
    }
    eng::Node* box = card->getChildByTag(kSkillBoxTag);
    if (auto* skill = box ? static_cast<eng::Label*>(box->getChildByTag(kSkillLabelTag)) : nullptr) {
        skill->setString(pet->getJNDesc());
    }
}

void PetSelectLayer::tableCellTouched(eng::TableView*, eng::TableViewCell* cell) {
    ensureDefaultPetOwned();
    if (!isVisible() || !flag || !cell) return;
    const int index = static_cast<int>(cell->getIdx());
    PetInfo* chosen = petAt(index);
    // A pet at level 0 is not owned, so a touch on its card changes nothing.
    if (!chosen || chosen->getLevl() < 1) return;

    User& user = profile();
    // The old companion's card may be scrolled away; its marker is cleared all the same, so the
    // card comes back without the frame.
    const int old = user.getSelect_Role();
    // The old marker is cleared before the new one is set. When the touched pet is already the
    // companion both are the same pet, and the reverse order would leave it without marker and
    // frame.
    if (PetInfo* previous = petAt(old)) previous->setLock(false);
    if (eng::TableViewCell* oldCell = petTable->cellAtIndex(old)) {
        if (eng::Node* frame = oldCell->getChildByTag(kFrameTag)) frame->setVisible(false);
    }

    // The choice is stored and saved before the notification goes out, so an observer that reads
    // the selected role finds the new one. The role is a list position, while setSelectPet below
    // takes the pet's id; the two must not be swapped.
    user.setSelect_Role(index);
    saveAtOnce();
    eng::NotificationCenter::getInstance().postNotification(EventName::kFlushPet);
    PetInfo::setSelectPet(chosen->getPetId());
    chosen->setLock(true);
    if (eng::Node* frame = cell->getChildByTag(kFrameTag)) frame->setVisible(true);
}

void PetSelectLayer::PetSelect_menu(eng::Ref*) {
    if (!flag) return;
    GameGlobal::getInstance()->music->playYxMusic("buy");
    // The screen hides and gives up its touches before the main menu is told to take them, so the
    // two don't respond together. The layer is kept, and `open` shows it again.
    setVisible(false);
    setTouchEnabled(false);
    eng::NotificationCenter::getInstance().postNotification(EventName::kStartMainTouch);
}

void PetSelectLayer::PetSelect_buyJinbi(eng::Ref*) {
    if (!flag) return;
    GameGlobal::getInstance()->music->playYxMusic("buy");
    if (shop) shop->open();
}

void PetSelectLayer::PetSelect_tableView_Menu(eng::Ref* sender) {
    if (!flag) return;
    GameGlobal::getInstance()->music->playYxMusic("buy");
    auto* item = static_cast<eng::Node*>(sender);
    const int tag = item->getTag();
    if (tag == kGetTag) {
        // button → row menu → cell
        auto* cell = static_cast<eng::TableViewCell*>(item->getParent()->getParent());
        // Every get button has the same tag, so the pet's position comes from the cell that holds
        // the button.
        notification_getPet(static_cast<int>(cell->getIdx()), cell);
    } else {
        upgrade(tag, sender);
    }
}

// A null cell is allowed: the pet is still granted and saved, and only the drawing is skipped.
// notification_PetUpGrade differs, as it changes nothing without a complete card.
void PetSelectLayer::notification_getPet(int index, eng::TableViewCell* cell) {
    PetInfo* pet = petAt(index);
    if (!pet) return;
    // Getting a pet does not make it the companion, so it gets no in-use marker: only the
    // companion's card shows the selection frame.
    pet->setLevl(1);
    saveAtOnce();
    showCardLevel(cell, index);
    if (!cell) return;
    if (eng::Node* rowMenu = cell->getChildByTag(kRowMenuTag)) {
        if (eng::Node* get = rowMenu->getChildByTag(kGetTag)) get->setVisible(false);
    }
    if (eng::Node* cover = cell->getChildByTag(kCoverTag)) cover->setVisible(false);
    if (eng::Node* upgradeNode = cell->getChildByTag(kUpgradeNodeTag)) upgradeNode->setVisible(true);
}

void PetSelectLayer::upgrade(int tag, eng::Ref* button) {
    const int index = tag - 1;
    PetInfo* pet = petAt(index);
    if (!pet || pet->getLevl() >= kFullLevel) return;
    // button → upgrade menu → upgrade node → cell
    auto* cell = static_cast<eng::TableViewCell*>(static_cast<eng::Node*>(button)->getParent()->getParent()->getParent());
    notification_PetUpGrade(index, cell);
}

void PetSelectLayer::notification_PetUpGrade(int index, eng::TableViewCell* cell) {
    PetInfo* pet = petAt(index);
    eng::Node* card = cell ? cell->getChildByTag(kCardTag) : nullptr;
    if (!pet || !card || !card->getChildByTag(kBarTag) || !card->getChildByTag(kLevelLabelTag)) return;
    // Repeats the test made in `upgrade` because this method is public and can be called directly.
    // From level 1 the step of 9 lands on 10, and a second call then stops here.
    if (pet->getLevl() > kFullLevel - 1) return;
    reFreshGoldenNumber();
    pet->setLevl(pet->getLevl() + kFullLevelStep);
    saveAtOnce();
    showCardLevel(cell, index);
}

void PetSelectLayer::saveAtOnce() { GameGlobal::getInstance()->saveProfile(ProfileStore::SaveKind::Full); }

void PetSelectLayer::reFreshGoldenNumber() {
    eng::Node* background = getChildByTag(kBackgroundTag);
    eng::Node* box = background ? background->getChildByTag(kCoinBoxTag) : nullptr;
    if (auto* label = box ? static_cast<eng::LabelAtlas*>(box->getChildByTag(kCoinLabelTag)) : nullptr) {
        // The text is set before shrinking because the label's width depends on its number of
        // digits. If the background, box or label is missing, the refresh does nothing.
        label->setString(std::to_string(profile().goldenNumber));
        eng::shrinkToWidth(*label, coinRoom);
    }
}

void PetSelectLayer::notification_StartTouch() {
    setTouchEnabled(true);
    flag = true;
}
