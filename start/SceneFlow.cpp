/*
 * Builds the run and loading scenes by forwarding to each screen's own factory.
 */
#include "app/SceneFlow.h"

#include "run/GameScene.h"
#include "start/LoadResourceLayer.h"

eng::Scene* SceneFlow::createRunScene() { return GameScene::createScene(); }

eng::Scene* SceneFlow::createLoadingScene() { return LoadResourceLayer::createScene(); }
