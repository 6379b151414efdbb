// The std-only peer of `lobex-export --format csv` for one pattern: reads the
// horizontal values of a .fig file (the items after the character with code
// 3, separated by commas or line ends) and writes them as the spread-sheet
// file, field value and dB gain. Built by bench/compare/run.sh.
//   csv_peer_cpp FILE.fig OUT.csv
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = data.find('\x03');
    if (!in && !in.eof() || at == std::string::npos)
        return 1;
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr)
        return 1;
    std::fputs("'Azmuth', 'Field Value', 'dB Gain'\r\n", out);
    ++at;
    for (int azimuth = -1; azimuth < 360; ++azimuth) {
        const std::size_t end = data.find_first_of(",\r\n", at);
        const double value = std::strtod(data.c_str() + at, nullptr);
        at = end == std::string::npos ? data.size() : end + (data.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (azimuth >= 0)
            std::fprintf(out, "%d, %.3f, %.6f\r\n", azimuth, value, 20 * std::log10(std::fabs(value) + 1e-24));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
