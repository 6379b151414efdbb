// Fuzz target: lobex-export's command line and per-file work on an arbitrary
// pattern file: parse the arguments, load, rotate and rescale in order, build
// the text, csv, ComStudy or figures output and write it into a folder.
//
// Input: 4 bytes of options, then the file.
//   byte 0: bit 0 the kind (.fig, .pat), bits 1-2 the format (text, csv,
//           comstudy, stats), bit 3 the polarization, bits 4-5 how many of
//           bytes 1-3 are document operations.
//   bytes 1-3: an operation each: 0xF0 and up a rescaling (bit 0: rms or
//           max), else a rotation by 3 * byte - 359 degrees.
//   bit 6 of byte 0: the file is extended with zero bytes to a size around
//           the read limit (from 4 below to 3 above, by the low bits of
//           byte 3); one over the limit must be refused with its message.
#include "exporter/ExportOptions.h"
#include "exporter/ExportRunner.h"
#include "core/PatternLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t optionBytes = 4;

// One folder per process, under TMPDIR, removed at exit.
struct Workspace {
    fs::path root;
    fs::path input;
    fs::path output;

    Workspace()
    {
        std::string pattern = (fs::temp_directory_path() / "lobex-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root = pattern;
        input = root / "in";
        output = root / "out";
        fs::create_directory(input);
        fs::create_directory(output);
    }
    ~Workspace()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

std::vector<std::string> argumentsFor(const std::uint8_t* options, const std::string& file, const fs::path& output)
{
    static constexpr const char* formats[] = {"text", "csv", "comstudy", "stats"};
    const std::string format = formats[(options[0] >> 1) & 3];
    // --quiet: a successful run says nothing, a failed one says why. stats
    // holds both polarizations and takes no --polarization.
    std::vector<std::string> arguments = {"--quiet", "--format=" + format};
    if (format != "stats") {
        arguments.push_back("--polarization");
        arguments.push_back((options[0] & 8) == 0 ? "h" : "v");
    }
    const int operations = (options[0] >> 4) & 3;
    for (int i = 0; i < operations; ++i) {
        const std::uint8_t op = options[1 + i];
        if (op >= 0xF0) {
            arguments.push_back("--scale");
            arguments.push_back((op & 1) == 0 ? "rms" : "max");
        } else {
            arguments.push_back("--rotate=" + std::to_string(3 * op - 359));
        }
    }
    arguments.push_back("--output");
    arguments.push_back(output.string());
    arguments.push_back(file);
    return arguments;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < optionBytes)
        return 0;
    Workspace& space = workspace();
    const fs::path file = space.input / ((data[0] & 1) == 0 ? "fuzz.fig" : "fuzz.pat");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + optionBytes),
                  static_cast<std::streamsize>(size - optionBytes));
        if (!out)
            std::abort();
    }
    std::uintmax_t extendedTo = 0;
    if ((data[0] & 0x40) != 0) {
        extendedTo = lobex::patternFileLimit - 4 + (data[3] & 7);
        if (size - optionBytes < extendedTo)
            fs::resize_file(file, extendedTo);
    }

    const lobex::ParsedCommandLine parsed = lobex::parseExportArguments(argumentsFor(data, file.string(), space.output));
    if (parsed.action != lobex::ParsedCommandLine::Action::run)
        std::abort(); // every argument list built above is a valid one
    std::ostringstream out;
    std::ostringstream err;
    lobex::ExportRunner runner(parsed.options, out, err, '.');
    const int status = runner.run();
    // A file is written or a message says why not; nothing else, but the
    // line that names what the format could not hold.
    std::string notes = err.str();
    for (std::size_t line = 0; status == 0 && line < notes.size();) {
        const std::size_t end = notes.find('\n', line);
        if (notes.substr(line, end - line).find(" holds no place for ") == std::string::npos)
            std::abort();
        line = end == std::string::npos ? notes.size() : end + 1;
    }
    if (status != 0 && (status != 1 || err.str().empty()))
        std::abort();
    if (status == 0 && fs::is_empty(space.output))
        std::abort();
    if (extendedTo > lobex::patternFileLimit &&
        (status != 1 || err.str().find(": the file holds more than 16777216 bytes") == std::string::npos))
        std::abort();

    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(space.output, ignored))
        fs::remove_all(entry.path(), ignored);
    return 0;
}
