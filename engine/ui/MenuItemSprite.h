#pragma once
#include "engine/ui/MenuItem.h"

namespace eng {

/// A menu item drawn with two or three images (any nodes, usually sprites): the normal image,
/// the selected image shown while pressed, and the disabled image shown while disabled (the
/// normal image when there is none; the normal image also stands in for a missing selected
/// one). The item's size is the normal image's size; images sit at its bottom-left corner.
class MenuItemSprite : public MenuItem {
public:
    /// nullptr when `normal` is nullptr.
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    bool init(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    /// Replaces the normal image (and the item's size); nullptr is ignored.
    void setNormalImage(Node* image);
    /// Replaces the selected image; nullptr removes it.
    void setSelectedImage(Node* image);
    /// Replaces the disabled image; nullptr removes it.
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    /// Swaps `slot` for `image` among the children.
    void replaceImage(Node*& slot, Node* image);
    /// Shows the one image that matches the state.
    void updateImagesVisibility();

    // children; the parent link retains them
    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace eng
