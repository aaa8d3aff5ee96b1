#pragma once
// How the shared menu bar meets the main window and the plot switches.

#include "model/PlotLayers.h"

#include <QString>

namespace ostrel {

class Window1;

// The switch of a Plot item by its item name ("PlotBeds"), or nullptr for any other name.
bool PlotSwitches::*PlotSwitchOf(const QString& itemName);

// Keeps each Plot item's check mark and its switch in PlotChecks together: a check mark set on the
// item sets the switch. Called once, when the menu bar is installed for the application.
void LinkPlotSwitches();
// Shows on the Plot items the switches as they stand (code may set a switch directly).
void ShowPlotSwitches();

// Installs the shared menu bar in the main window, registers its commands and hands it the menu
// enabling. Does nothing the second time for the same window.
void ConnectMenuBar(Window1& window);

} // namespace ostrel
