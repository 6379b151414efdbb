// Time of one screen sheet drawing: the whole content onto the retained
// raster image at 96 dpi and at twice the pixels, the recording surface as
// the cost of the geometry alone, and PNG and PDF files from start to end,
// also for hostile patterns: values far outside the chart, and header texts
// of the largest size the loader accepts.

#include "sheet/AngleTables.h"
#include "core/PatternLoader.h"
#include "sheet/qt/PainterSheetSurface.h"
#include "sheet/PatternSheet.h"
#include "sheet/RecordingSheetSurface.h"
#include "sheet/qt/SheetRender.h"
#include "geometry/Twips.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cmath>
#include <string>
#include <variant>

namespace {

lobex::PatternDocument samplePattern()
{
    std::string path = LOBEX_SHEET_TEST_DATA;
    path.append("/harbor-leg.fig");
    const auto result = lobex::loadPatternFile(path, {});
    if (const auto* loaded = std::get_if<lobex::LoadSuccess>(&result))
        return loaded->document;
    return {};
}

void drawOnRaster(benchmark::State& state, double dpi, double pixelRatio)
{
    lobex::PatternDocument document = samplePattern();
    const lobex::AngleTables tables = lobex::AngleTables::build();
    QImage image(static_cast<int>(std::ceil(lobex::twipsToPixelsF(6285, dpi) * pixelRatio)),
                 static_cast<int>(std::ceil(lobex::twipsToPixelsF(6855, dpi) * pixelRatio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(pixelRatio);
    QPainter painter(&image);
    lobex::PainterSheetSurface surface(painter, lobex::SheetDevice::screenSheet(dpi));
    for (auto _ : state) {
        surface.clear();
        lobex::drawPatternSheetContent(surface, document, tables);
        benchmark::ClobberMemory();
    }
}

void BM_DrawSheetRaster96(benchmark::State& state)
{
    drawOnRaster(state, 96, 1);
}
BENCHMARK(BM_DrawSheetRaster96)->Unit(benchmark::kMillisecond);

void BM_DrawSheetRasterHiDpi(benchmark::State& state)
{
    drawOnRaster(state, 96, 2);
}
BENCHMARK(BM_DrawSheetRasterHiDpi)->Unit(benchmark::kMillisecond);

void BM_DrawSheetRaster192(benchmark::State& state)
{
    drawOnRaster(state, 192, 1);
}
BENCHMARK(BM_DrawSheetRaster192)->Unit(benchmark::kMillisecond);

void BM_DrawSheetGeometryOnly(benchmark::State& state)
{
    lobex::PatternDocument document = samplePattern();
    const lobex::AngleTables tables = lobex::AngleTables::build();
    for (auto _ : state) {
        lobex::RecordingSheetSurface surface;
        lobex::drawPatternSheetContent(surface, document, tables);
        benchmark::DoNotOptimize(surface.segments().data());
    }
}
BENCHMARK(BM_DrawSheetGeometryOnly)->Unit(benchmark::kMillisecond);

void BM_RenderPngFile(benchmark::State& state)
{
    lobex::PatternDocument document = samplePattern();
    QTemporaryDir folder;
    const std::string path = folder.filePath("sheet.png").toStdString();
    for (auto _ : state) {
        const lobex::WriteResult result =
            lobex::renderSheetToFile(document, lobex::SheetFileFormat::png, path, lobex::SheetRenderOptions{});
        if (!result.ok)
            state.SkipWithError(result.error.c_str());
    }
}
BENCHMARK(BM_RenderPngFile)->Unit(benchmark::kMillisecond);

// Values alternating 0 and 1000: the traces run a thousand times beyond the
// chart.
lobex::PatternDocument farValuesPattern()
{
    lobex::PatternDocument document = samplePattern();
    for (std::size_t i = 0; i < document.horizontalField.size(); ++i)
        document.horizontalField[i] = i % 2 == 0 ? 1000 : 0;
    return document;
}

// A comment and a city of 16 MiB each, words of ordinary length.
lobex::PatternDocument hugeHeaderPattern()
{
    lobex::PatternDocument document = samplePattern();
    constexpr std::size_t size = 16 * 1024 * 1024;
    std::string text;
    text.reserve(size);
    while (text.size() < size)
        text += "lorem ipsum dolor sit amet ";
    document.header[lobex::HeaderSlot::comments] = text;
    document.header[lobex::HeaderSlot::city] = text;
    return document;
}

void renderFile(benchmark::State& state, lobex::PatternDocument document, lobex::SheetFileFormat format,
                const char* name)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(name).toStdString();
    for (auto _ : state) {
        const lobex::WriteResult result = lobex::renderSheetToFile(document, format, path, lobex::SheetRenderOptions{});
        if (!result.ok)
            state.SkipWithError(result.error.c_str());
    }
}

void BM_RenderPngFarValues(benchmark::State& state)
{
    renderFile(state, farValuesPattern(), lobex::SheetFileFormat::png, "far.png");
}
BENCHMARK(BM_RenderPngFarValues)->Unit(benchmark::kMillisecond);

void BM_RenderPngHugeHeader(benchmark::State& state)
{
    renderFile(state, hugeHeaderPattern(), lobex::SheetFileFormat::png, "huge.png");
}
BENCHMARK(BM_RenderPngHugeHeader)->Unit(benchmark::kMillisecond);

void BM_RenderPdfHugeHeader(benchmark::State& state)
{
    renderFile(state, hugeHeaderPattern(), lobex::SheetFileFormat::pdf, "huge.pdf");
}
BENCHMARK(BM_RenderPdfHugeHeader)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
