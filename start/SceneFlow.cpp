#include "app/SceneFlow.h"

#include "run/GameScene.h"
#include "run/RunAhead.h"
#include "start/LoadResourceLayer.h"
#include "start/RunResources.h"
#include "start/RunWaitLayer.h"

eng::Scene* SceneFlow::createRunScene() {
    // A run asked for before its part is in waits for it behind a bar.
    return RunResources::ready() ? GameScene::createScene() : RunWaitLayer::createScene();
}

void SceneFlow::prepareRunAhead() {
    if (RunResources::ready()) RunAhead::step();  // its files are all there by then
}

eng::Scene* SceneFlow::createLoadingScene() { return LoadResourceLayer::createScene(); }
