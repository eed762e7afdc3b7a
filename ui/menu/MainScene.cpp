#include "ui/menu/MainScene.h"

eng::Scene* MainScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (MainScene* layer = create()) scene->addChild(layer);
    return scene;
}

MainScene* MainScene::create() { return eng::createAutoreleased<MainScene>(); }

bool MainScene::init() { return eng::Layer::init(); }
