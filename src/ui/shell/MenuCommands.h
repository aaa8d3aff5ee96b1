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
// Where the command list and the menu table differ: a row naming no item of the table that has an
// owner, or named twice, and an item with an owner that no row names. Empty when they agree.
QStringList MenuCommandTableMismatches();

// Installs the shared menu bar in the main window and hands it the menu enabling. Does nothing the
// second time for the same window.
void ConnectMenuBar(Window1& window);

} // namespace ostrel
