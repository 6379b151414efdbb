// Printing through a real CUPS queue. The test starts a CUPS scheduler of
// its own (cupsd in the foreground with a private configuration in a
// temporary folder, listening on a local socket only) with one raw queue
// whose backend keeps every job it receives as a file. The viewer's printer
// then prints the sheet there: one job per copy, named as the print dialog
// proposes, portrait, each a one-page PDF of the printed sheet. lpstat lists
// the jobs but prints no job names; the names are read as lpstat reads them,
// by an IPP Get-Jobs request (ipptool) to the same scheduler.

#include "viewer/sheetview/PrintCommand.h"
#include "services/QtPrintDevices.h"

#include "core/PatternLoader.h"
#include "export/PatternExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QThread>

#include <unistd.h>

#include <chrono>
#include <string>
#include <variant>

namespace lobex {
namespace {

using namespace std::chrono_literals;

constexpr const char* queue = "lobex-test";

// The backend: asked with no argument it names its device; for a job
// (id, user, title, copies, options[, file]) it keeps the document and what
// CUPS passed with it in the folder its device URI names.
constexpr const char* backendScript = R"(#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'direct lobexkeep "Unknown" "Lobex test job folder"'
  exit 0
fi
folder=${DEVICE_URI#lobexkeep:}
if [ -n "$6" ]; then cat "$6" > "$folder/job-$1.pdf"; else cat > "$folder/job-$1.pdf"; fi
printf '%s\n' "$3" > "$folder/job-$1.title"
printf '%s\n' "$4" > "$folder/job-$1.copies"
printf '%s\n' "$5" > "$folder/job-$1.options"
exit 0
)";

bool writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return file.setPermissions(permissions);
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::seconds patience = 30s)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        QThread::msleep(100);
    }
    return condition();
}

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(30000);
    if (exitCode != nullptr)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromLocal8Bit(process.readAll());
}

class CupsPrint : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (::geteuid() != 0)
            return;
        cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        lpadmin = QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        lpstat = QStandardPaths::findExecutable(QStringLiteral("lpstat"));
        pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        ipptool = QStandardPaths::findExecutable(QStringLiteral("ipptool"));
        if (cupsd.isEmpty() || lpadmin.isEmpty() || lpstat.isEmpty() || pdfinfo.isEmpty() || ipptool.isEmpty())
            return;
        folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/lobex-cups-XXXXXX"));
        if (!folder->isValid())
            return;
        // The scheduler runs the backend as its unprivileged user, who must
        // reach the job folder.
        QFile::setPermissions(folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                  | QFile::ExeOther);
        const QDir root(folder->path());
        for (const char* sub : {"conf", "spool/tmp", "cache", "state", "log", "run", "jobs", "serverbin/backend"})
            root.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(root.filePath(QStringLiteral("jobs")), QFile::Permissions(0x7777));
        // The system's helpers and filters, and our backend beside them.
        for (const char* shared : {"daemon", "filter", "notifier", "monitor", "driver", "cgi-bin"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(shared),
                        root.filePath(QStringLiteral("serverbin/") + QString::fromLatin1(shared)));
        const QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                              | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                              | QFile::ExeOther;
        socket = root.filePath(QStringLiteral("run/cups.sock"));
        const QString path = root.path();
        const bool written =
            writeFile(root.filePath(QStringLiteral("serverbin/backend/lobexkeep")), backendScript, executable)
            && writeFile(root.filePath(QStringLiteral("conf/cupsd.conf")),
                         QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nWebInterface No\n"
                                        "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n"
                                        "</Location>\n<Policy default>\n  JobPrivateValues none\n  <Limit All>\n"
                                        "    Order deny,allow\n  </Limit>\n</Policy>\n")
                             .arg(socket)
                             .toUtf8(),
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther)
            && writeFile(root.filePath(QStringLiteral("conf/cups-files.conf")),
                         QStringLiteral("ServerRoot %1/conf\nServerBin %1/serverbin\nRequestRoot %1/spool\n"
                                        "TempDir %1/spool/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                                        "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                        "PageLog %1/log/page_log\nPrintcap %1/run/printcap\n")
                             .arg(path)
                             .toUtf8(),
                         QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        if (!written)
            return;

        scheduler = new QProcess;
        scheduler->setProcessChannelMode(QProcess::ForwardedChannels);
        scheduler->start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("conf/cupsd.conf")),
                                 QStringLiteral("-s"), root.filePath(QStringLiteral("conf/cups-files.conf"))});
        if (!scheduler->waitForStarted())
            return;
        // This process and the command-line tools talk to that scheduler.
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        schedulerRuns = waitFor([] {
            int status = 1;
            run(lpstat, {QStringLiteral("-r")}, &status);
            return status == 0;
        });
        if (!schedulerRuns)
            return;
        // A scheduler that answers lpstat may still refuse a connection for
        // a moment on a busy machine; adding the queue again is harmless.
        const QStringList addQueue = {QStringLiteral("-p"), QString::fromLatin1(queue), QStringLiteral("-E"),
                                      QStringLiteral("-v"), QStringLiteral("lobexkeep:") + root.filePath(QStringLiteral("jobs")),
                                      QStringLiteral("-m"), QStringLiteral("raw")};
        queueAdded = waitFor([&addQueue] {
            int status = 1;
            addQueueOutput = run(lpadmin, addQueue, &status);
            return status == 0;
        });
    }

    static void TearDownTestSuite()
    {
        if (scheduler != nullptr) {
            scheduler->terminate();
            if (!scheduler->waitForFinished(10000))
                scheduler->kill();
            scheduler->waitForFinished(5000);
            delete scheduler;
            scheduler = nullptr;
        }
        delete folder;
        folder = nullptr;
    }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "a cupsd of its own runs as root only (as in CI)";
        if (cupsd.isEmpty() || lpadmin.isEmpty() || lpstat.isEmpty())
            GTEST_SKIP() << "CUPS (cups, cups-client) is not installed";
        if (ipptool.isEmpty())
            GTEST_SKIP() << "ipptool (cups-ipp-utils) is not installed";
        if (pdfinfo.isEmpty())
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        ASSERT_NE(folder, nullptr);
        ASSERT_TRUE(folder->isValid());
        ASSERT_TRUE(schedulerRuns) << "the test's own cupsd did not start";
        ASSERT_TRUE(queueAdded) << addQueueOutput.toStdString();
    }

    // The names of the queue's completed jobs, as the scheduler holds them;
    // the tool's whole answer in `answer` when given.
    QStringList completedJobNames(QString* answerText = nullptr) const
    {
        const QString request = QDir(folder->path()).filePath(QStringLiteral("get-jobs.test"));
        if (!QFile::exists(request))
            writeFile(request,
                      "{\n OPERATION Get-Jobs\n GROUP operation-attributes-tag\n"
                      " ATTR charset attributes-charset utf-8\n ATTR naturalLanguage attributes-natural-language en\n"
                      " ATTR uri printer-uri $uri\n ATTR keyword which-jobs completed\n"
                      " ATTR keyword requested-attributes job-id,job-name\n DISPLAY job-name\n}\n",
                      QFile::ReadOwner | QFile::WriteOwner);
        // A host name that is a path reaches the scheduler's local socket.
        const QString uri = QStringLiteral("ipp://") + QString::fromLatin1(QUrl::toPercentEncoding(socket))
                            + QStringLiteral("/printers/") + QString::fromLatin1(queue);
        const QString answer = run(ipptool, {QStringLiteral("-t"), uri, request});
        if (answerText != nullptr)
            *answerText = answer;
        QStringList names;
        const QRegularExpression name(QStringLiteral("job-name \\([^)]*\\) = (.*)$"), QRegularExpression::MultilineOption);
        for (auto match = name.globalMatch(answer); match.hasNext();)
            names << match.next().captured(1).trimmed();
        return names;
    }

    QString jobFile(int id, const char* ending) const
    {
        return QDir(folder->path()).filePath(QStringLiteral("jobs/job-%1.%2").arg(id).arg(QString::fromLatin1(ending)));
    }

    static inline QString cupsd;
    static inline QString lpadmin;
    static inline QString lpstat;
    static inline QString pdfinfo;
    static inline QString ipptool;
    static inline QTemporaryDir* folder = nullptr;
    static inline QString socket;
    static inline QProcess* scheduler = nullptr;
    static inline bool schedulerRuns = false;
    static inline bool queueAdded = false;
    static inline QString addQueueOutput;
};

TEST_F(CupsPrint, EachCopyIsAPortraitJobNamedAfterThePattern)
{
    LoadResult result = loadPatternFile(std::string(LOBEX_EXAMPLES) + "/leg-mount.fig", {});
    auto* loaded = std::get_if<LoadSuccess>(&result);
    ASSERT_NE(loaded, nullptr);
    PatternDocument document = loaded->document;
    document.sourceFileName = "leg-mount.fig";

    QtPrintDevices devices;
    ASSERT_TRUE(QPrinterInfo::printerInfo(QString::fromLatin1(queue)).printerName() == QString::fromLatin1(queue))
        << "Qt does not see the test's queue";
    devices.printer().setPrinterName(QString::fromLatin1(queue));
    ASSERT_EQ(devices.printer().outputFormat(), QPrinter::NativeFormat);
    const std::string jobName = proposedBaseName(document.header, document.sourceFileName);
    devices.setJobName(jobName);
    // As the print dialog leaves it: two copies, the page turned landscape;
    // the sheet prints portrait all the same.
    devices.setOrientation(PageOrientation::landscape);
    PrintState state;
    state.printCopies = 2;
    state.printOrientation = PageOrientation::landscape;
    ASSERT_TRUE(printPatternSheet(document, state, "Mounted on the north leg.", devices, '.'));

    // Two jobs, each done, each named after the pattern.
    QString completed;
    ASSERT_TRUE(waitFor([&] {
        completed = run(lpstat, {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"),
                                 QString::fromLatin1(queue)});
        return completed.count(QRegularExpression(QStringLiteral("^lobex-test-\\d+ "),
                                                  QRegularExpression::MultilineOption))
               == 2;
    })) << completed.toStdString();
    const QString pending = run(lpstat, {QStringLiteral("-o"), QString::fromLatin1(queue)});
    EXPECT_TRUE(pending.trimmed().isEmpty()) << pending.toStdString();
    // A busy scheduler may answer the job query with an error for a while
    // after lpstat already lists the jobs: asked again until it names both.
    const QString expectedName = QString::fromStdString(jobName);
    QStringList names;
    QString answer;
    waitFor([&] {
        names = completedJobNames(&answer);
        return names.size() >= 2;
    });
    EXPECT_EQ(names, (QStringList{expectedName, expectedName})) << answer.toStdString();

    for (const int id : {1, 2}) {
        ASSERT_TRUE(waitFor([&] { return QFile::exists(jobFile(id, "options")); })) << "job " << id << " did not arrive";
        QFile title(jobFile(id, "title"));
        ASSERT_TRUE(title.open(QIODevice::ReadOnly));
        EXPECT_EQ(title.readAll().trimmed().toStdString(), jobName) << "job " << id;
        QFile copies(jobFile(id, "copies"));
        ASSERT_TRUE(copies.open(QIODevice::ReadOnly));
        EXPECT_EQ(copies.readAll().trimmed(), QByteArray("1")) << "job " << id << " asks for more than one copy";
        QFile options(jobFile(id, "options"));
        ASSERT_TRUE(options.open(QIODevice::ReadOnly));
        const QString jobOptions = QString::fromUtf8(options.readAll());
        EXPECT_FALSE(jobOptions.contains(QStringLiteral("landscape"))) << jobOptions.toStdString();
        EXPECT_FALSE(jobOptions.contains(QStringLiteral("orientation-requested=4"))) << jobOptions.toStdString();

        // The document: a one-page PDF, its page upright.
        QFile pdf(jobFile(id, "pdf"));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << "job " << id << " is not a PDF";
        const QString info = run(pdfinfo, {jobFile(id, "pdf")});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)))
            << info.toStdString();
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        EXPECT_LT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "the page is not portrait";
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("^Page rot:\\s+0$"), QRegularExpression::MultilineOption)))
            << info.toStdString();
    }
    // The dialog's orientation comes back for the next dialog.
    EXPECT_EQ(devices.orientation(), PageOrientation::landscape);
}

} // namespace
} // namespace lobex
