#pragma once
// The menu bar as data: every menu, submenu, item and separator with its name, caption, shortcut and
// command owner, in display order; and the rules that decide which items can be chosen in a given
// model state. The window layer builds its actions from this table and applies the rules whenever
// the menus are prepared, so both can be checked without a window.

#include "model/ModelState.h"

#include <QString>
#include <map>
#include <vector>

namespace ostrel {

enum class MenuItemKind {
    Title,     // a menu of the bar
    Submenu,   // an item that opens a submenu
    Command,   // a plain item
    Separator, // caption "-"
    Quit,      // choosing it quits the program
    About,     // moved into the application menu where the platform has one
};

// Who answers an item: the main window, the application object, or nobody (standard editing of the
// focused field, or an item without a command).
enum class CommandOwner { None, Window, App };

struct MenuItemDef {
    QString name;     // unique in the bar
    QString parent;   // name of the menu or submenu holding it; empty for a menu title
    QString caption;  // '&' marks a mnemonic, "&&" shows one '&'
    QString shortcut; // "Ctrl+Shift+O" form; empty for none
    MenuItemKind kind = MenuItemKind::Command;
    CommandOwner owner = CommandOwner::None;
    bool autoEnable = true; // available without enabling code
    bool checkable = false; // can carry a check mark: the plot layers and three Windows items
};

// All items of the bar in creation (and display) order: each menu title followed by its items, the
// items of a submenu right after the submenu's own item.
const std::vector<MenuItemDef>& MenuItems();

// The item of that name, or nullptr.
const MenuItemDef* FindMenuItem(const QString& name);

// The caption of the animation item while recording is off, and while it is on.
inline const QString kStartAnimationCaption = QStringLiteral("Start Animation Recording");
inline const QString kStopAnimationCaption = QStringLiteral("Stop Animation Recording");

// Items that change the model and so cannot be chosen while a forward run is going on; a grid
// search among them, whose result would replace the run's increments.
const std::vector<QString>& ModelChangingItems();

// Items that cannot be chosen while a grid search is alive: the search installs its best model at
// its end, so every command that changes the model, starts a run or starts another search waits.
const std::vector<QString>& SearchLockedItems();

// Items that start a grid search other than the parameter form's OK, and so cannot be chosen while
// that form stands open: the form's OK would set up its search over the one started.
const std::vector<QString>& SearchStartingItems();

// Items that cannot be chosen while a multi-bend fault is being drawn with the mouse: until its
// last vertex is placed the fault has no tip and its last segment no length, so nothing may run it,
// change the model under it or start a search from it. The drawing, the view, the picture and the
// ad hoc beds stay free.
const std::vector<QString>& DrawingLockedItems();

// The enabled state of every item that is not a separator, as the menus are prepared: items with
// automatic enabling start enabled; a cross-section picture enables the picture items, ad hoc beds
// the ad hoc items, old faults the old-fault layer; during a forward run the model-changing items
// are disabled, while a grid search is alive its locked items, while the grid-search parameter
// form is open the items that start a search, and while a fault is being drawn its locked items.
// Set Scale and Origin has no automatic enabling and is available whenever neither a run nor a
// search is going on nor a fault being drawn.
std::map<QString, bool> MenuEnabledStates(const ModelState& model, bool runGoing, bool searchAlive = false,
                                          bool searchFormOpen = false, bool drawingFault = false);

// Why item cannot be chosen, nor the OK of the sheet it opened change the model, while a run, a
// search or a fault being drawn locks it: the message names what must end first; empty when the
// item is free of those locks.
QString ItemLockRefusal(const QString& item, bool runGoing, bool searchAlive, bool drawingFault);
inline const QString kCommitUnderRun = QStringLiteral(
    "The model cannot be changed while a forward run goes on. Let the run end (a click stops it), "
    "then press OK again. Nothing was changed.");
inline const QString kCommitUnderSearch = QStringLiteral(
    "The model cannot be changed while a grid search goes on. Suspend the search, or let it end, "
    "then press OK again. Nothing was changed.");
inline const QString kCommitWhileDrawing = QStringLiteral(
    "The model cannot be changed while a fault is being drawn. Finish the fault (click on its last "
    "vertex), then press OK again. Nothing was changed.");

} // namespace ostrel
