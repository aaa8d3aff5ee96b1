/*
 * Keeps the two name look-ups in function-local statics, so each exists on first use whatever
 * order statics start in. Until InstallMenuItems stores them, both are empty and the finders
 * return nullptr.
 */
#include "ui/main/MenuItems.h"

namespace ostrel {

namespace {

std::function<QAction*(const QString&)>& ItemLookup() {
    static std::function<QAction*(const QString&)> lookup;
    return lookup;
}

std::function<QMenu*(const QString&)>& MenuLookup() {
    static std::function<QMenu*(const QString&)> lookup;
    return lookup;
}

} // namespace

QAction* MenuItem(const QString& name) {
    return ItemLookup() ? ItemLookup()(name) : nullptr;
}

QMenu* MenuOf(const QString& name) {
    return MenuLookup() ? MenuLookup()(name) : nullptr;
}

void InstallMenuItems(std::function<QAction*(const QString&)> item,
                      std::function<QMenu*(const QString&)> menu) {
    // A later install replaces the earlier look-ups.
    ItemLookup() = std::move(item);
    MenuLookup() = std::move(menu);
}

} // namespace ostrel
