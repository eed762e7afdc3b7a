#pragma once
// Which control a segment's hint stretch asks for: the run's prompts show it and the level
// checker's prompt-follower answers it, so both read the one table here.
#include <vector>

class MyTiledMap;

namespace ControlHints {

/// The control (User::LearnedControl) an "xs" marker type asks for, 0 for markers that prompt
/// for nothing.
int controlFor(int markerType);

/// One hint stretch in its segment's own coordinates: x from `left` to `right`.
struct Stretch {
    float left = 0, right = 0;
    int control = 0;
};

/// The stretches of `segment` that ask for a control, in marker order.
std::vector<Stretch> stretchesOf(const MyTiledMap& segment);

/// The control whose stretch holds x (the segment's own coordinates), 0 when none.
int controlAt(const MyTiledMap& segment, float x);

}  // namespace ControlHints
