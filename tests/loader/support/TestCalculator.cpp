// A stand-in for the maker's calculator in the loader's end-to-end tests:
// a window whose title contains "Marlo Antenna Calculator", which appends
// "started <version>" to calculator.log beside itself when it starts and
// "closed <version>" when its window is closed (or to the file named by
// TEST_CALCULATOR_LOG, for a folder it may not write). It quits by itself
// after a minute so that no test leaves it behind.

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

void appendToLog(const QString& line)
{
    const QString named = qEnvironmentVariable("TEST_CALCULATOR_LOG");
    QFile log(!named.isEmpty() ? named
                               : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("calculator.log")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        log.write((line + QLatin1Char('\n')).toUtf8());
    }
}

class CalculatorWindow final : public QWidget {
public:
    CalculatorWindow()
    {
        setWindowTitle(QStringLiteral("Marlo Antenna Calculator (test build %1)").arg(QStringLiteral(TEST_CALCULATOR_VERSION)));
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Test calculator, version %1").arg(QStringLiteral(TEST_CALCULATOR_VERSION))));
        resize(320, 120);
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        appendToLog(QStringLiteral("closed %1").arg(QStringLiteral(TEST_CALCULATOR_VERSION)));
        event->accept();
    }
};

}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    CalculatorWindow window;
    window.show();
    appendToLog(QStringLiteral("started %1").arg(QStringLiteral(TEST_CALCULATOR_VERSION)));
    QTimer::singleShot(std::chrono::minutes(1), &application, &QCoreApplication::quit);
    return QApplication::exec();
}
