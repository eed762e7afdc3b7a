/*
 * Keeps up to three image nodes as children of a menu item and makes one of them visible at a
 * time. The setters swap children through replaceImage, while state changes go to MenuItem first;
 * both paths end in updateImagesVisibility, which derives the visible image from the current
 * enabled and selected state.
 */
#include "engine/ui/MenuItemSprite.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, callback);
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!normal || !MenuItem::init(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same node again returns early, so it isn't removed with cleanup only to be added
    // back.
    if (slot == image) return;
    RefPtr<Node> keep(image);  // moving it from another parent must not free it
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // Detached without cleanup, because the node stays in use under this item.
        if (image->getParent()) image->removeFromParentAndCleanup(false);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    if (!image) return;
    replaceImage(normal_, image);
    setContentSize(image->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // Disabled wins over selected: an item that is both, with no disabled image, shows the normal
    // one.
    Node* shown = normal_;
    if (!isEnabled()) {
        if (disabled_) shown = disabled_;
    } else if (isSelected() && selected_) {
        shown = selected_;
    }
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace eng
