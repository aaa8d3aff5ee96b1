#include "ui/shell/MenuBar1.h"

#include "model/Platform.h"
#include "ui/shell/MenuCommands.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ostrel {

namespace {

// The standard editing of the Edit items, done by the focused text field, text area or list.
void StandardEdit(const QString& name) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (name == "EditClear") {
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            if (!line->isReadOnly())
                line->del();
        } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
            if (!text->isReadOnly())
                text->textCursor().removeSelectedText();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
            if (!plain->isReadOnly())
                plain->textCursor().removeSelectedText();
        }
        return;
    }
    static const QHash<QString, const char*> editSlots = {{"EditUndo", "undo()"},
                                                          {"EditCut", "cut()"},
                                                          {"EditCopy", "copy()"},
                                                          {"EditPaste", "paste()"},
                                                          {"EditSelectAll", "selectAll()"}};
    const char* slot = editSlots.value(name, nullptr);
    if (!slot)
        return;
    const int index = focus->metaObject()->indexOfMethod(slot);
    if (index >= 0)
        focus->metaObject()->method(index).invoke(focus);
}

} // namespace

MenuBar1& MenuBar1::Instance() {
    static MenuBar1* bar = new MenuBar1; // lives until the program ends
    return *bar;
}

MenuBar1::MenuBar1() {
    for (const MenuItemDef& def : MenuItems()) {
        QAction* action = nullptr;
        switch (def.kind) {
        case MenuItemKind::Title: {
            menus_.push_back(std::make_unique<QMenu>(def.caption));
            QMenu* menu = menus_.back().get();
            menuOf_.insert(def.name, menu);
            action = menu->menuAction();
            break;
        }
        case MenuItemKind::Submenu: {
            QMenu* parent = menuOf_.value(def.parent);
            QMenu* menu = parent->addMenu(def.caption);
            menuOf_.insert(def.name, menu);
            action = menu->menuAction();
            break;
        }
        case MenuItemKind::Separator:
            action = menuOf_.value(def.parent)->addSeparator();
            break;
        default:
            action = menuOf_.value(def.parent)->addAction(def.caption);
            if (!def.shortcut.isEmpty())
                action->setShortcut(QKeySequence(def.shortcut, QKeySequence::PortableText));
            action->setCheckable(def.checkable);
            if (def.kind == MenuItemKind::Quit)
                action->setMenuRole(QAction::QuitRole);
            else if (def.kind == MenuItemKind::About)
                action->setMenuRole(QAction::AboutRole);
            else
                action->setMenuRole(QAction::NoRole);
            connect(action, &QAction::triggered, this, [this, action] { Triggered(action); });
            break;
        }
        action->setObjectName(def.name);
        items_.insert(def.name, action);
        if (def.kind == MenuItemKind::Title || def.kind == MenuItemKind::Submenu)
            connect(menuOf_.value(def.name), &QMenu::aboutToShow, this, &MenuBar1::PrepareMenus);
    }
    // Shortcuts are matched after the focus widget has seen the key as a shortcut override: that is
    // the moment to bring the enabled states up to date.
    if (qApp)
        qApp->installEventFilter(this);
}

MenuBar1::~MenuBar1() = default;

QAction* MenuBar1::Item(const QString& name) const {
    return items_.value(name, nullptr);
}

QMenu* MenuBar1::Menu(const QString& name) const {
    return menuOf_.value(name, nullptr);
}

QMenuBar* MenuBar1::NewBar(QWidget* parent) const {
    auto* bar = new QMenuBar(parent);
    for (const auto& menu : menus_)
        bar->addMenu(menu.get());
    return bar;
}

void MenuBar1::RegisterCommand(const QString& name, Command command) {
    commands_.insert(name, std::move(command));
}

bool MenuBar1::HasCommand(const QString& name) const {
    return commands_.contains(name);
}

bool MenuBar1::Choose(const QString& name) {
    const Command command = commands_.value(name);
    if (!command)
        return false;
    // However the item was reached, it is decided by the state as it stands: an item that a run, a
    // search or a fault drawing locked since the menus were last prepared does nothing.
    PrepareMenus();
    if (itemLocked && itemLocked(name))
        return false;
    try {
        return command();
    } catch (const std::exception& e) {
        Platform().MsgBox(QStringLiteral("The command could not be completed: ") + FailureText(e));
    }
    return true;
}

void MenuBar1::Triggered(QAction* action) {
    const QString name = action->objectName();
    // A checkable action has inverted its own check mark before it reports the choice. A Plot
    // item's switch has followed that mark through its setter, which is the whole command; the other
    // commands set their check marks themselves, so the mark goes back to what it was first.
    if (PlotSwitchOf(name))
        return;
    if (action->isCheckable())
        action->setChecked(!action->isChecked());
    const MenuItemDef* def = FindMenuItem(name);
    if (def && def->kind == MenuItemKind::Quit) {
        QCoreApplication::quit();
        return;
    }
    if (!HasCommand(name)) {
        if (name == QLatin1String("EditUndo") && undoModelChange && undoModelChange())
            return;
        StandardEdit(name);
        return;
    }
    Choose(name);
}

void MenuBar1::PrepareMenus() {
    if (preparing_)
        return;
    preparing_ = true;
    if (enableMenuItems) {
        enableMenuItems();
    } else {
        for (const MenuItemDef& def : MenuItems())
            if (def.autoEnable && def.kind != MenuItemKind::Separator)
                items_.value(def.name)->setEnabled(true);
    }
    preparing_ = false;
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride)
        PrepareMenus();
    return QObject::eventFilter(watched, event);
}

} // namespace ostrel
