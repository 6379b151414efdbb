// The sheet module's zlib default (exporter/sheets/DefaultDeflateLevel.cpp):
// its deflateInit_ takes zlib's default level for the fastest and keeps any
// other, and in lobex-export, where the module brings Qt, every stream of a
// PDF is deflated at the fastest level and inflates to what Qt drew.
#include "exporter/SheetModule.h"

#include "core/PatternLoader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace lobex {
namespace {

namespace fs = std::filesystem;

using DeflateInit = int (*)(z_streamp, int, const char*, int);

std::string deflatedWith(DeflateInit init, int level, const std::string& data)
{
    z_stream stream{};
    EXPECT_EQ(init(&stream, level, ZLIB_VERSION, static_cast<int>(sizeof(z_stream))), Z_OK);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The inflated bytes of a zlib stream, or "(broken)".
std::string inflated(const std::string& data)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return "(broken)";
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    int result = Z_OK;
    while (result == Z_OK) {
        char chunk[16384];
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "(broken)";
}

// zlib's header names the level class in its second byte: 0x01 the
// fastest, 0x5E the fast ones, 0x9C the default, 0xDA the best.
unsigned char levelByte(const std::string& deflated)
{
    return deflated.size() >= 2 ? static_cast<unsigned char>(deflated[1]) : 0;
}

TEST(ModuleDeflateLevel, TheDefaultBecomesTheFastestAnOwnLevelStays)
{
    void* module = ::dlopen(LOBEX_EXPORT_SHEET_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    const auto init = reinterpret_cast<DeflateInit>(::dlsym(module, "deflateInit_"));
    ASSERT_NE(init, nullptr) << ::dlerror();
    ASSERT_NE(reinterpret_cast<void*>(init), reinterpret_cast<void*>(&deflateInit_));

    std::string data;
    for (int i = 0; i < 20000; ++i)
        data += std::to_string(i * 7919 % 10007) + ".25 " + std::to_string(i % 613) + " l\n";
    const struct {
        int level;
        unsigned char header;
        const char* zlibsOwn; // what zlib itself makes of the level
    } cases[] = {
        {Z_DEFAULT_COMPRESSION, 0x01, "default"},
        {Z_BEST_SPEED, 0x01, "1"},
        {6, 0x9C, "6"},
        {Z_BEST_COMPRESSION, 0xDA, "9"},
        {Z_NO_COMPRESSION, 0x01, "0"},
    };
    for (const auto& c : cases) {
        const std::string viaModule = deflatedWith(init, c.level, data);
        EXPECT_EQ(levelByte(viaModule), c.header) << c.zlibsOwn;
        EXPECT_EQ(inflated(viaModule), data) << c.zlibsOwn;
        // Any level but the default deflates exactly as zlib's own.
        if (c.level != Z_DEFAULT_COMPRESSION) {
            EXPECT_EQ(viaModule, deflatedWith(&deflateInit_, c.level, data)) << c.zlibsOwn;
        }
    }
    EXPECT_EQ(deflatedWith(init, Z_DEFAULT_COMPRESSION, data), deflatedWith(&deflateInit_, Z_BEST_SPEED, data));
}

// The (stream, dictionary) pairs of a PDF, in file order.
struct PdfStream {
    std::string dictionary;
    std::string bytes;
};

std::vector<PdfStream> pdfStreams(const std::string& pdf)
{
    std::vector<PdfStream> streams;
    for (std::size_t at = pdf.find("\nstream\n"); at != std::string::npos; at = pdf.find("\nstream\n", at + 1)) {
        const std::size_t start = at + 8;
        const std::size_t end = pdf.find("endstream", start);
        const std::size_t open = pdf.rfind("<<", at);
        if (end == std::string::npos || open == std::string::npos)
            break;
        std::string bytes = pdf.substr(start, end - start);
        while (!bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r'))
            bytes.pop_back();
        streams.push_back({pdf.substr(open, at - open), bytes});
    }
    return streams;
}

std::string fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Qt came into this process before the module, so the module's writer
// deflates at zlib's default: the same drawing the program makes, which
// deflates at the fastest level.
TEST(ModuleDeflateLevel, TheProgramsPdfStreamsAreFastestAndInflateToWhatQtDrew)
{
    const fs::path folder = fs::temp_directory_path() / ("lobex-module-deflate-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string input = std::string(LOBEX_TEST_DATA) + "/formats/panel-tilt.msi";
    const fs::path output = folder / "sheet.pdf";
    const std::string command = std::string("'") + LOBEX_EXPORT_PROGRAM + "' -q --format pdf --output '" +
                                output.string() + "' '" + input + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string program = fileBytes(output);
    fs::remove_all(folder);

    const LoadedSheetModule loaded = loadSheetModule(LOBEX_EXPORT_SHEET_MODULE);
    ASSERT_NE(loaded.writer, nullptr) << loaded.error;
    const LoadResult result = loadPatternFile(input, {});
    const auto* document = std::get_if<LoadSuccess>(&result);
    ASSERT_NE(document, nullptr);
    const RenderedSheet here = loaded.writer->sheet(document->document, SheetFileFormat::pdf, {}, nullptr);
    ASSERT_TRUE(here.ok) << here.error;

    // The same streams, the fonts perhaps in another order (the test's
    // process met them in another order before).
    std::vector<std::string> fastStreams;
    std::vector<std::string> usualStreams;
    int deflatedStreams = 0;
    for (const PdfStream& stream : pdfStreams(program)) {
        if (stream.dictionary.find("/FlateDecode") == std::string::npos) {
            fastStreams.push_back(stream.bytes);
            continue;
        }
        ++deflatedStreams;
        EXPECT_EQ(levelByte(stream.bytes), 0x01) << stream.dictionary;
        fastStreams.push_back(inflated(stream.bytes));
        EXPECT_NE(fastStreams.back(), "(broken)") << stream.dictionary;
    }
    for (const PdfStream& stream : pdfStreams(here.bytes)) {
        const bool deflated = stream.dictionary.find("/FlateDecode") != std::string::npos;
        if (deflated) {
            EXPECT_EQ(levelByte(stream.bytes), 0x9C) << stream.dictionary;
        }
        usualStreams.push_back(deflated ? inflated(stream.bytes) : stream.bytes);
    }
    std::sort(fastStreams.begin(), fastStreams.end());
    std::sort(usualStreams.begin(), usualStreams.end());
    EXPECT_EQ(fastStreams, usualStreams);
    // The page's drawing, the logo and the two fonts.
    EXPECT_GE(deflatedStreams, 4);
}

} // namespace
} // namespace lobex
