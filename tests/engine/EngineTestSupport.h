#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "platform/headless/HeadlessDriver.h"

namespace enginetest {

/// A fresh director with one running scene; torn down after each test.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::reset();
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override { eng::Director::reset(); }

    /// A plain node added to the running scene.
    eng::Node* addNode(int z = 0) {
        eng::Node* node = eng::Node::create();
        scene->addChild(node, z);
        return node;
    }

    eng::Scene* scene = nullptr;
    eng::HeadlessDriver driver;
};

/// Keeps the colour of every quad drawn, in draw order.
class RecordingRenderer final : public eng::Renderer {
public:
    void drawTriangles(eng::Texture2D*, const eng::Vertex* vertices, int vertexCount, const int*, int,
                       eng::BlendMode) override {
        if (vertexCount > 0) colors.push_back(vertices[0].color);
        if (vertexCount > 0) origins.push_back(eng::Vec2(vertices[0].x, vertices[0].y));
    }
    void flush() override {}
    int getDrawCallCount() const override { return static_cast<int>(colors.size()); }
    void resetDrawCallCount() override {}

    std::vector<eng::Color4B> colors;
    std::vector<eng::Vec2> origins;  // first vertex (bottom-left) of each quad
};

}  // namespace enginetest
