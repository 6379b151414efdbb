// The main window's menu table: where each item sits, that each typed member
// is the item of its name, what each Save item writes, and which items
// start-up disables and a load enables.
#include "viewer/app/MenuActions.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lobex {
namespace {

class MenuActionsTest : public ::testing::Test {
protected:
    QMenuBar bar;
    MenuActions actions = buildMenuActions(bar);
};

// Every item by its names from the menu bar down: "Fle/sve/Txt/horz".
void collectPaths(const QList<QAction*>& items, const std::string& prefix, std::vector<std::string>& paths)
{
    for (QAction* action : items) {
        if (action->isSeparator())
            continue;
        const std::string path = prefix + action->objectName().toStdString();
        paths.push_back(path);
        if (QMenu* menu = action->menu())
            collectPaths(menu->actions(), path + "/", paths);
    }
}

TEST_F(MenuActionsTest, ItemsSitInTheirMenusInOrder)
{
    std::vector<std::string> paths;
    collectPaths(bar.actions(), "", paths);
    const std::vector<std::string> expected{
        "Fle", "Fle/Lod", "Fle/sve", "Fle/sve/Txt", "Fle/sve/Txt/horz", "Fle/sve/Txt/vert", "Fle/sve/RSF",
        "Fle/sve/RSF/Radhorz", "Fle/sve/RSF/RADVERT", "Fle/sve/csv", "Fle/sve/csv/csvh", "Fle/sve/csv/csvv",
        "Fle/sve/oth", "Fle/sve/oth/othNsma", "Fle/sve/oth/othMsi", "Fle/sve/oth/othMsi/othMsiH",
        "Fle/sve/oth/othMsi/othMsiV", "Fle/sve/oth/othEdx", "Fle/sve/oth/othEdx/othEdxH",
        "Fle/sve/oth/othEdx/othEdxV", "Fle/sve/oth/othFcc", "Fle/sve/oth/othFcc/othFccH",
        "Fle/sve/oth/othFcc/othFccV", "Fle/sve/oth/othSplat", "Fle/sve/oth/othSplat/othSplatH",
        "Fle/sve/oth/othSplat/othSplatV", "Fle/lst", "Fle/Vie", "Fle/Prtstp", "Fle/exhSave", "Fle/exhPrint", "Fle/Nd", "Rotate", "scl",
        "scl/rms", "scl/maxi", "UPG", "Tools", "Tools/info", "Tools/elevation", "Tools/cmpWith", "Tools/cmpClear", "Tools/cmpShow",
        "Tools/fccCheck", "Tools/zoomIn", "Tools/zoomOut", "Tools/actualSize",
    };
    EXPECT_EQ(paths, expected);
}

TEST_F(MenuActionsTest, EachMemberIsTheItemOfItsName)
{
    const std::map<std::string, QAction*> members{
        {"Fle", actions.file},          {"Lod", actions.load},
        {"sve", actions.save},          {"Txt", actions.text},
        {"RSF", actions.comStudy},      {"lst", actions.list},
        {"Vie", actions.view},          {"Prtstp", actions.print},
        {"Nd", actions.end},            {"Rotate", actions.rotate},
        {"scl", actions.scale},         {"rms", actions.rms},
        {"maxi", actions.maximum},      {"UPG", actions.upgrade},
        {"Tools", actions.tools},       {"info", actions.information},
        {"elevation", actions.elevation},
        {"cmpWith", actions.compareWith}, {"cmpClear", actions.clearComparison},
        {"cmpShow", actions.showComparison}, {"fccCheck", actions.patternCheck},
        {"zoomIn", actions.zoomIn},     {"zoomOut", actions.zoomOut},
        {"actualSize", actions.actualSize},
    };
    for (const auto& [name, action] : members) {
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->objectName().toStdString(), name);
    }
    EXPECT_TRUE(actions.rms->isCheckable());
    EXPECT_TRUE(actions.maximum->isCheckable());
    EXPECT_FALSE(actions.load->isCheckable());
    EXPECT_EQ(actions.toolsMenu(), actions.tools->menu());
    EXPECT_EQ(actions.zoomIn->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))}));
}

TEST_F(MenuActionsTest, EachSaveItemWritesItsFormatAndPolarization)
{
    using E = ExportFormat;
    constexpr Polarization h = Polarization::horizontal;
    constexpr Polarization v = Polarization::vertical;
    const std::map<std::string, std::pair<ExportFormat, Polarization>> expected{
        {"horz", {E::text, h}},       {"vert", {E::text, v}},       {"Radhorz", {E::comstudy, h}},
        {"RADVERT", {E::comstudy, v}}, {"csvh", {E::csv, h}},        {"csvv", {E::csv, v}},
        {"othNsma", {E::nsma, h}},    {"othMsiH", {E::msi, h}},     {"othMsiV", {E::msi, v}},
        {"othEdxH", {E::edx, h}},     {"othEdxV", {E::edx, v}},     {"othFccH", {E::fccCsv, h}},
        {"othFccV", {E::fccCsv, v}},  {"othSplatH", {E::splatAz, h}}, {"othSplatV", {E::splatAz, v}},
    };
    ASSERT_EQ(actions.saveItems.size(), expected.size());
    for (const MenuActions::SaveItem& item : actions.saveItems) {
        const std::string name = item.action->objectName().toStdString();
        ASSERT_EQ(expected.count(name), 1u) << name;
        EXPECT_EQ(item.format, expected.at(name).first) << name;
        EXPECT_EQ(item.polarization, expected.at(name).second) << name;
    }
}

std::set<std::string> namesOf(const std::vector<QAction*>& items)
{
    std::set<std::string> names;
    for (QAction* action : items)
        names.insert(action->objectName().toStdString());
    return names;
}

TEST_F(MenuActionsTest, StartUpDisablesAndALoadEnablesTheItemsThatNeedAPattern)
{
    EXPECT_EQ(namesOf(actions.disabledAtStartUp),
              (std::set<std::string>{"Vie", "lst", "Prtstp", "Rotate", "sve", "scl"}));
    EXPECT_EQ(namesOf(actions.enabledByLoad), (std::set<std::string>{"Vie", "lst", "Txt", "RSF", "vert", "horz",
                                                                       "RADVERT", "Radhorz", "Prtstp", "Rotate",
                                                                       "sve", "scl"}));
    // Before start-up only the exports that need a pattern, the information,
    // the elevation pattern, the comparison, the check and the exhibit are
    // off.
    std::set<std::string> off;
    for (QAction* action : bar.findChildren<QAction*>()) {
        if (!action->isEnabled())
            off.insert(action->objectName().toStdString());
    }
    EXPECT_EQ(off, (std::set<std::string>{"Txt", "horz", "vert", "RSF", "Radhorz", "RADVERT", "info", "elevation", "cmpWith",
                                          "cmpClear", "cmpShow", "fccCheck", "exhSave", "exhPrint"}));
}

} // namespace
} // namespace lobex
