#pragma once
// The Plot switches and their items: the switch in the main window's view state is what the plot and
// the figures read; its item in the Plot menu only shows it.

#include "session/PlotLayers.h"

#include <QString>

namespace ostrel {

// A Plot item and the switch it shows.
struct PlotSwitchName {
    const char* name;
    bool PlotSwitches::*field;
};

// Every Plot item, in menu order.
inline constexpr PlotSwitchName kPlotSwitches[] = {
    {"PlotBeds", &PlotSwitches::PlotBeds},
    {"PlotFault", &PlotSwitches::PlotFault},
    {"PlotTrishearZone", &PlotSwitches::PlotTrishearZone},
    {"PlotKinkAxes", &PlotSwitches::PlotKinkAxes},
    {"PlotOldFaults", &PlotSwitches::PlotOldFaults},
    {"PlotEllipses", &PlotSwitches::PlotEllipses},
    {"PlotLNFEs", &PlotSwitches::PlotLNFEs},
    {"PlotPrincipalAxes", &PlotSwitches::PlotPrincipalAxes},
    {"PlotParticlePaths", &PlotSwitches::PlotParticlePaths},
    {"PlotDigitizedBeds", &PlotSwitches::PlotDigitizedBeds},
    {"PlotPicture", &PlotSwitches::PlotPicture},
};

// The switch of a Plot item by its item name ("PlotBeds"), or nullptr for any other name.
bool PlotSwitches::*PlotSwitchOf(const QString& itemName);

// The one setter of a Plot switch: the switch in the main window's view state, which the plot and the
// figures read; its item only shows it. Repaints when the switch changed. A check mark set on the
// item comes here.
void SetPlotSwitch(bool PlotSwitches::*field, bool on);
// Shows on the Plot items the switches as they stand (after the view was reset).
void ShowPlotSwitches();

} // namespace ostrel
