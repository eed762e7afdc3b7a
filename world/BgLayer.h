#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

/// The run's background: one picture plane scrolling left at a small share of the background
/// speed, made of two copies side by side that leapfrog each other.
class BgLayer final : public eng::Layer {
public:
    enum BgType {
        BG_GK1 = 1000,  ///< the only kind in use
    };

    static constexpr const char* kPlaneImage = "BG.jpg";  ///< the plane's picture

    /// An empty background layer; autoreleased, nullptr on failure.
    static BgLayer* create();

    virtual BgType getType() const { return type_; }
    virtual void setType(BgType type) { type_ = type; }

    /// Stores the kind and builds its children; a kind without a builder builds nothing.
    void initGK(BgType kind);
    /// Scrolls the plane by the frame's `dt` seconds; nothing while the run is paused.
    void moveBg(float dt);
    /// (horizontal scale × content width, content height × vertical scale).
    static eng::Size getSize(const eng::Node* node);
    static void setScaleWidth(eng::Node* node, float scale);

    void onExit() override;

private:
    void initGk1();

    BgType type_ = BG_GK1;
};
