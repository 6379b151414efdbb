// The sheet module of lobex-export: the sheets and the exhibit drawn with
// Qt (sheet/qt), loaded by the program only when one of them is asked for.
#include "exporter/SheetWriter.h"
#include "sheet/qt/SheetRender.h"
#include "text/MessageText.h"

#include "LobexSettings.h"

#include <QGuiApplication>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <type_traits>

namespace lobex {

namespace {

// Qt's notes about the desktop session (no runtime folder, and the like)
// mean nothing to a program that only draws into files; real warnings pass.
void filterQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (message.startsWith(QLatin1String("QStandardPaths: ")))
        return;
    std::cerr << "lobex-export: " << safeMessageText(message.toStdString()) << "\n";
}

// What a desktop session tells Qt programs and a drawing into files ignores.
constexpr const char* desktopSettings[] = {"QT_IM_MODULE", "QT_QPA_PLATFORMTHEME"};

// The sheet is drawn with Qt's fonts but never shown: the application runs
// on the offscreen platform, no display needed. It lives as long as the
// writer, from its first drawing on (lobex-export keeps the writer to the
// end of the process).
class QtSheetWriter final : public SheetWriter {
public:
    RenderedSheet sheet(const PatternDocument& document, SheetFileFormat format, const SheetRenderOptions& options,
                        const FieldArray* reference) override
    {
        startQt();
        return renderSheet(document, format, options, reference);
    }

    RenderedSheet exhibit(const PatternDocument& document, const SheetRenderOptions& options,
                          const CheckOptions& checkOptions, const FieldArray* reference,
                          const ExhibitFacts& facts) override
    {
        startQt();
        return renderExhibit(document, options, checkOptions, reference, facts);
    }

private:
    // Qt starts with the first drawing, after that file was read and its
    // bytes freed, so that its own allocations do not add to a large
    // input's peak.
    void startQt()
    {
        if (application_)
            return;
        qInstallMessageHandler(filterQtMessages);
        // Nothing is typed and no window is shown, so the desktop's input
        // method and theme (a plugin each, the theme's also its own fonts)
        // stay out: the sheet is drawn the same in and out of a session.
        for (const char* setting : desktopSettings)
            ::unsetenv(setting);
        application_.emplace(argc_, argv_);
        // Past the platform, which is loaded now, the drawing needs no
        // plugin: the PDF writer asks which image formats could be written
        // (its pictures are lossless all the same), which loads every image
        // plugin, unless there are no plugin folders to look in.
        QCoreApplication::setLibraryPaths({});
    }

    // QGuiApplication keeps the count and the arguments for its lifetime.
    char programName_[13] = "lobex-export";
    char platformOption_[10] = "-platform";
    char platformName_[10] = "offscreen";
    int argc_ = 3;
    char* argv_[4] = {programName_, platformOption_, platformName_, nullptr};
    std::optional<QGuiApplication> application_;
};

std::string builtForText()
{
    return "interface " + std::to_string(sheetModuleInterface) + ", layout " + std::to_string(sheetModuleLayout()) +
           ", of Lobex " + settings::versionText;
}

} // namespace

} // namespace lobex

extern "C" __attribute__((visibility("default"))) lobex::SheetWriter*
lobex_sheet_module_open(int interfaceVersion, const char* release, unsigned long long layout, const char** builtFor)
{
    static const std::string built = lobex::builtForText();
    if (builtFor != nullptr)
        *builtFor = built.c_str();
    if (interfaceVersion != lobex::sheetModuleInterface || release == nullptr ||
        std::string(release) != lobex::settings::versionText || layout != lobex::sheetModuleLayout())
        return nullptr;
    return new lobex::QtSheetWriter();
}

// The entry must have the type the program calls it by.
static_assert(std::is_same_v<decltype(&lobex_sheet_module_open), lobex::SheetModuleEntry>);
