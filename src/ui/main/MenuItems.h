#pragma once
// The items of the shared menu bar reached by name from the windows and tools below the shell. The
// shell, which builds the bar, installs the look-up at start-up.

#include <QString>
#include <functional>

class QAction;
class QMenu;

namespace ostrel {

// The item of that name in the menu bar; nullptr for a name the bar does not hold or before the
// shell installed the look-up.
QAction* MenuItem(const QString& name);
// The menu opened by a menu title or a submenu item; nullptr as for MenuItem.
QMenu* MenuOf(const QString& name);

// Installs how items and menus are found by name.
void InstallMenuItems(std::function<QAction*(const QString&)> item,
                      std::function<QMenu*(const QString&)> menu);

} // namespace ostrel
