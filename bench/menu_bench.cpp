// Building the main menu headless, as the results screen's way back does: the game is launched
// and waits on its first menu, every image it uses is cached, and the menu's whole tree (with
// its hidden gift bag, coin shop and pet screen) is built again and thrown away each iteration.
// The browser build does the same work on its one thread, where it shows as a long task.
#include <benchmark/benchmark.h>

#include "bench/BenchGame.h"
#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "start/AppDelegate.h"
#include "ui/menu/MainScene.h"

namespace {

constexpr int kLaunchFrameLimit = 600;

void BM_MainMenuBuild(benchmark::State& state) {
    bench::ProfileFolder profile;
    bench::prepareGame(profile);
    eng::Director::reset();
    eng::Director& director = eng::Director::getInstance();
    AppDelegate game;
    game.applicationDidFinishLaunching();
    const auto onMenu = [&director] {
        eng::Scene* scene = director.getRunningScene();
        return scene && !scene->getChildren().empty() && dynamic_cast<MainScene*>(scene->getChildren().front());
    };
    for (int i = 0; i < kLaunchFrameLimit && !onMenu(); ++i) director.stepFrame(bench::kFrameSeconds);
    if (!onMenu()) {
        state.SkipWithError("the main menu never came");
        return;
    }
    for (auto _ : state) {
        eng::RefPtr<eng::Scene> menu(MainScene::createScene());
        benchmark::DoNotOptimize(menu.get());
        eng::AutoreleasePool::current().drain();
    }
    eng::Director::reset();
}
BENCHMARK(BM_MainMenuBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
