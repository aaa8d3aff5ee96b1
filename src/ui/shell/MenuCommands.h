#pragma once
// How the shared menu bar meets the main window and the plot switches.

#include "ui/main/PlotSwitchSync.h"

#include <QString>
#include <QStringList>

namespace ostrel {

class Window1;

// Registers every command of the menu bar from the one command list in MenuCommands.cpp (a main
// window command runs with the main window, creating it if need be) and links the Plot items to
// their switches. Done once, when the application object is built.
void RegisterMenuCommands();
// Items of the command list whose owner differs from the menu table's owner column.
QStringList MenuCommandOwnerMismatches();

// Installs the shared menu bar in the main window and hands it the menu enabling. Does nothing the
// second time for the same window.
void ConnectMenuBar(Window1& window);

} // namespace ostrel
