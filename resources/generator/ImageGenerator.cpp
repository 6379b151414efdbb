// Draws the suite's images (logo, link cursor, program icons, dialog picture)
// and writes them as PNG files into the folder given on the command line.
// The committed files under resources/images come from this program; run the
// target lobex_image_generator to redraw them after a change here:
//   QT_QPA_PLATFORM=offscreen <build>/resources/lobex_image_generator resources/images

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QDir>
#include <QFont>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The 16 colours of the classic palette; the maker's logo keeps to them.
const QList<QRgb> classicPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Both colours are exact entries of classicPalette, so the logo's conversion to that palette keeps
// them unchanged.
const QColor darkRed(128, 0, 0);
const QColor navy(0, 0, 128);

// Qt takes a whole number of pixels, so the size is rounded. Where Liberation Sans isn't installed
// Qt substitutes another family, and the lettering changes with it.
QFont sansFont(double pixelSize, bool bold, bool italic)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QImage blankImage(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// A tapered lattice mast from the base line up to the top point.
void drawLatticeMast(QPainter& p, QPointF top, double baseY, double topHalfWidth, double baseHalfWidth,
                     int bays, const QPen& pen)
{
    p.setPen(pen);
    // Must not be zero, since the width below is divided by it.
    const double height = baseY - top.y();
    // Half the mast's width at y, linear between top and base. The logo's mast runs from 48 to 132
    // with half-widths 3 and 20, so one bay down, at 64.8, it is 3 + 17 * 16.8 / 84 = 6.4.
    auto halfWidthAt = [&](double y) {
        return topHalfWidth + (baseHalfWidth - topHalfWidth) * (y - top.y()) / height;
    };
    const QPointF leftTop(top.x() - topHalfWidth, top.y());
    const QPointF rightTop(top.x() + topHalfWidth, top.y());
    const QPointF leftBase(top.x() - baseHalfWidth, baseY);
    const QPointF rightBase(top.x() + baseHalfWidth, baseY);
    p.drawLine(leftTop, leftBase);
    p.drawLine(rightTop, rightBase);
    for (int bay = 0; bay < bays; ++bay) {
        const double y0 = top.y() + height * bay / bays;
        const double y1 = top.y() + height * (bay + 1) / bays;
        const double w0 = halfWidthAt(y0);
        const double w1 = halfWidthAt(y1);
        p.drawLine(QPointF(top.x() - w0, y0), QPointF(top.x() + w0, y0));
        // Even bays slope from left to right and odd ones back, so each diagonal starts where the
        // last one ended and they form one zigzag.
        if (bay % 2 == 0)
            p.drawLine(QPointF(top.x() - w0, y0), QPointF(top.x() + w1, y1));
        else
            p.drawLine(QPointF(top.x() + w0, y0), QPointF(top.x() - w1, y1));
    }
    p.drawLine(leftBase, rightBase);
}

// Arcs either side of a point, as radio waves leaving an antenna.
void drawRadiatingArcs(QPainter& p, QPointF centre, double firstRadius, double step, int count, double spanDeg,
                       const QPen& pen)
{
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. A span of 80
    // becomes 1280: the right arc starts at -40 degrees (-640) and the left one at 140 (2240), so
    // both are centred on the horizontal.
    const int span16 = static_cast<int>(spanDeg * 16);
    for (int i = 0; i < count; ++i) {
        const double r = firstRadius + step * i;
        const QRectF box(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
        p.drawArc(box, static_cast<int>(-spanDeg / 2 * 16), span16);
        p.drawArc(box, static_cast<int>((180 - spanDeg / 2) * 16), span16);
    }
}

// A two-lobed horizontal pattern around a centre, as the sheets draw them:
// r(az) = a + b |cos az| with a dent toward the back.
QPainterPath patternTrace(QPointF centre, double radius, double front, double back, double rotationDeg)
{
    QPainterPath path;
    for (int az = 0; az <= 360; ++az) {
        const double a = az * std::numbers::pi / 180.0;
        const double c = std::cos(a);
        // The field is 1 straight ahead, front at the sides and back at the rear: with 0.55 and
        // 0.3 it is 1 at 0 degrees, 0.55 at 90 and 0.3 at 180. Both branches give front where the
        // cosine is 0, so the outline has no step there.
        const double field = c >= 0 ? front + (1 - front) * std::pow(c, 2) : back + (front - back) * (1 + c);
        const double r = radius * field;
        // Angles run clockwise from straight up, and y grows downward, hence the minus before the
        // cosine. A rotationDeg of 20 leans the main lobe to the right.
        const double ar = (az + rotationDeg) * std::numbers::pi / 180.0;
        const QPointF pt(centre.x() + r * std::sin(ar), centre.y() - r * std::cos(ar));
        if (az == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QImage marloLogo()
{
    QImage image = blankImage(476, 141, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Mast with its waves at the left.
    const QPointF mastTop(70, 48);
    drawLatticeMast(p, mastTop, 132, 3, 20, 5, QPen(navy, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setPen(Qt::NoPen);
    p.setBrush(darkRed);
    p.drawEllipse(QPointF(70, 38), 9, 9);
    drawRadiatingArcs(p, QPointF(70, 38), 20, 12, 3, 80, QPen(darkRed, 5, Qt::SolidLine, Qt::RoundCap));

    // The name, with a rule and the line of business below it.
    p.setPen(darkRed);
    p.setFont(sansFont(86, true, true));
    p.drawText(QRectF(140, 0, 330, 98), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("MARLO"));
    p.fillRect(QRectF(146, 100, 318, 5), navy);
    p.setPen(navy);
    QFont tagline = sansFont(21, true, false);
    tagline.setLetterSpacing(QFont::AbsoluteSpacing, 3.2);
    p.setFont(tagline);
    p.drawText(QRectF(146, 106, 330, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ANTENNA SYSTEMS"));
    // The painter must let go of the image before it is converted. ThresholdDither takes the
    // nearest palette colour for each pixel, so smoothed edges snap to flat colours instead of
    // turning into a speckled mix.
    p.end();

    // Kept to the 16 classic colours, as the printed sheet's bitmap is.
    return image.convertToFormat(QImage::Format_Indexed8, classicPalette, Qt::ThresholdDither);
}

// Pointing hand, index finger up; its tip is the hotspot (see LinkCursor.h).
QImage linkCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath hand;
    hand.moveTo(9.5, 3.5);
    // With control points at y = 0.5 the curve peaks halfway, at x = 12 and y = (3.5 + 3 * 0.5 + 3
    // * 0.5 + 3.5) / 8 = 1.25, which matches linkCursorHotX and linkCursorHotY. Moving this tip
    // means changing those too.
    hand.cubicTo(9.5, 0.5, 14.5, 0.5, 14.5, 3.5); // index finger tip
    hand.lineTo(14.5, 12.5);
    hand.cubicTo(14.5, 10.5, 18.5, 10.5, 18.5, 12.5); // middle finger
    hand.lineTo(18.5, 13.5);
    hand.cubicTo(18.5, 11.5, 22.5, 11.5, 22.5, 13.5); // ring finger
    hand.lineTo(22.5, 14.5);
    hand.cubicTo(22.5, 12.5, 26.5, 12.5, 26.5, 14.5); // little finger
    hand.lineTo(26.5, 22.5);
    hand.cubicTo(26.5, 26.5, 24.5, 29.5, 22.5, 30.5); // heel of the hand
    hand.lineTo(12.5, 30.5);
    hand.cubicTo(10.5, 28.5, 8.5, 25.5, 6.5, 23.5);
    hand.lineTo(2.5, 17.5); // thumb
    hand.cubicTo(1.5, 15.5, 4.5, 13.5, 6.5, 15.5);
    hand.lineTo(9.5, 18.5);
    hand.closeSubpath();

    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.setPen(QPen(Qt::black, 1.0));
    p.drawLine(QPointF(14.5, 12.5), QPointF(14.5, 17));
    p.drawLine(QPointF(18.5, 13.5), QPointF(18.5, 17));
    p.drawLine(QPointF(22.5, 14.5), QPointF(22.5, 17.5));
    return image;
}

// A white disc with a polar grid; the caller draws inside it.
void drawPolarDisc(QPainter& p, QPointF centre, double radius)
{
    // Line widths follow the radius, so the disc keeps its look at other sizes: for 120 the rim is
    // 5.4 wide and the grid 1.8.
    p.setPen(QPen(QColor(96, 96, 96), radius * 0.045));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(170, 170, 170), radius * 0.015));
    p.setBrush(Qt::NoBrush);
    // Dividing by 4.6 instead of 4 leaves a margin inside the rim: for a radius of 120 the rings
    // lie at about 26, 52, 78 and 104.
    for (int ring = 1; ring <= 4; ++ring)
        p.drawEllipse(centre, radius * ring / 4.6, radius * ring / 4.6);
    for (int spoke = 0; spoke < 12; ++spoke) {
        const double a = spoke * std::numbers::pi / 6;
        const double inner = radius * 0.06;
        const double outer = radius * 4 / 4.6;
        p.drawLine(QPointF(centre.x() + inner * std::sin(a), centre.y() - inner * std::cos(a)),
                   QPointF(centre.x() + outer * std::sin(a), centre.y() - outer * std::cos(a)));
    }
}

QImage lobexIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(128, 128);
    drawPolarDisc(p, centre, 120);
    // The radius of the grid's outermost ring, about 104. It must follow the 4 / 4.6 in
    // drawPolarDisc, or the red trace no longer peaks on that ring.
    const double r = 120 * 4 / 4.6;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 200), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // At 200 degrees against the red trace's 20, this one points the opposite way. It is painted
    // first so that red lies on top.
    p.drawPath(patternTrace(centre, r * 0.8, 0.45, 0.2, 200));
    p.setPen(QPen(QColor(210, 0, 0), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(patternTrace(centre, r, 0.55, 0.3, 20));
    return image;
}

// A page with a small pattern on it and a link ring binding it to the viewer.
QImage bindwellIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QPainterPath page;
    page.moveTo(40, 16);
    page.lineTo(160, 16);
    page.lineTo(206, 62);
    page.lineTo(206, 228);
    page.lineTo(40, 228);
    page.closeSubpath();
    p.setPen(QPen(QColor(64, 64, 64), 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(160, 16);
    fold.lineTo(160, 62);
    fold.lineTo(206, 62);
    p.setBrush(QColor(210, 210, 210));
    p.drawPath(fold);

    const QPointF centre(112, 112);
    p.setPen(QPen(QColor(170, 170, 170), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 52, 52);
    p.drawEllipse(centre, 26, 26);
    p.setPen(QPen(QColor(210, 0, 0), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(patternTrace(centre, 50, 0.55, 0.3, 20));

    p.setPen(navy);
    p.setFont(sansFont(34, true, false));
    p.drawText(QRectF(48, 172, 150, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(".fig"));

    // Two interlocked links at the lower right.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(darkRed, 14, Qt::SolidLine, Qt::RoundCap));
    // Turning the axes lets both links be drawn as level boxes that slope up to the right. The
    // corner radius of 17 is half the height of 34, which makes the ends half circles.
    p.save();
    p.translate(190, 196);
    p.rotate(-45);
    p.drawRoundedRect(QRectF(-56, -17, 66, 34), 17, 17);
    p.setPen(QPen(navy, 14, Qt::SolidLine, Qt::RoundCap));
    // This link starts at -14 while the red one ends at 10, so they overlap by 24; navy, drawn
    // last, covers red where they cross.
    p.drawRoundedRect(QRectF(-14, -17, 66, 34), 17, 17);
    p.restore();
    return image;
}

// A calculator with a download arrow coming into it.
QImage updrakeIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    p.setPen(QPen(QColor(40, 40, 40), 6));
    p.setBrush(QColor(112, 112, 120));
    p.drawRoundedRect(QRectF(14, 50, 150, 196), 16, 16);
    p.setBrush(QColor(200, 228, 200));
    p.setPen(QPen(QColor(40, 40, 40), 4));
    p.drawRect(QRectF(32, 68, 114, 40));
    p.setPen(QColor(20, 60, 20));
    p.setFont(sansFont(30, true, false));
    p.drawText(QRectF(34, 68, 106, 40), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("7.03"));
    p.setPen(QPen(QColor(40, 40, 40), 3));
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.setBrush(col == 3 ? darkRed : QColor(235, 235, 235));
            // Steps of 29 and 30 leave gaps of 7 and 8 between the keys. The last column ends at
            // 32 + 3 * 29 + 22 = 141 and the last row at 232, inside the body.
            p.drawRoundedRect(QRectF(32 + col * 29, 120 + row * 30, 22, 22), 4, 4);
        }
    }

    // Down arrow in a round badge at the upper right.
    const QPointF badge(204, 56);
    // The white rim sets the badge off from the body it overlaps. Half the pen lies outside the
    // circle, so it reaches 204 + 48 + 3 = 255, just inside the 256 wide image.
    p.setPen(QPen(Qt::white, 6));
    p.setBrush(navy);
    p.drawEllipse(badge, 48, 48);
    QPainterPath arrow;
    arrow.moveTo(badge.x() - 12, badge.y() - 32);
    arrow.lineTo(badge.x() + 12, badge.y() - 32);
    arrow.lineTo(badge.x() + 12, badge.y() + 2);
    arrow.lineTo(badge.x() + 28, badge.y() + 2);
    arrow.lineTo(badge.x(), badge.y() + 34);
    arrow.lineTo(badge.x() - 28, badge.y() + 2);
    arrow.lineTo(badge.x() - 12, badge.y() + 2);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    return image;
}

// Tall picture for the association dialogs: a painted tower under a sky, its
// horizontal pattern laid around the top in perspective.
QImage dialogPicture()
{
    const int width = 161;
    const int height = 265;
    QImage image = blankImage(width, height, Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0, 0, 110));
    sky.setColorAt(0.75, QColor(70, 110, 190));
    sky.setColorAt(1, QColor(170, 200, 235));
    p.fillRect(image.rect(), sky);

    QPainterPath ground;
    ground.moveTo(0, 236);
    // The horizon is at about y = 229.5 in the middle, above the mast's foot at 240, so the tower
    // stands in the ground and not on its edge.
    ground.cubicTo(50, 226, 110, 228, width, 238);
    ground.lineTo(width, height);
    ground.lineTo(0, height);
    ground.closeSubpath();
    p.fillPath(ground, QColor(30, 90, 40));

    const double cx = 80.5;
    const double topY = 58;
    const double baseY = 240;
    // Painted in bands, as aviation rules want tall masts.
    const int bands = 7;
    // The tower is 182 high, so each band takes 26; an odd number of bands puts red at both the
    // top and the foot.
    for (int band = 0; band < bands; ++band) {
        const double y0 = topY + (baseY - topY) * band / bands;
        const double y1 = topY + (baseY - topY) * (band + 1) / bands;
        // The half-width grows from 2 to 14, the same values drawLatticeMast gets below, so the
        // paint fits between the lattice's legs. Its 14 bays put two in each band.
        const double w0 = 2 + 12 * (y0 - topY) / (baseY - topY);
        const double w1 = 2 + 12 * (y1 - topY) / (baseY - topY);
        QPainterPath section;
        section.moveTo(cx - w0, y0);
        section.lineTo(cx + w0, y0);
        section.lineTo(cx + w1, y1);
        section.lineTo(cx - w1, y1);
        section.closeSubpath();
        p.fillPath(section, band % 2 == 0 ? QColor(220, 30, 20) : QColor(245, 245, 245));
    }
    drawLatticeMast(p, QPointF(cx, topY), baseY, 2, 14, 14, QPen(QColor(40, 40, 40), 1.2));

    // The pattern around the antenna, seen from slightly above.
    const QPointF antenna(cx, 70);
    p.save();
    // Moving before scaling keeps the centre on the antenna while heights shrink to 38 percent, as
    // if the flat plan were tilted. The pen is squeezed with it.
    p.translate(antenna);
    p.scale(1.0, 0.38);
    p.setPen(QPen(QColor(255, 230, 60), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 230, 60, 70));
    p.drawPath(patternTrace(QPointF(0, 0), 74, 0.5, 0.25, 70));
    p.restore();

    drawRadiatingArcs(p, QPointF(cx, 42), 12, 11, 3, 70, QPen(QColor(255, 255, 255, 220), 2.6, Qt::SolidLine,
                                                              Qt::RoundCap));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 40, 30));
    p.drawEllipse(QPointF(cx, 42), 5, 5);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.drawLine(QPointF(cx, 47), QPointF(cx, topY));
    return image;
}

bool save(const QImage& image, const QDir& folder, const char* name)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any text is drawn, since fonts need it. It also takes Qt's own options
    // such as -platform out of argc, so the count below sees only what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argv[1]);
        return 2;
    }
    bool ok = save(marloLogo(), folder, "marlo-logo.png");
    // save stands to the left of && so that it runs even after an earlier failure: one unwritable
    // file doesn't stop the others, and the exit code is still 1.
    ok = save(linkCursor(), folder, "link-cursor.png") && ok;
    ok = save(lobexIcon(), folder, "lobex.png") && ok;
    ok = save(bindwellIcon(), folder, "bindwell.png") && ok;
    ok = save(updrakeIcon(), folder, "updrake.png") && ok;
    ok = save(dialogPicture(), folder, "dialog-picture.png") && ok;
    return ok ? 0 : 1;
}
