// The sheet's deflater: whatever the bytes, zlib's own inflater gives them
// back, checksum and all; and the repeats a sheet is made of (a white row,
// a row like the one above) come out small.

#include "sheet/qt/ScanlineDeflate.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> inflated(const std::vector<unsigned char>& stream, std::size_t expected, int& status)
{
    std::vector<unsigned char> out(expected + 1);
    uLongf size = out.size();
    status = uncompress(out.data(), &size, stream.data(), stream.size());
    out.resize(size);
    return out;
}

struct Case {
    std::string name;
    std::vector<unsigned char> data;
    std::size_t rowBytes;
    std::size_t pixelBytes;
};

std::vector<Case> cases()
{
    std::mt19937 random(7);
    std::vector<Case> all;
    all.push_back({"nothing", {}, 10, 3});
    all.push_back({"one byte", {42}, 10, 3});
    all.push_back({"three bytes", {1, 1, 1}, 10, 3});
    std::vector<unsigned char> noise(200000);
    for (auto& byte : noise)
        byte = static_cast<unsigned char>(random());
    all.push_back({"noise, no repeats, several blocks", noise, 1201, 3});
    all.push_back({"white, repeats of the longest length", std::vector<unsigned char>(300001, 0xFF), 1258, 3});
    // Rows like the one above with a few bytes changed, as a sheet's grid.
    std::vector<unsigned char> rows(97 * 400);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = (i % 400) % 50 < 3 ? 0x80 : 0xFF;
    for (std::size_t i = 0; i < rows.size(); i += 1013)
        rows[i] = static_cast<unsigned char>(random());
    all.push_back({"rows like the one above", rows, 400, 4});
    // Few byte values, very unequal in count: codes up to the 15-bit limit.
    std::vector<unsigned char> skewed(100000);
    std::geometric_distribution<int> rare(0.5);
    for (auto& byte : skewed)
        byte = static_cast<unsigned char>(std::min(rare(random), 255));
    all.push_back({"skewed byte counts", skewed, 777, 3});
    all.push_back({"a row longer than the window", std::vector<unsigned char>(100000, 9), 40000, 3});
    return all;
}

TEST(ScanlineDeflateTest, ZlibGivesBackEveryInput)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> stream =
            lobex::deflateScanlines(c.data.data(), c.data.size(), c.rowBytes, c.pixelBytes);
        int status = Z_ERRNO;
        const std::vector<unsigned char> back = inflated(stream, c.data.size(), status);
        EXPECT_EQ(status, Z_OK);
        EXPECT_EQ(back, c.data);
        // Never much more than the input: at worst literals, and a table a
        // block.
        EXPECT_LE(stream.size(), c.data.size() + c.data.size() / 8 + 64);
    }
}

TEST(ScanlineDeflateTest, RepeatsOfTheRowAboveAndTheLeftPixelAreSmall)
{
    // Each row the same stripes of three-byte pixels, not white.
    const std::size_t rowBytes = 1 + 3 * 400;
    std::vector<unsigned char> image(rowBytes * 300);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<unsigned char>(((i % rowBytes) / 30) * 17 + (i % rowBytes) % 3);
    const std::vector<unsigned char> stream = lobex::deflateScanlines(image.data(), image.size(), rowBytes, 3);
    int status = Z_ERRNO;
    EXPECT_EQ(inflated(stream, image.size(), status), image);
    EXPECT_LT(stream.size(), image.size() / 50);
}

} // namespace
