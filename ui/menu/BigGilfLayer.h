#pragma once
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"

/// The gift bag: a modal panel offering coins and props, with take and close buttons. Its
/// hosts (main menu, run, results) build it hidden and open it with `open`.
class BigGilfLayer final : public eng::Layer {
public:
    static constexpr int kBackdropTag = 1001;
    static constexpr int kMenuTag = 1002;
    static constexpr int kCloseTag = 1003;
    static constexpr int kTakeTag = 1004;
    static constexpr int kPanelTag = 1100;

    static BigGilfLayer* create();
    bool init() override;
    ~BigGilfLayer() override;

    /// Shows the bag and takes touches; the panel grows from 0.2 to 1.0 in 0.3 s.
    void open();
    /// While enabled the layer swallows every touch, so nothing below it reacts.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;

    /// Handler of both buttons, told apart by tag.
    void callBackCloseLayer(eng::Ref* sender);
    /// Grants the bundle: coins and three kinds of items.
    void callBackGetBigGilfbag();

private:
    eng::EventListenerTouchOneByOne* modalListener = nullptr;  // retained
};
