#pragma once
// The whole program put back to how start-up leaves it: the model and the palette styles, the kept
// multi-bend fault, the grid search, the SVG writer and the Modify sheet's undo point; the main
// window's one view state with the Plot switches start-up checks and the menu items start-up sets;
// the window's controls, timers and threads; and someone there to answer the seam. Window tests start each
// case from it, and the manual's figures start each picture from it, so none depends on what was done before.

#include "session/PlotLayers.h"

namespace ostrel {

// The layers checked at start-up.
PlotSwitches StartUpPlotSwitches();

// A run or a search going on is cut off where it stands; a caller that can wait stops it first.
// The window exists afterwards.
void ResetToStartUp();

} // namespace ostrel
