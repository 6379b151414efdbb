// lobex-export: the viewer's exports from the command line.
#include "ExportOptions.h"
#include "ExportRunner.h"
#include "SheetWriter.h"
#ifdef LOBEX_WITH_SHEET
#include "SheetModule.h"
#endif
#include "text/MessageText.h"
#include "core/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Standard input, output and error are open before anything else opens a
// file, so that no output lands in a file opened later as descriptor 1. A
// closed one is opened on /dev/null the other way round (standard input for
// writing, the others for reading), so that using it fails as it should.
void openStandardDescriptors()
{
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", (descriptor == 0 ? O_WRONLY : O_RDONLY) | O_NOCTTY);
        if (opened < 0)
            ::_exit(1);
        if (opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

// Standard output is flushed and closed and the result checked, as
// coreutils' close_stdout does: --help into a full disk or to a closed
// output is a failure with the reason.
bool closeStandardOutput()
{
    // A long text (the help) may have failed while it was written, before
    // this flush: that write's reason is the one to tell.
    const int earlier = std::cout.good() ? 0 : errno;
    errno = 0;
    std::cout.flush();
    const bool flushed = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    int code = errno != 0 ? errno : earlier;
    const bool closed = std::fclose(stdout) == 0;
    if (flushed && closed)
        return true;
    if (flushed)
        code = errno;
    std::cerr << "lobex-export: write error" << (code != 0 ? std::string(": ") + std::strerror(code) : std::string())
              << "\n";
    return false;
}

// The process ends without the teardown of what it loaded, once all it
// wrote is flushed: freeing the sheet module's Qt (its fonts, font files
// and platform) and running every library's finalizers took a millisecond
// of a sheet's export and only gave back memory the end gives back anyway.
// Under AddressSanitizer it ends the usual way, so that the leak check at
// exit sees everything freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool endsWithoutTeardown = false;
#else
constexpr bool endsWithoutTeardown = true;
#endif

[[noreturn]] void endProcess(int status)
{
    // Standard output is closed after a success; after a failure what the
    // C streams hold is flushed (std::cout writes through stdout, unbuffered
    // of its own, and std::cerr is unbuffered).
    std::fflush(nullptr);
    if (endsWithoutTeardown)
        ::_exit(status);
    std::exit(status);
}

int run(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const lobex::ParsedCommandLine parsed = lobex::parseExportArguments(arguments);
    switch (parsed.action) {
    case lobex::ParsedCommandLine::Action::help:
        std::cout << lobex::usageText();
        return 0;
    case lobex::ParsedCommandLine::Action::version:
        std::cout << lobex::versionText();
        return 0;
    case lobex::ParsedCommandLine::Action::usageError:
        std::cerr << "lobex-export: " << parsed.error << "\n" << lobex::shortUsageText();
        return 2;
    case lobex::ParsedCommandLine::Action::run:
        break;
    }

    // Messages in the user's language; the numbers' separator comes from the
    // one source the viewer asks as well.
    std::setlocale(LC_ALL, "");
    const char decimalPoint = lobex::userDecimalSeparator();

    // The png and pdf sheets and the exhibit draw with Qt, in a module
    // loaded only for them: the other formats, svg among them, load no Qt
    // library.
    std::unique_ptr<lobex::SheetWriter> sheets;
#ifdef LOBEX_WITH_SHEET
    if (lobex::needsSheetModule(parsed.options.format)) {
        lobex::LoadedSheetModule module = lobex::loadSheetModule();
        if (!module.writer) {
            std::cerr << "lobex-export: " << lobex::safeMessageText(module.error) << "\n";
            return 1;
        }
        sheets = std::move(module.writer);
    }
#endif

    lobex::ExportRunner runner(parsed.options, std::cout, std::cerr, decimalPoint, sheets.get());
    const int status = runner.run();
    // Every file is written and closed: Qt's teardown would only free what
    // the end of the process frees (see endProcess).
    if (endsWithoutTeardown)
        static_cast<void>(sheets.release());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing may leave main as an exception: whatever escapes the work is a
    // message and status 1.
    openStandardDescriptors();
    // A batch makes the same buffers for every file (a sheet's image and its
    // PNG rows are about a megabyte each). With room kept at the heap's top
    // they are reused, instead of being handed back to the system after each
    // file and faulted in anew: a PNG sheet costs about a millisecond less.
    // Memory that is not used is not touched, so the peak stays the same.
#ifdef M_TOP_PAD
    mallopt(M_TOP_PAD, 8 * 1024 * 1024);
#endif
    int status = 1;
    try {
        status = run(argc, argv);
        // After a failure already told, the end flushes what is left.
        if (status == 0 && !closeStandardOutput())
            status = 1;
    } catch (const std::exception& error) {
        std::cerr << "lobex-export: " << lobex::safeMessageText(error.what()) << "\n";
    } catch (...) {
        std::cerr << "lobex-export: an unexpected error stopped the run\n";
    }
    endProcess(status);
}
