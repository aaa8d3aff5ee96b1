/*
 * Maps Plot item names to their PlotSwitches fields through kPlotSwitches. Each item's check mark
 * is kept equal to the switch in the window's view state.
 */
#include "ui/main/PlotSwitchSync.h"

#include "ui/main/MenuItems.h"
#include "ui/main/PlotCanvas.h"
#include "ui/main/Window1.h"

#include <QAction>

namespace ostrel {

bool PlotSwitches::*PlotSwitchOf(const QString& itemName) {
    // A linear search of the table; names must match exactly, case included.
    for (const PlotSwitchName& s : kPlotSwitches)
        if (itemName == QLatin1String(s.name))
            return s.field;
    return nullptr;
}

void SetPlotSwitch(bool PlotSwitches::*field, bool on) {
    Window1& window = Window1::Instance();
    // Only a changed switch repaints. The check mark is set either way, so an item out of step is
    // put right.
    if (window.view_.switches.*field != on) {
        window.view_.switches.*field = on;
        window.Canvas1->update();
    }
    // Showing the switch on its item comes back here through the item's toggle and changes nothing.
    for (const PlotSwitchName& s : kPlotSwitches)
        if (s.field == field)
            if (QAction* item = MenuItem(QString::fromLatin1(s.name)))
                item->setChecked(on);
}

void ShowPlotSwitches() {
    Window1& window = Window1::Instance();
    for (const PlotSwitchName& s : kPlotSwitches)
        if (QAction* item = MenuItem(QString::fromLatin1(s.name)))
            item->setChecked(window.View().switches.*(s.field));
}

} // namespace ostrel
