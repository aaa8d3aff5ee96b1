#pragma once
// The program's one menu bar. Its actions are built once from the menu table and shared: the
// application reaches an item by name, and every window that shows the bar shows the same menus,
// so a check mark set through one is read through the other. Choosing an item runs the command
// registered under the item's name with the main window or with the application.

#include "session/MenuTable.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace ostrel {

class MenuBar1 : public QObject {
public:
    // A command: true when it handled the item.
    using Command = std::function<bool()>;

    // The menu bar; the first call builds the eight menus.
    static MenuBar1& Instance();
    ~MenuBar1() override;

    // The item of that name anywhere in the bar (menu titles, items, submenu items, separators);
    // nullptr for a name the bar does not hold.
    QAction* Item(const QString& name) const;
    // The menu opened by a menu title or a submenu item.
    QMenu* Menu(const QString& name) const;
    // A menu bar widget showing the eight menus, for a window to install.
    QMenuBar* NewBar(QWidget* parent = nullptr) const;

    // Registers the command of an item.
    void RegisterCommand(const QString& name, Command command);
    bool HasCommand(const QString& name) const;

    // Runs the command registered under the name, as choosing the item does, once the menus are
    // prepared: an item without a command, or one that itemLocked holds in the state as it stands,
    // changes nothing (false). A failure inside the command is reported in one message box.
    bool Choose(const QString& name);

    // Called whenever the menus are prepared: before a menu opens and before a shortcut acts. The
    // application sets it to the main window's enabling, which decides every item at once.
    std::function<void()> enableMenuItems;
    // Whether a run, a search, the open grid-search form or a fault drawing keeps the item from
    // being chosen; the application sets it to the main window's locks. The items that wait for
    // data (a picture, ad hoc beds) are only disabled: their commands, reached otherwise, say what is
    // missing.
    std::function<bool(const QString&)> itemLocked;
    // Runs enableMenuItems; without it, enables every item with automatic enabling.
    void PrepareMenus();
    // Edit > Undo first offers the undo of a model change; true when it took the item, so that the
    // focused field's own undo does not run as well.
    std::function<bool()> undoModelChange;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuBar1();
    void Triggered(QAction* action);

    std::vector<std::unique_ptr<QMenu>> menus_; // the eight menus; submenus belong to their menu
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menuOf_;
    QHash<QString, Command> commands_;
    bool preparing_ = false;
};

} // namespace ostrel
