// The least a Qt Widgets window costs, as a program: the Tk peer's work
// (tk_polar.py: read the file, a window with a white canvas, grid circles,
// spokes with labels, both polarizations and a line of figures each) done
// with QPainter in a main window with a menu bar, ending right after the
// first paint. bench/compare/run.sh times it beside the viewer and the Tk
// window, to show how much of the viewer's start is Qt's own.
#include "core/PatternLoader.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <variant>

namespace {

constexpr int canvasSize = 420;
constexpr double radius = 170;

class PolarCanvas final : public QWidget {
public:
    explicit PolarCanvas(const lobex::PatternDocument& document) : document_(document)
    {
        setFixedSize(canvasSize, canvasSize);
    }
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const QPointF centre(canvasSize / 2.0, canvasSize / 2.0);
        painter.setPen(QColor(0xa0, 0xa0, 0xa0));
        for (int step = 1; step <= 10; ++step)
            painter.drawEllipse(centre, radius * step / 10, radius * step / 10);
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(7);
        painter.setFont(font);
        for (int azimuth = 0; azimuth < 360; azimuth += 10) {
            const double a = azimuth * std::numbers::pi / 180;
            painter.setPen(QColor(0xc0, 0xc0, 0xc0));
            painter.drawLine(centre, centre + QPointF(radius * std::sin(a), -radius * std::cos(a)));
            painter.setPen(Qt::black);
            const QPointF label = centre + QPointF((radius + 14) * std::sin(a), -(radius + 14) * std::cos(a));
            painter.drawText(QRectF(label.x() - 20, label.y() - 8, 40, 16), Qt::AlignCenter,
                             QStringLiteral("%1\u00b0").arg(azimuth));
        }
        const auto& h = document_.horizontalField;
        const auto& v = document_.verticalField;
        double peak = 0;
        for (int i = 0; i < 360; ++i)
            peak = std::max({peak, h[i], v[i]});
        if (peak <= 0)
            peak = 1;
        int line = 0;
        for (const auto& [field, colour] : {std::pair{&h, QColor(Qt::red)}, std::pair{&v, QColor(Qt::blue)}}) {
            QPainterPath path;
            double sum = 0, high = 0, low = 1e300;
            for (int azimuth = 0; azimuth <= 360; ++azimuth) {
                const double value = (*field)[azimuth % 360] / peak;
                const double a = azimuth * std::numbers::pi / 180;
                const QPointF p = centre + QPointF(radius * value * std::sin(a), -radius * value * std::cos(a));
                azimuth == 0 ? path.moveTo(p) : path.lineTo(p);
                if (azimuth < 360) {
                    sum += (*field)[azimuth] * (*field)[azimuth];
                    high = std::max(high, (*field)[azimuth]);
                    low = std::min(low, (*field)[azimuth]);
                }
            }
            painter.setPen(QPen(colour, 2));
            painter.drawPath(path);
            painter.setFont(QFont(QStringLiteral("Arial"), 8));
            painter.drawText(10, 20 + 14 * line++,
                             QStringLiteral("RMS %1  max %2  min %3")
                                 .arg(std::sqrt(sum / 360), 0, 'f', 3)
                                 .arg(high, 0, 'f', 3)
                                 .arg(low, 0, 'f', 3));
        }
        if (!painted) {
            painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    const lobex::PatternDocument& document_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: lobex_qt_floor_probe FILE\n", stderr);
        return 2;
    }
    const lobex::LoadResult loaded = lobex::loadPatternFile(argv[1], lobex::PatternDocument{});
    if (const auto* error = std::get_if<lobex::LoadError>(&loaded)) {
        std::fprintf(stderr, "lobex_qt_floor_probe: %s\n", error->message.c_str());
        return 1;
    }
    const lobex::PatternDocument& document = std::get<lobex::LoadSuccess>(loaded).document;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Pattern"));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &window,
                                                                   &QWidget::close);
    auto* canvas = new PolarCanvas(document);
    window.setCentralWidget(canvas);
    window.show();
    QApplication::exec();
    if (!canvas->painted) {
        std::fputs("lobex_qt_floor_probe: the window was never painted\n", stderr);
        return 1;
    }
    return 0;
}
