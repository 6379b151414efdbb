#pragma once
// The desktop's cache tools (update-mime-database, update-desktop-database),
// behind an interface so that tests can stand in for them.

#include <QString>
#include <QStringList>

namespace lobex {

enum class ToolRun { done, notInstalled, failed };

class DesktopTools {
public:
    virtual ~DesktopTools() = default;
    // Runs program with the arguments and waits for it to end.
    virtual ToolRun run(const QString& program, const QStringList& arguments) = 0;
};

// Runs the installed tool found on PATH directly, never through a shell.
class InstalledDesktopTools final : public DesktopTools {
public:
    ToolRun run(const QString& program, const QStringList& arguments) override;
};

} // namespace lobex
