#include "loader/ProgramHeader.h"

#include <elf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace lobex::loader {

namespace {

constexpr std::size_t headerBytes = sizeof(Elf64_Ehdr);

// The fields of an ELF header that decide whether this machine runs it.
struct ElfKind {
    unsigned char wordSize = 0;   // EI_CLASS
    unsigned char byteOrder = 0;  // EI_DATA
    std::uint16_t type = 0;       // e_type
    std::uint16_t machine = 0;    // e_machine
};

std::optional<ElfKind> elfKindOf(std::string_view bytes)
{
    if (bytes.size() < EI_NIDENT + 4 || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0) {
        return std::nullopt;
    }
    ElfKind kind;
    kind.wordSize = static_cast<unsigned char>(bytes[EI_CLASS]);
    kind.byteOrder = static_cast<unsigned char>(bytes[EI_DATA]);
    // e_type and e_machine follow the identification in both word sizes,
    // in the file's byte order.
    const auto field = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return static_cast<std::uint16_t>(kind.byteOrder == ELFDATA2MSB ? (first << 8) | second : (second << 8) | first);
    };
    kind.type = field(EI_NIDENT);
    kind.machine = field(EI_NIDENT + 2);
    return kind;
}

// This machine's kind of program, read from the running program itself.
const std::optional<ElfKind>& ownKind()
{
    static const std::optional<ElfKind> kind = [] () -> std::optional<ElfKind> {
        std::array<char, headerBytes> header{};
        const int descriptor = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return std::nullopt;
        }
        const ssize_t got = ::pread(descriptor, header.data(), header.size(), 0);
        ::close(descriptor);
        return got > 0 ? elfKindOf(std::string_view(header.data(), static_cast<std::size_t>(got))) : std::nullopt;
    }();
    return kind;
}

StepResult notAProgram(const std::string& why)
{
    return StepResult::failure(why, Failure::NotAProgram);
}

}

StepResult checkProgramHeader(std::string_view firstBytes)
{
    if (firstBytes.empty()) {
        return notAProgram("the file is empty");
    }
    if (firstBytes.starts_with("#!")) {
        const std::string_view line = firstBytes.substr(2, firstBytes.find('\n') - 2);
        const bool namesInterpreter =
            std::any_of(line.begin(), line.end(), [](char c) { return c != ' ' && c != '\t' && c != '\r'; });
        return namesInterpreter ? StepResult::success() : notAProgram("the script names no interpreter");
    }
    const std::optional<ElfKind> kind = elfKindOf(firstBytes);
    if (!kind) {
        return notAProgram("the file is neither an ELF program nor a script");
    }
    const std::optional<ElfKind>& own = ownKind();
    if (!own) {
        return StepResult::failure("cannot read this program's own header to compare");
    }
    if (kind->wordSize != own->wordSize || kind->byteOrder != own->byteOrder || kind->machine != own->machine) {
        return notAProgram("the ELF program is for another kind of machine");
    }
    if (kind->type != ET_EXEC && kind->type != ET_DYN) {
        return notAProgram("the ELF file is not a program");
    }
    return StepResult::success();
}

StepResult checkProgramFile(int descriptor)
{
    std::array<char, 256> buffer{};
    std::size_t got = 0;
    while (got < buffer.size()) {
        const ssize_t read = ::pread(descriptor, buffer.data() + got, buffer.size() - got, static_cast<off_t>(got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return StepResult::failure("cannot read the file to check its kind");
        }
        if (read == 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    return checkProgramHeader(std::string_view(buffer.data(), got));
}

}
