// Stands in for the viewer when the desktop opens a file: writes its
// arguments, program path first, each ended by a NUL byte, to the file named
// by LOBEX_ARGV_RECORD. Written under a temporary name and renamed, so a
// reader never sees half a record.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    const char* record = std::getenv("LOBEX_ARGV_RECORD");
    if (record == nullptr)
        return 2;
    const std::string partial = std::string(record) + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        for (int i = 0; i < argc; ++i)
            out << argv[i] << '\0';
        if (!out)
            return 1;
    }
    return std::rename(partial.c_str(), record) == 0 ? 0 : 1;
}
