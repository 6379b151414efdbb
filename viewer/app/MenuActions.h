#pragma once
// The main window's menu bar, built from one table: each command a typed
// member, each carrying the item's name as its object name (the names tests
// and scripts find the items by), its caption, shortcut and first enabled
// state. The window connects the members to its commands.

#include "export/PatternExport.h"

#include <vector>

class QAction;
class QMenu;
class QMenuBar;

namespace lobex {

struct MenuActions {
    // A submenu is its menu's action here, so that it is enabled like an item.
    QAction* file = nullptr;  // Fle
    QAction* load = nullptr;  // Lod
    QAction* save = nullptr;  // sve
    QAction* text = nullptr;  // Txt
    QAction* comStudy = nullptr; // RSF
    QAction* list = nullptr;  // lst
    QAction* view = nullptr;  // Vie
    QAction* print = nullptr; // Prtstp
    QAction* saveExhibit = nullptr;
    QAction* printExhibit = nullptr;
    QAction* end = nullptr;   // Nd
    QAction* rotate = nullptr; // Rotate
    QAction* scale = nullptr; // scl
    QAction* rms = nullptr;   // rms
    QAction* maximum = nullptr; // maxi
    QAction* upgrade = nullptr; // UPG
    QAction* tools = nullptr;
    QAction* information = nullptr;
    QAction* elevation = nullptr; // on while the open file holds an elevation cut
    QAction* compareWith = nullptr;
    QAction* clearComparison = nullptr;
    QAction* showComparison = nullptr;
    QAction* patternCheck = nullptr;
    QAction* zoomIn = nullptr;
    QAction* zoomOut = nullptr;
    QAction* actualSize = nullptr;

    // The Save menu's leaves: what each one writes.
    struct SaveItem {
        QAction* action;
        ExportFormat format;
        Polarization polarization;
    };
    std::vector<SaveItem> saveItems;

    // The items start-up disables, and those a load enables when its pattern
    // passes the enabling test.
    std::vector<QAction*> disabledAtStartUp;
    std::vector<QAction*> enabledByLoad;

    QMenu* toolsMenu() const;
};

// Fills an empty menu bar.
MenuActions buildMenuActions(QMenuBar& bar);

} // namespace lobex
