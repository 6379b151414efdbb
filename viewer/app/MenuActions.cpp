#include "MenuActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <string>

namespace lobex {

namespace {

enum class Kind { menu, command, checkable, save };

// One item of the menu bar, in the order it appears in its menu.
struct MenuEntry {
    const char* parent; // the menu's name; nullptr: the menu bar
    const char* name;
    const char* caption;
    const char* shortcuts; // "; " between several
    Kind kind;
    QAction* MenuActions::*member;
    bool enabled = true;          // before start-up
    bool disabledAtStartUp = false;
    bool enabledByLoad = false;
    ExportFormat format = ExportFormat::text; // a Save item's
    Polarization polarization = Polarization::horizontal;
};

using A = MenuActions;
using E = ExportFormat;
constexpr Polarization H = Polarization::horizontal;
constexpr Polarization V = Polarization::vertical;

// The menus of the viewer, then the suite's own Tools menu. The exports
// that need a pattern start disabled.
const MenuEntry menuTable[] = {
    {nullptr, "Fle", "&File", "", Kind::menu, &A::file},
    {"Fle", "Lod", "&Load", "Ctrl+L", Kind::command, &A::load},
    {"Fle", "sve", "&Save", "", Kind::menu, &A::save, true, true, true},
    {"sve", "Txt", "&Text", "", Kind::menu, &A::text, false, false, true},
    {"Txt", "horz", "&Horizontal", "Ctrl+H", Kind::save, nullptr, false, false, true, E::text, H},
    {"Txt", "vert", "&Vertical", "Ctrl+V", Kind::save, nullptr, false, false, true, E::text, V},
    {"sve", "RSF", "&ComStudy", "", Kind::menu, &A::comStudy, false, false, true},
    {"RSF", "Radhorz", "&Horizontal", "", Kind::save, nullptr, false, false, true, E::comstudy, H},
    {"RSF", "RADVERT", "&Vertical", "", Kind::save, nullptr, false, false, true, E::comstudy, V},
    {"sve", "csv", "&Spread Sheet", "", Kind::menu, nullptr},
    {"csv", "csvh", "&Horizontal", "", Kind::save, nullptr, true, false, false, E::csv, H},
    {"csv", "csvv", "&Vertical", "", Kind::save, nullptr, true, false, false, E::csv, V},
    // The exchange formats that the loader reads, written back.
    {"sve", "oth", "&Other Formats", "", Kind::menu, nullptr},
    {"oth", "othNsma", "&NSMA (both polarizations)", "", Kind::save, nullptr, true, false, false, E::nsma, H},
    {"oth", "othMsi", "&MSI Planet", "", Kind::menu, nullptr},
    {"othMsi", "othMsiH", "&Horizontal", "", Kind::save, nullptr, true, false, false, E::msi, H},
    {"othMsi", "othMsiV", "&Vertical", "", Kind::save, nullptr, true, false, false, E::msi, V},
    {"oth", "othEdx", "&EDX", "", Kind::menu, nullptr},
    {"othEdx", "othEdxH", "&Horizontal", "", Kind::save, nullptr, true, false, false, E::edx, H},
    {"othEdx", "othEdxV", "&Vertical", "", Kind::save, nullptr, true, false, false, E::edx, V},
    {"oth", "othFcc", "&FCC CSV", "", Kind::menu, nullptr},
    {"othFcc", "othFccH", "&Horizontal", "", Kind::save, nullptr, true, false, false, E::fccCsv, H},
    {"othFcc", "othFccV", "&Vertical", "", Kind::save, nullptr, true, false, false, E::fccCsv, V},
    {"oth", "othSplat", "&SPLAT! Azimuth", "", Kind::menu, nullptr},
    {"othSplat", "othSplatH", "&Horizontal", "", Kind::save, nullptr, true, false, false, E::splatAz, H},
    {"othSplat", "othSplatV", "&Vertical", "", Kind::save, nullptr, true, false, false, E::splatAz, V},
    {"Fle", "lst", "Lis&t", "Ctrl+S", Kind::command, &A::list, true, true, true},
    {"Fle", "Vie", "&View", "", Kind::command, &A::view, true, true, true},
    {"Fle", "Prtstp", "&Print", "Ctrl+P", Kind::command, &A::print, true, true, true},
    // The suite's FCC exhibit, off until a pattern is loaded.
    {"Fle", "exhSave", "Save Exhibit\u2026", "", Kind::command, &A::saveExhibit, false},
    {"Fle", "exhPrint", "Print Exhibit\u2026", "", Kind::command, &A::printExhibit, false},
    {"Fle", "Nd", "&End", "Ctrl+E", Kind::command, &A::end},
    {nullptr, "Rotate", "&Rotate", "", Kind::command, &A::rotate, true, true, true},
    {nullptr, "scl", "&Scale", "", Kind::menu, &A::scale, true, true, true},
    {"scl", "rms", "&RMS", "", Kind::checkable, &A::rms},
    {"scl", "maxi", "&Maximum", "", Kind::checkable, &A::maximum},
    {nullptr, "UPG", "&UpGrade", "", Kind::command, &A::upgrade},
    {nullptr, "Tools", "&Tools", "", Kind::menu, &A::tools},
    {"Tools", "info", "Pattern Information", "", Kind::command, &A::information, false}, // until a file is loaded
    // The elevation cut of an exchange-format file, off until one is loaded.
    {"Tools", "elevation", "Elevation Pattern", "", Kind::command, &A::elevation, false},
    // Comparing and checking need a pattern, as Pattern Information does.
    {"Tools", "cmpWith", "Compare With...", "", Kind::command, &A::compareWith, false},
    {"Tools", "cmpClear", "Clear Comparison", "", Kind::command, &A::clearComparison, false},
    {"Tools", "cmpShow", "Comparison", "", Kind::command, &A::showComparison, false},
    {"Tools", "fccCheck", "Pattern Check", "", Kind::command, &A::patternCheck, false},
    // Ctrl+= is Ctrl++ without the Shift most keyboards need for "+".
    {"Tools", "zoomIn", "Zoom In", "Ctrl++; Ctrl+=", Kind::command, &A::zoomIn},
    {"Tools", "zoomOut", "Zoom Out", "Ctrl+-", Kind::command, &A::zoomOut},
    {"Tools", "actualSize", "Actual Size", "Ctrl+0", Kind::command, &A::actualSize},
};

} // namespace

QMenu* MenuActions::toolsMenu() const
{
    return tools->menu();
}

MenuActions buildMenuActions(QMenuBar& bar)
{
    MenuActions actions;
    std::map<std::string, QMenu*> menus;
    for (const MenuEntry& entry : menuTable) {
        const QString name = QString::fromLatin1(entry.name);
        const QString caption = QString::fromUtf8(entry.caption);
        QMenu* parent = entry.parent != nullptr ? menus.at(entry.parent) : nullptr;
        QAction* action = nullptr;
        if (entry.kind == Kind::menu) {
            QMenu* menu = parent != nullptr ? parent->addMenu(caption) : bar.addMenu(caption);
            menu->setObjectName(name);
            menus[entry.name] = menu;
            action = menu->menuAction();
        } else {
            action = parent != nullptr ? parent->addAction(caption) : bar.addAction(caption);
            action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(entry.shortcuts)));
            action->setCheckable(entry.kind == Kind::checkable);
        }
        action->setObjectName(name);
        action->setEnabled(entry.enabled);
        if (entry.member != nullptr)
            actions.*entry.member = action;
        if (entry.kind == Kind::save)
            actions.saveItems.push_back({action, entry.format, entry.polarization});
        if (entry.disabledAtStartUp)
            actions.disabledAtStartUp.push_back(action);
        if (entry.enabledByLoad)
            actions.enabledByLoad.push_back(action);
    }
    return actions;
}

} // namespace lobex
