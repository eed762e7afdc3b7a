#pragma once

namespace eng {
class Scene;
}

/// The scene changes that go from a screen to one above it in the folder order: the menu's
/// start button opens a run, the pause overlay's leave button goes back to the loading screen.
/// The screens ask here; the start-up, which sees every screen, makes the scenes.
namespace SceneFlow {
/// A new run scene, autoreleased.
eng::Scene* createRunScene();
/// One piece of the next run made ahead (its maps parsed, its pictures decoded), for the
/// results and the main menu to ask once a frame while they show; changes nothing the run plays.
void prepareRunAhead();
/// A new loading screen, autoreleased.
eng::Scene* createLoadingScene();
}  // namespace SceneFlow
