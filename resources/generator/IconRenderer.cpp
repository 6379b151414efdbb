// Draws one square icon of the given size from an SVG or a larger PNG, for
// the icon theme's fixed-size folders. Run by the build:
//   lobex_icon_renderer SOURCE OUTPUT.png SIZE
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: lobex_icon_renderer SOURCE OUTPUT.png SIZE\n", stderr);
        return 2;
    }
    // Drawing into an image needs no display, and notes about the desktop
    // session mean nothing here.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && !message.startsWith(QLatin1String("QStandardPaths: ")))
            std::fprintf(stderr, "lobex_icon_renderer: %s\n", qUtf8Printable(message));
    });
    QGuiApplication application(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    bool sizeOk = false;
    const int size = QString::fromLatin1(argv[3]).toInt(&sizeOk);
    if (!sizeOk || size < 1 || size > 1024) {
        std::fprintf(stderr, "lobex_icon_renderer: bad size %s\n", argv[3]);
        return 2;
    }

    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    if (source.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(source);
        if (!renderer.isValid()) {
            std::fprintf(stderr, "lobex_icon_renderer: cannot read %s\n", argv[1]);
            return 1;
        }
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
    } else {
        const QImage original(source);
        if (original.isNull()) {
            std::fprintf(stderr, "lobex_icon_renderer: cannot read %s\n", argv[1]);
            return 1;
        }
        icon = original.convertToFormat(QImage::Format_ARGB32)
                   .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (!icon.save(output, "PNG")) {
        std::fprintf(stderr, "lobex_icon_renderer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
