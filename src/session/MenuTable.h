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
// A search area dragged on the canvas starts the search the form set up, as Resume starts one: it
// waits under Resume's locks.
inline const QString kSearchAreaDragItem = QStringLiteral("RestoreResumeGridSearch");

// Items that cannot be chosen while a multi-bend fault is being drawn with the mouse: until its
// last vertex is placed the fault has no tip and its last segment no length, so nothing may run it,
// write it to a model file, change the model under it or start a search from it. The drawing, the
// view, the figures, the picture and the ad hoc beds stay free.
const std::vector<QString>& DrawingLockedItems();

// The enabled state of every item that is not a separator, as the menus are prepared: items with
// automatic enabling start enabled; a cross-section picture enables the picture items, ad hoc beds
// the ad hoc items, old faults the old-fault layer; the locks (ItemLockRefusal) then disable the
// items they hold. Set Scale and Origin has no automatic enabling and is available whenever no lock
// holds it.
std::map<QString, bool> MenuEnabledStates(const ModelState& model, bool runGoing, bool searchAlive = false,
                                          bool searchFormOpen = false, bool drawingFault = false);

// The one decision of the locks: why item cannot be chosen, nor the button that confirms the sheet it
// opened change the model, while a forward run, a grid search alive, the grid-search parameter form
// standing open or a fault being drawn holds it; the message names what must end first (the run
// before the search before the form before the drawing) and, for a sheet, its button. Empty when
// the item is free of them. A canvas gesture that does what an item does asks for that item.
QString ItemLockRefusal(const QString& item, bool runGoing, bool searchAlive, bool searchFormOpen,
                        bool drawingFault);

// The captions of the buttons that confirm a sheet: "OK" on the grid-search parameter form,
// "Okay" on every other sheet; and the one that confirms the sheet item opens.
inline const QString kSearchFormOkCaption = QStringLiteral("OK");
inline const QString kSheetOkCaption = QStringLiteral("Okay");
QString ConfirmButtonOf(const QString& item);

// The refusals of a lock; %1 stands for the caption of the sheet's button, in quotes.
inline const QString kCommitUnderRun = QStringLiteral(
    "The model cannot be changed while a forward run goes on. Let the run end (a click stops it), "
    "then press %1 again. Nothing was changed.");
inline const QString kCommitUnderSearch = QStringLiteral(
    "The model cannot be changed while a grid search goes on. Suspend the search, or let it end, "
    "then press %1 again. Nothing was changed.");
inline const QString kCommitWhileDrawing = QStringLiteral(
    "The model cannot be changed while a fault is being drawn. Finish the fault (click on its last "
    "vertex), then press %1 again. Nothing was changed.");
// An item that starts a search (the parameter form's, Resume) while a search is alive.
inline const QString kSearchAlreadyRunning =
    QStringLiteral("A grid search is already running. Suspend it, or let it end, before you start another. "
                   "Nothing was changed.");
// An item that starts a search other than the parameter form's OK, while the form stands open.
inline const QString kSearchFormOpen =
    QStringLiteral("A grid search cannot start while the grid-search parameter form is open: confirm or "
                   "cancel the form first. Nothing was changed.");

} // namespace ostrel
