// The suite's compiled-in images: each name under ":/images/" loads with its
// size, the maker's logo keeps to 16 colours, and the link cursor's hotspot
// sits on the fingertip.

#include "resources/LinkCursor.h"
#include "tests/support/TestCaseNames.h"

#include <QImage>
#include <QPixmap>
#include <QSet>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace lobex {
namespace {

struct ImageCase {
    const char* name;
    QSize size;
};

void PrintTo(const ImageCase& c, std::ostream* out)
{
    *out << c.name;
}

class Images : public ::testing::TestWithParam<ImageCase> {};

TEST_P(Images, LoadsWithItsSize)
{
    const QImage image(QString::fromLatin1(GetParam().name));
    ASSERT_FALSE(image.isNull()) << GetParam().name;
    EXPECT_EQ(image.size(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(Resources, Images,
                         ::testing::Values(ImageCase{":/images/marlo-logo.png", QSize(476, 141)},
                                           ImageCase{":/images/link-cursor.png", QSize(32, 32)},
                                           ImageCase{":/images/lobex.png", QSize(256, 256)},
                                           ImageCase{":/images/bindwell.png", QSize(256, 256)},
                                           ImageCase{":/images/updrake.png", QSize(256, 256)},
                                           ImageCase{":/images/dialog-picture.png", QSize(161, 265)}),
                         [](const ::testing::TestParamInfo<ImageCase>& testCase) {
                             return testName::text(testCase.param.name);
                         });

// The viewer's icon is one drawing at every size: the window icon is the
// build's own drawing of the SVG at 256 pixels, and the theme's sizes go up
// to 512.
TEST(Resources, ViewerIconIsOneDrawingUpTo512Pixels)
{
    const QImage windowIcon = QImage(QStringLiteral(":/images/lobex.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = QImage(QStringLiteral(LOBEX_ICONS "/256x256/lobex.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(windowIcon.isNull());
    ASSERT_FALSE(drawn.isNull());
    EXPECT_TRUE(windowIcon == drawn) << "the window icon is another drawing than the SVG's";
    const QImage large(QStringLiteral(LOBEX_ICONS "/512x512/lobex.png"));
    EXPECT_EQ(large.size(), QSize(512, 512));
}

TEST(Resources, LogoUsesAtMostSixteenColours)
{
    const QImage logo = QImage(QStringLiteral(":/images/marlo-logo.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(logo.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x)
            colours.insert(logo.pixel(x, y));
    }
    EXPECT_LE(colours.size(), 16);
    EXPECT_TRUE(colours.contains(qRgb(128, 0, 0)));
    EXPECT_TRUE(colours.contains(qRgb(0, 0, 128)));
    EXPECT_EQ(logo.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(Resources, LinkCursorPointsWithTheFingertip)
{
    const QCursor cursor = linkCursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(linkCursorHotX, linkCursorHotY));
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    // The hotspot is on the drawn hand, and nothing of it lies above.
    EXPECT_GT(qAlpha(image.pixel(linkCursorHotX, linkCursorHotY)), 128);
    for (int x = 0; x < image.width(); ++x)
        EXPECT_LT(qAlpha(image.pixel(x, 0)), 128) << x;
}

} // namespace
} // namespace lobex
