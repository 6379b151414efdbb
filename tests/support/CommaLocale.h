#pragma once
// A comma-decimal locale (de_DE.UTF-8) for a test: compiled with localedef
// into a temporary folder once per test program and named in the
// environment (LOCPATH, LC_ALL), so that the test sees what a German user
// sees whether or not the machine has the locale installed. Needs localedef
// and the locale sources (Debian package "locales"); a test skips without.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace lobex::test {

inline constexpr const char* commaLocaleName = "de_DE.UTF-8";

// The folder holding the compiled locale, or nothing when it cannot be made.
inline std::optional<std::string> compiledLocaleFolder()
{
    // Removed again when the test program ends.
    struct Folder {
        std::optional<std::string> path;
        ~Folder()
        {
            std::error_code ignored;
            if (path)
                std::filesystem::remove_all(*path, ignored);
        }
    };
    static const Folder folder{[] {
        const std::filesystem::path where =
            std::filesystem::temp_directory_path() / ("lobex-locale-" + std::to_string(::getpid()));
        std::error_code ignored;
        std::filesystem::create_directories(where, ignored);
        const std::string target = (where / commaLocaleName).string();
        std::string program = "localedef";
        std::string input = "-i";
        std::string source = "de_DE";
        std::string charmapOption = "-f";
        std::string charmap = "UTF-8";
        std::string output = target;
        char* argv[] = {program.data(), input.data(),   source.data(), charmapOption.data(),
                        charmap.data(), output.data(), nullptr};
        pid_t child = 0;
        int status = -1;
        if (::posix_spawnp(&child, "localedef", nullptr, nullptr, argv, environ) != 0 ||
            ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            !std::filesystem::exists(target, ignored)) {
            std::filesystem::remove_all(where, ignored);
            return std::optional<std::string>();
        }
        return std::optional<std::string>(where.string());
    }()};
    return folder.path;
}

// Names the comma locale in the environment while it lives; puts the
// previous values back afterwards.
class CommaLocale {
public:
    CommaLocale()
    {
        const std::optional<std::string> folder = compiledLocaleFolder();
        if (!folder)
            return;
        remember("LOCPATH", locpath_);
        remember("LC_ALL", lcAll_);
        ::setenv("LOCPATH", folder->c_str(), 1);
        ::setenv("LC_ALL", commaLocaleName, 1);
        ready_ = true;
    }
    ~CommaLocale()
    {
        if (!ready_)
            return;
        restore("LOCPATH", locpath_);
        restore("LC_ALL", lcAll_);
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool ready() const { return ready_; }
    static const char* whyNot() { return "cannot compile the de_DE.UTF-8 locale (localedef, package locales)"; }

private:
    static void remember(const char* name, std::optional<std::string>& value)
    {
        if (const char* current = std::getenv(name))
            value = current;
    }
    static void restore(const char* name, const std::optional<std::string>& value)
    {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    bool ready_ = false;
    std::optional<std::string> locpath_;
    std::optional<std::string> lcAll_;
};

} // namespace lobex::test
