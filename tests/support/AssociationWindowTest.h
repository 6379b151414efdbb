#pragma once
// The fixture part that the tests of both association windows share: a
// program folder in a private home, the two places of its marker assoc.txt,
// and the window's buttons found by name.

#include "assoc/AssocMarker.h"
#include "tests/support/XdgSandbox.h"

#include <QDir>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace lobex::test {

class AssociationWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(programFolder())); }

    QString programFolder() const { return sandbox.path(QStringLiteral("opt/lobex")); }
    QString markerInProgramFolder() const { return programFolder() + QStringLiteral("/assoc.txt"); }
    QString markerInConfigFolder() const { return sandbox.configHome() + QStringLiteral("/Lobex/assoc.txt"); }
    // The marker of a program in folder, with the user's config folder as
    // its fallback.
    AssocMarker markerOf(const QString& folder) const
    {
        return AssocMarker(folder, sandbox.configHome() + QStringLiteral("/Lobex"));
    }

    static QPushButton* button(const QWidget& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    XdgSandbox sandbox;
};

} // namespace lobex::test
