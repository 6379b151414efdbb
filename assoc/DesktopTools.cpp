/*
 * Runs one external program to its end and reduces the outcome to a ToolRun value. A name not
 * found on PATH gives notInstalled before a process is created; a program that cannot start,
 * overruns the limit, crashes or exits non-zero gives failed.
 */
#include "DesktopTools.h"

#include <QProcess>
#include <QStandardPaths>

namespace lobex {

namespace {
// The cache tools take well under a second; this only bounds a hung tool.
constexpr int toolTimeoutMs = 60'000;
} // namespace

ToolRun InstalledDesktopTools::run(const QString& program, const QStringList& arguments)
{
    const QString executable = QStandardPaths::findExecutable(program);
    if (executable.isEmpty())
        return ToolRun::notInstalled;

    QProcess process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(toolTimeoutMs))
        return ToolRun::failed;
    if (!process.waitForFinished(toolTimeoutMs)) {
        process.kill();
        // kill() does not wait, so the process is collected here before its QProcess is destroyed.
        process.waitForFinished();
        return ToolRun::failed;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ToolRun::done
                                                                                    : ToolRun::failed;
}

} // namespace lobex
