#pragma once

/// The next run's heavy pieces made while the results and the main menu show, a few a frame,
/// so that the frame that starts a run does not stall: its level's segment maps parsed (eng::TMXMapsAhead)
/// and the pictures its build reads decoded into the texture cache. The level is the one the
/// run's draw of the random source will pick if nothing draws before it; when something does,
/// the pieces of the new level are made instead. Nothing here draws a random number or changes
/// what a run plays: the run uses what it finds ready and makes the rest itself.
namespace RunAhead {

/// Makes the next piece and keeps the pictures made so far from being unloaded as idle; false
/// once everything for the predicted level is ready.
bool step();
/// Lets go of what was made ahead (the run calls it once built: the texture cache then keeps
/// only the pictures a screen holds).
void release();
/// The level the next run will play if nothing draws a random number before it.
int predictedLevel();

}  // namespace RunAhead
