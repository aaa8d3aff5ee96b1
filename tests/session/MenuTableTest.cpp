#include "session/MenuTable.h"

#include <gtest/gtest.h>

#include <set>

using namespace ostrel;

namespace {
int CountKind(MenuItemKind kind) {
    int n = 0;
    for (const MenuItemDef& item : MenuItems())
        n += item.kind == kind;
    return n;
}

// A model with ad hoc beds, a fault and a picture: every item that waits for one of them is available.
ModelState ModelWithEverything() {
    ModelState model;
    model.nDbeds = 3;
    model.nfaults = 1;
    model.xSec = QImage(4, 4, QImage::Format_RGB32);
    return model;
}
} // namespace

TEST(MenuTable, BarHasEightMenusInOrderWithTheirCaptions) {
    std::vector<std::pair<QString, QString>> titles;
    for (const MenuItemDef& item : MenuItems())
        if (item.kind == MenuItemKind::Title)
            titles.emplace_back(item.name, item.caption);
    const std::vector<std::pair<QString, QString>> expected = {
        {"FileMenu", "&File"},      {"EditMenu", "&Edit"}, {"ModelMenu", "Model"},
        {"RestoreMenu", "Restore"}, {"PlotMenu", "Plot"},  {"DigitizeMenu", "Digitize"},
        {"WindowsMenu", "Windows"}, {"HelpMenu", "Help"},
    };
    EXPECT_EQ(titles, expected);
}

TEST(MenuTable, CountsOfItemsByKind) {
    EXPECT_EQ(MenuItems().size(), 73u);
    EXPECT_EQ(CountKind(MenuItemKind::Title), 8);
    EXPECT_EQ(CountKind(MenuItemKind::Submenu), 2);
    EXPECT_EQ(CountKind(MenuItemKind::Separator), 11);
    // 52 command items, of which one quits and one is the about item.
    EXPECT_EQ(CountKind(MenuItemKind::Command) + CountKind(MenuItemKind::Quit) +
                  CountKind(MenuItemKind::About),
              52);
    EXPECT_EQ(FindMenuItem("FileQuit")->kind, MenuItemKind::Quit);
    EXPECT_EQ(FindMenuItem("WindowsAbout")->kind, MenuItemKind::About);
}

TEST(MenuTable, NamesAreUniqueAndEveryParentComesBeforeItsItems) {
    std::set<QString> seen;
    for (const MenuItemDef& item : MenuItems()) {
        EXPECT_TRUE(seen.insert(item.name).second) << item.name.toStdString();
        if (item.kind == MenuItemKind::Title) {
            EXPECT_TRUE(item.parent.isEmpty());
            continue;
        }
        const MenuItemDef* parent = FindMenuItem(item.parent);
        ASSERT_NE(parent, nullptr) << item.name.toStdString();
        EXPECT_TRUE(parent->kind == MenuItemKind::Title || parent->kind == MenuItemKind::Submenu);
        EXPECT_TRUE(seen.count(item.parent)) << item.name.toStdString();
    }
    EXPECT_EQ(FindMenuItem("NoSuchItem"), nullptr);
}

TEST(MenuTable, ShortcutsAreTwentyEightAndPairwiseDistinct) {
    std::set<QString> shortcuts;
    int count = 0;
    for (const MenuItemDef& item : MenuItems()) {
        if (item.shortcut.isEmpty())
            continue;
        ++count;
        EXPECT_TRUE(shortcuts.insert(item.shortcut).second) << item.shortcut.toStdString();
        EXPECT_TRUE(item.kind == MenuItemKind::Command) << item.name.toStdString();
    }
    EXPECT_EQ(count, 28);
}

TEST(MenuTable, CaptionsAndShortcutsOfSelectedItems) {
    struct Case {
        const char* name;
        const char* parent;
        const char* caption;
        const char* shortcut;
    };
    const Case cases[] = {
        {"FileNew", "FileMenu", "New", "Ctrl+N"},
        {"OpenPicture", "FileOpen", "Picture", "Ctrl+Shift+O"},
        {"ExportDigitizedBeds", "FileExport", "Ad Hoc Beds", ""},
        {"FileStartAnimation", "FileMenu", "Start Animation Recording", ""},
        {"FileQuit", "FileMenu", "E&xit", ""},
        {"EditSelectAll", "EditMenu", "Select &All", "Ctrl+A"},
        {"ModelAddBeds", "ModelMenu", "Add Beds", "Ctrl+Shift+A"},
        {"ModelStartNewFault", "ModelMenu", "Start New Fault", "Ctrl+F"},
        {"RestoreGridSearchParams", "RestoreMenu", "Grid Search Params...", "Ctrl+="},
        {"PlotTrishearZone", "PlotMenu", "Zoraredo Zone", "Ctrl+Y"},
        {"PlotFault", "PlotMenu", "Fault", "Ctrl+Shift+F"},
        {"PlotDigitizedBeds", "PlotMenu", "Ad Hoc Beds", "Ctrl+D"},
        {"DigitizeDrawDigitizedBed", "DigitizeMenu", "Draw Ad Hoc Bed", "Ctrl+Shift+D"},
        {"DigitizePictureScalePosition", "DigitizeMenu", "Picture Scale && Position", ""},
        {"WindowsInspector", "WindowsMenu", "Inspector", "Ctrl+Shift+I"},
        {"HelpOstrelForwardHelp", "HelpMenu", "OstrelForward Help", ""},
    };
    for (const Case& c : cases) {
        const MenuItemDef* item = FindMenuItem(c.name);
        ASSERT_NE(item, nullptr) << c.name;
        EXPECT_EQ(item->parent, QString(c.parent)) << c.name;
        EXPECT_EQ(item->caption, QString(c.caption)) << c.name;
        EXPECT_EQ(item->shortcut, QString(c.shortcut)) << c.name;
    }
}

TEST(MenuTable, CommandsSplitThirtyFiveWindowAndSixApplication) {
    std::set<QString> app;
    int window = 0;
    for (const MenuItemDef& item : MenuItems()) {
        if (item.owner == CommandOwner::Window)
            ++window;
        if (item.owner == CommandOwner::App)
            app.insert(item.name);
    }
    EXPECT_EQ(window, 35);
    EXPECT_EQ(app, (std::set<QString>{"WindowsAbout", "WindowsInspector", "EditDeselectAll",
                                      "WindowsCrossSectionTab", "WindowsInfoTab", "HelpOstrelForwardHelp"}));
    for (const char* none :
         {"OpenModel", "OpenDigitizedBeds", "FileSave", "FilePrint", "EditUndo", "EditCopy"})
        EXPECT_EQ(FindMenuItem(none)->owner, CommandOwner::None) << none;
}

TEST(MenuTable, OnlySetScaleAndOriginLacksAutomaticEnabling) {
    for (const MenuItemDef& item : MenuItems())
        EXPECT_EQ(item.autoEnable, item.name != "ModelSetScaleandOrigin") << item.name.toStdString();
}

TEST(MenuEnabling, EmptyModelDisablesPictureAdHocAndOldFaultItems) {
    ModelState model;
    const auto enabled = MenuEnabledStates(model, false);
    for (const char* off :
         {"PlotPicture", "DigitizePictureScalePosition", "DigitizeDigitizeForward",
          "DigitizeMoveDigitizedBeds", "DigitizeClearAdHocBeds", "PlotDigitizedBeds", "PlotOldFaults"})
        EXPECT_FALSE(enabled.at(off)) << off;
    for (const char* on :
         {"DigitizeForwardDigitize", "DigitizeDrawDigitizedBed", "PlotBeds", "ModelRun", "ModelContinue",
          "FileNew", "ModelSetScaleandOrigin", "EditDeselectAll", "FileQuit"})
        EXPECT_TRUE(enabled.at(on)) << on;
    EXPECT_EQ(enabled.count("UntitledSeparator5"), 0u);
}

TEST(MenuEnabling, EachRuleEnablesOnlyItsOwnItems) {
    struct Case {
        const char* what;
        void (*set)(ModelState&);
        std::set<QString> items;
    };
    const Case cases[] = {
        {"picture",
         [](ModelState& m) { m.xSec = QImage(4, 4, QImage::Format_RGB32); },
         {"PlotPicture", "DigitizePictureScalePosition"}},
        {"ad hoc beds",
         [](ModelState& m) { m.nDbeds = 1; },
         {"DigitizeDigitizeForward", "DigitizeMoveDigitizedBeds", "DigitizeClearAdHocBeds",
          "PlotDigitizedBeds"}},
        {"old faults", [](ModelState& m) { m.nfaults = 2; }, {"PlotOldFaults"}},
    };
    const auto before = MenuEnabledStates(ModelState(), false);
    for (const Case& c : cases) {
        ModelState model;
        c.set(model);
        const auto after = MenuEnabledStates(model, false);
        for (const auto& [name, state] : after) {
            const bool changes = c.items.count(name) > 0;
            EXPECT_EQ(state, changes ? true : before.at(name)) << c.what << ": " << name.toStdString();
        }
    }
}

// A grid search changes the model too: its result would replace the run's increments.
TEST(MenuEnabling, RunDisablesOnlyTheModelChangingItems) {
    const ModelState model = ModelWithEverything();
    const auto idle = MenuEnabledStates(model, false);
    const auto running = MenuEnabledStates(model, true);
    const std::set<QString> locked = {"FileNew",
                                      "FileImportTextFile",
                                      "ModelModify",
                                      "ModelAddBeds",
                                      "ModelStartNewFault",
                                      "ModelRotateModel",
                                      "ModelMoveModel",
                                      "ModelSetScaleandOrigin",
                                      "RestoreGridSearchParams",
                                      "RestoreResumeGridSearch",
                                      "DigitizeForwardDigitize",
                                      "DigitizeDigitizeForward"};
    for (const auto& [name, state] : running) {
        EXPECT_TRUE(idle.at(name)) << name.toStdString();
        EXPECT_EQ(state, locked.count(name) == 0) << name.toStdString();
    }
}

TEST(MenuEnabling, LiveSearchDisablesEveryModelChangingAndSearchStartingItem) {
    const ModelState model = ModelWithEverything();
    const auto idle = MenuEnabledStates(model, false);
    const auto searching = MenuEnabledStates(model, false, true);
    std::set<QString> locked(ModelChangingItems().begin(), ModelChangingItems().end());
    locked.insert({"ModelRun", "ModelContinue", "RestoreGridSearchParams", "RestoreResumeGridSearch",
                   "DigitizeDrawDigitizedBed", "DigitizeMoveDigitizedBeds", "DigitizeClearAdHocBeds"});
    for (const auto& [name, state] : searching) {
        EXPECT_TRUE(idle.at(name)) << name.toStdString();
        EXPECT_EQ(state, locked.count(name) == 0) << name.toStdString();
    }
    // Reading the model, exporting it, the plot layers and opening a picture stay available.
    for (const char* on :
         {"ExportForwardModel", "FileSavePlotasPDF", "PlotBeds", "WindowsInfoTab", "OpenPicture"})
        EXPECT_TRUE(searching.at(on)) << on;
}

// The parameter form's OK sets its search up over whatever search a command started meanwhile.
TEST(MenuEnabling, OpenSearchFormDisablesOnlyResume) {
    const ModelState model = ModelWithEverything();
    const auto idle = MenuEnabledStates(model, false);
    const auto formOpen = MenuEnabledStates(model, false, false, true);
    for (const auto& [name, state] : formOpen) {
        EXPECT_TRUE(idle.at(name)) << name.toStdString();
        EXPECT_EQ(state, name != "RestoreResumeGridSearch") << name.toStdString();
    }
}

// A fault being drawn has no tip yet: nothing may run it, write it to a model file, change the model
// under it or start a search from it, alone or beside the other locks; the drawing's own gestures,
// the view, the figures, the picture and the ad hoc beds stay free.
TEST(MenuEnabling, FaultBeingDrawnLocksWhatRunsOrChangesTheModel) {
    const std::set<QString> drawingLocks = {"ModelRun",
                                            "ModelContinue",
                                            "ExportForwardModel",
                                            "FileNew",
                                            "FileImportTextFile",
                                            "ModelModify",
                                            "ModelAddBeds",
                                            "ModelStartNewFault",
                                            "ModelRotateModel",
                                            "ModelMoveModel",
                                            "ModelSetScaleandOrigin",
                                            "RestoreGridSearchParams",
                                            "RestoreResumeGridSearch",
                                            "DigitizeForwardDigitize",
                                            "DigitizeDigitizeForward"};
    std::set<QString> withSearch = drawingLocks;
    withSearch.insert({"DigitizeDrawDigitizedBed", "DigitizeMoveDigitizedBeds", "DigitizeClearAdHocBeds"});
    struct Case {
        const char* what;
        bool runGoing, searchAlive, searchFormOpen;
        const std::set<QString>& locked;
    };
    const Case cases[] = {
        {"drawing alone", false, false, false, drawingLocks},
        {"drawing, search form open", false, false, true, drawingLocks},
        {"drawing under a run", true, false, false, drawingLocks},
        {"drawing, search alive", false, true, false, withSearch},
    };
    const ModelState model = ModelWithEverything();
    const auto idle = MenuEnabledStates(model, false);
    for (const Case& c : cases) {
        const auto drawing = MenuEnabledStates(model, c.runGoing, c.searchAlive, c.searchFormOpen, true);
        for (const auto& [name, state] : drawing) {
            EXPECT_TRUE(idle.at(name)) << c.what << ": " << name.toStdString();
            EXPECT_EQ(state, c.locked.count(name) == 0) << c.what << ": " << name.toStdString();
        }
    }
    const auto drawing = MenuEnabledStates(model, false, false, false, true);
    for (const char* free : {"DigitizeDrawDigitizedBed", "OpenPicture", "PlotFault", "PlotTrishearZone",
                             "ExportDigitizedBeds", "FileSavePlotasPDF", "FileStartAnimation", "EditUndo"})
        EXPECT_TRUE(drawing.at(free)) << free;
}

// A sheet opened before a run, a search or a drawing began: its OK is refused while that lock holds
// its command, with the message naming what must end first (the run before the search before the
// form before the drawing) and the button the sheet confirms with, and taken for items no lock
// holds. An item that starts a search is told a search is already running, and Resume, which starts
// one, waits for the parameter form to close.
TEST(MenuEnabling, SheetCommitUnderALockNamesTheLock) {
    const QString okay = QStringLiteral("\"Okay\""), ok = QStringLiteral("\"OK\"");
    struct Case {
        const char* item;
        bool runGoing, searchAlive, drawingFault;
        QString refusal;
        bool searchFormOpen = false;
    };
    const Case cases[] = {
        {"FileNew", false, false, false, QString()},
        {"FileNew", true, false, false, kCommitUnderRun.arg(okay)},
        {"ModelModify", false, true, false, kCommitUnderSearch.arg(okay)},
        {"ModelAddBeds", false, false, true, kCommitWhileDrawing.arg(okay)},
        {"ModelStartNewFault", true, true, true, kCommitUnderRun.arg(okay)},
        {"RestoreGridSearchParams", false, true, true, kSearchAlreadyRunning},
        {"ModelSetScaleandOrigin", false, false, true, kCommitWhileDrawing.arg(okay)},
        // Items no run locks: a run going on takes the command.
        {"ModelRun", true, false, false, QString()},
        {"DigitizeDrawDigitizedBed", true, false, true, QString()},
        {"OpenPicture", true, true, true, QString()},
        // The parameter form's own button reads "OK".
        {"RestoreGridSearchParams", true, false, false, kCommitUnderRun.arg(ok)},
        {"RestoreGridSearchParams", false, false, true, kCommitWhileDrawing.arg(ok)},
        // The form standing open holds Resume alone, after a run and a search, before a drawing.
        {"RestoreResumeGridSearch", false, false, false, kSearchFormOpen, true},
        {"RestoreResumeGridSearch", false, false, true, kSearchFormOpen, true},
        {"RestoreResumeGridSearch", false, true, false, kSearchAlreadyRunning, true},
        {"RestoreResumeGridSearch", true, false, false, kCommitUnderRun.arg(okay), true},
        {"RestoreGridSearchParams", false, false, false, QString(), true},
        {"ModelModify", false, false, false, QString(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ItemLockRefusal(c.item, c.runGoing, c.searchAlive, c.searchFormOpen, c.drawingFault),
                  c.refusal)
            << c.item << " run " << c.runGoing << " search " << c.searchAlive << " form " << c.searchFormOpen
            << " drawing " << c.drawingFault;
    // The refusals read as the sheets' buttons are captioned.
    EXPECT_TRUE(ItemLockRefusal("ModelMoveModel", true, false, false, false)
                    .endsWith("then press \"Okay\" again. Nothing was changed."));
    EXPECT_TRUE(ItemLockRefusal("RestoreGridSearchParams", false, false, false, true)
                    .endsWith("then press \"OK\" again. Nothing was changed."));
}

// What the menus disable is what the gate refuses, in every state of the locks.
TEST(MenuEnabling, DisabledItemsAreThoseTheGateRefuses) {
    const ModelState model = ModelWithEverything();
    const auto free = MenuEnabledStates(model, false);
    for (int locks = 0; locks < 16; ++locks) {
        const bool run = locks & 1, search = locks & 2, form = locks & 4, drawing = locks & 8;
        for (const auto& [name, enabled] : MenuEnabledStates(model, run, search, form, drawing))
            EXPECT_EQ(enabled, free.at(name) && ItemLockRefusal(name, run, search, form, drawing).isEmpty())
                << name.toStdString() << " locks " << locks;
    }
}
