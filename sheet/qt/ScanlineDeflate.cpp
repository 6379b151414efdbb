#include "ScanlineDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

namespace lobex {

namespace {

constexpr std::size_t maximumMatch = 258;
constexpr std::size_t maximumDistance = 32768;
// A shorter repeat costs about as many bits as its literals.
constexpr std::size_t minimumMatch = 4;
// Input bytes a block: enough that its code tables cost little, few enough
// that the codes follow the sheet's areas.
constexpr std::size_t blockBytes = 64 * 1024;

constexpr int literalCodes = 286;
constexpr int distanceCodes = 30;
constexpr int lengthCodeCodes = 19;
constexpr int endOfBlock = 256;

constexpr std::array<std::uint16_t, 29> lengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                   31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> lengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> distanceBase{1,    2,    3,    4,    5,    7,     9,     13,    17,   25,
                                                     33,   49,   65,   97,   129,  193,   257,   385,   513,  769,
                                                     1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> distanceExtra{0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a block header gives the code lengths' own lengths.
constexpr std::array<std::uint8_t, 19> lengthCodeOrder{16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Bits into bytes, first bit lowest, as deflate packs them, into a buffer
// that the caller sized for the worst case; whole 32-bit words are stored
// as they fill.
class BitWriter {
public:
    explicit BitWriter(unsigned char* out) : out_(out) {}

    void put(std::uint32_t value, int count)
    {
        bits_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            const std::array<unsigned char, 4> word{
                static_cast<unsigned char>(bits_), static_cast<unsigned char>(bits_ >> 8),
                static_cast<unsigned char>(bits_ >> 16), static_cast<unsigned char>(bits_ >> 24)};
            std::memcpy(out_ + used_, word.data(), 4);
            used_ += 4;
            bits_ >>= 32;
            filled_ -= 32;
        }
    }

    // Pads the last byte with zeros; returns the bytes written.
    std::size_t finish()
    {
        while (filled_ > 0) {
            out_[used_++] = static_cast<unsigned char>(bits_);
            bits_ >>= 8;
            filled_ = std::max(0, filled_ - 8);
        }
        bits_ = 0;
        return used_;
    }

private:
    unsigned char* out_;
    std::size_t used_ = 0;
    std::uint64_t bits_ = 0;
    int filled_ = 0;
};

// A Huffman code: each symbol's length and its code, bits reversed for
// writing first bit lowest.
struct Code {
    std::vector<std::uint8_t> lengths;
    std::vector<std::uint16_t> codes;
};

// Code lengths of at most limit bits for the frequencies. Symbols of
// frequency 0 get no code; callers give at least two symbols a frequency,
// so the code is complete, as inflaters require. Where the Huffman tree is
// too deep, the frequencies are halved (none to 0) until it fits: each
// halving brings them closer to equal, and equal frequencies make a tree of
// depth ceil(log2 n).
Code buildCode(std::vector<std::uint32_t> frequencies, int limit)
{
    const int n = static_cast<int>(frequencies.size());
    Code code;
    code.lengths.assign(frequencies.size(), 0);
    code.codes.assign(frequencies.size(), 0);
    std::vector<int> symbols;
    for (int s = 0; s < n; ++s)
        if (frequencies[s] > 0)
            symbols.push_back(s);
    const int leaves = static_cast<int>(symbols.size());
    if (leaves == 1)
        code.lengths[symbols[0]] = 1;
    while (leaves > 1) {
        std::sort(symbols.begin(), symbols.end(), [&](int a, int b) {
            return frequencies[a] != frequencies[b] ? frequencies[a] < frequencies[b] : a < b;
        });
        // The two-queue construction: leaves in order of weight, then the
        // joined nodes, which come out in order of weight too. A parent
        // always has a higher index than its children.
        std::vector<std::uint64_t> weight(2 * leaves - 1);
        std::vector<int> parent(2 * leaves - 1, -1);
        for (int i = 0; i < leaves; ++i)
            weight[i] = frequencies[symbols[i]];
        int nextLeaf = 0;
        int nextJoined = leaves;
        const auto takeLightest = [&](int end) {
            if (nextLeaf < leaves && (nextJoined >= end || weight[nextLeaf] <= weight[nextJoined]))
                return nextLeaf++;
            return nextJoined++;
        };
        for (int node = leaves; node < 2 * leaves - 1; ++node) {
            const int a = takeLightest(node);
            const int b = takeLightest(node);
            weight[node] = weight[a] + weight[b];
            parent[a] = node;
            parent[b] = node;
        }
        std::vector<int> depth(2 * leaves - 1, 0);
        int deepest = 0;
        for (int node = 2 * leaves - 3; node >= 0; --node) {
            depth[node] = depth[parent[node]] + 1;
            deepest = std::max(deepest, depth[node]);
        }
        if (deepest <= limit) {
            for (int i = 0; i < leaves; ++i)
                code.lengths[symbols[i]] = static_cast<std::uint8_t>(depth[i]);
            break;
        }
        for (int s : symbols)
            frequencies[s] = (frequencies[s] >> 1) | 1;
    }

    // Canonical codes: shorter first, and in symbol order within a length.
    std::array<int, 16> perLength{};
    for (std::uint8_t length : code.lengths)
        ++perLength[length];
    perLength[0] = 0;
    std::array<int, 16> next{};
    int value = 0;
    for (int length = 1; length < 16; ++length) {
        value = (value + perLength[length - 1]) << 1;
        next[length] = value;
    }
    for (int s = 0; s < n; ++s) {
        const int length = code.lengths[s];
        if (length == 0)
            continue;
        const int plain = next[length]++;
        int reversed = 0;
        for (int bit = 0; bit < length; ++bit)
            reversed |= ((plain >> bit) & 1) << (length - 1 - bit);
        code.codes[s] = static_cast<std::uint16_t>(reversed);
    }
    return code;
}

// Gives a frequency to unused symbols until at least two have one.
void atLeastTwo(std::vector<std::uint32_t>& frequencies)
{
    int used = static_cast<int>(std::count_if(frequencies.begin(), frequencies.end(), [](auto f) { return f > 0; }));
    for (std::size_t s = 0; used < 2 && s < frequencies.size(); ++s) {
        if (frequencies[s] == 0) {
            frequencies[s] = 1;
            ++used;
        }
    }
}

// The length code of each repeat length, 3 to 258.
constexpr std::array<std::uint8_t, maximumMatch + 1> lengthCodes = [] {
    std::array<std::uint8_t, maximumMatch + 1> codes{};
    for (std::size_t length = 3; length <= maximumMatch; ++length) {
        std::uint8_t code = 28;
        while (lengthBase[code] > length)
            --code;
        codes[length] = code;
    }
    return codes;
}();

int lengthCode(std::size_t length)
{
    return lengthCodes[length];
}

// Distances 1 to 4 have a code each; above, each power of two has two.
int distanceCode(std::size_t distance)
{
    if (distance <= 4)
        return static_cast<int>(distance) - 1;
    const int high = static_cast<int>(std::bit_width(distance - 1)) - 1;
    return 2 * high + static_cast<int>(((distance - 1) >> (high - 1)) & 1);
}

// One lengths run as the header writes it: a length (0-15) or a repeat
// code (16-18) with its extra bits.
struct LengthSymbol {
    std::uint8_t symbol;
    std::uint8_t extra;
};

std::vector<LengthSymbol> runLengths(const std::vector<std::uint8_t>& lengths)
{
    std::vector<LengthSymbol> out;
    std::size_t i = 0;
    while (i < lengths.size()) {
        const std::uint8_t length = lengths[i];
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == length)
            ++run;
        i += run;
        if (length == 0) {
            while (run >= 11) {
                const std::size_t take = std::min<std::size_t>(run, 138);
                out.push_back({18, static_cast<std::uint8_t>(take - 11)});
                run -= take;
            }
            if (run >= 3) {
                out.push_back({17, static_cast<std::uint8_t>(run - 3)});
                run = 0;
            }
        } else {
            out.push_back({length, 0});
            --run;
            while (run >= 3) {
                const std::size_t take = std::min<std::size_t>(run, 6);
                out.push_back({16, static_cast<std::uint8_t>(take - 3)});
                run -= take;
            }
        }
        for (; run > 0; --run)
            out.push_back({length, 0});
    }
    return out;
}

// The symbols counted as they were found.
struct Frequencies {
    std::array<std::uint32_t, literalCodes> literals{};
    std::array<std::uint32_t, distanceCodes> distances{};
};

// The codes of one block. They come from the counts of the block before it
// (the file is written in one pass, and neighbouring parts of a sheet are
// alike), every symbol counted once more, so that each has a code.
struct BlockCodes {
    Code literals;
    Code distances;
};

// Writes a block header with codes made from previous; returns the codes.
BlockCodes writeBlockHeader(BitWriter& bits, const Frequencies& previous, bool last)
{
    std::vector<std::uint32_t> literalFrequencies(previous.literals.begin(), previous.literals.end());
    std::vector<std::uint32_t> distanceFrequencies(previous.distances.begin(), previous.distances.end());
    for (auto& frequency : literalFrequencies)
        ++frequency;
    for (auto& frequency : distanceFrequencies)
        ++frequency;
    BlockCodes codes{buildCode(literalFrequencies, 15), buildCode(distanceFrequencies, 15)};

    std::vector<std::uint8_t> allLengths(codes.literals.lengths);
    allLengths.insert(allLengths.end(), codes.distances.lengths.begin(), codes.distances.lengths.end());
    const std::vector<LengthSymbol> runs = runLengths(allLengths);
    std::vector<std::uint32_t> runFrequencies(lengthCodeCodes, 0);
    for (const LengthSymbol& run : runs)
        ++runFrequencies[run.symbol];
    atLeastTwo(runFrequencies);
    const Code lengthsCode = buildCode(runFrequencies, 7);
    int orderCount = lengthCodeCodes;
    while (orderCount > 4 && lengthsCode.lengths[lengthCodeOrder[orderCount - 1]] == 0)
        --orderCount;

    bits.put(last ? 1 : 0, 1);
    bits.put(2, 2); // Huffman codes of the block's own
    bits.put(static_cast<std::uint32_t>(literalCodes - 257), 5);
    bits.put(static_cast<std::uint32_t>(distanceCodes - 1), 5);
    bits.put(static_cast<std::uint32_t>(orderCount - 4), 4);
    for (int i = 0; i < orderCount; ++i)
        bits.put(lengthsCode.lengths[lengthCodeOrder[i]], 3);
    for (const LengthSymbol& run : runs) {
        bits.put(lengthsCode.codes[run.symbol], lengthsCode.lengths[run.symbol]);
        if (run.symbol == 16)
            bits.put(run.extra, 2);
        else if (run.symbol == 17)
            bits.put(run.extra, 3);
        else if (run.symbol == 18)
            bits.put(run.extra, 7);
    }
    return codes;
}

// How many bytes from a match those before it, up to limit.
std::size_t matchLength(const unsigned char* a, const unsigned char* b, std::size_t limit)
{
    std::size_t n = 0;
    if constexpr (std::endian::native == std::endian::little) {
        while (n + 8 <= limit) {
            std::uint64_t x = 0;
            std::uint64_t y = 0;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y)
                return n + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
            n += 8;
        }
    }
    while (n < limit && a[n] == b[n])
        ++n;
    return n;
}

} // namespace

std::vector<unsigned char> deflateScanlines(const unsigned char* data, std::size_t size, std::size_t rowBytes,
                                            std::size_t pixelBytes)
{
    // At most 15 bits a byte (a literal), a block header of at most 2,400
    // bits; the bytes are left uninitialized, so that only what is written
    // costs memory.
    const std::size_t blocks = size / blockBytes + 2;
    const auto bound = 2 * size + 400 * blocks + 64;
    const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(bound);
    BitWriter bits(buffer.get());

    const bool leftUsable = pixelBytes > 0 && pixelBytes <= maximumDistance;
    const bool upUsable = rowBytes > 0 && rowBytes <= maximumDistance;
    const auto head = [](const unsigned char* at) {
        std::uint32_t value = 0;
        std::memcpy(&value, at, minimumMatch);
        return value;
    };
    Frequencies previous;
    std::size_t position = 0;
    bool last = false;
    while (!last) {
        const std::size_t blockEnd = std::min(size, position + blockBytes);
        last = blockEnd == size;
        const BlockCodes codes = writeBlockHeader(bits, previous, last);
        // Each literal's code and length in one word, the code above.
        std::array<std::uint32_t, 256> literalWords{};
        for (int value = 0; value < 256; ++value)
            literalWords[value] =
                (static_cast<std::uint32_t>(codes.literals.codes[value]) << 8) | codes.literals.lengths[value];
        Frequencies counted;
        while (position < blockEnd) {
            const unsigned char* here = data + position;
            std::size_t best = 0;
            std::size_t bestDistance = 0;
            // Most bytes of an edge repeat neither neighbour: the first four
            // bytes decide, before any longer comparison.
            if (size - position >= minimumMatch) {
                const std::uint32_t first = head(here);
                const bool left = leftUsable && position >= pixelBytes && head(here - pixelBytes) == first;
                const bool up = upUsable && position >= rowBytes && head(here - rowBytes) == first;
                if (left || up) {
                    const std::size_t limit = std::min(maximumMatch, size - position);
                    const auto length = [&](std::size_t distance) {
                        return minimumMatch + matchLength(here + minimumMatch, here + minimumMatch - distance,
                                                          limit - minimumMatch);
                    };
                    if (left) {
                        best = length(pixelBytes);
                        bestDistance = pixelBytes;
                    }
                    if (up && best < limit) {
                        const std::size_t above = length(rowBytes);
                        if (above > best) {
                            best = above;
                            bestDistance = rowBytes;
                        }
                    }
                }
            }
            if (best < minimumMatch) {
                const std::uint32_t word = literalWords[*here];
                bits.put(word >> 8, static_cast<int>(word & 0xFF));
                ++counted.literals[*here];
                ++position;
                continue;
            }
            const int length = lengthCode(best);
            bits.put(codes.literals.codes[257 + length], codes.literals.lengths[257 + length]);
            if (lengthExtra[length] > 0)
                bits.put(static_cast<std::uint32_t>(best - lengthBase[length]), lengthExtra[length]);
            const int distance = distanceCode(bestDistance);
            bits.put(codes.distances.codes[distance], codes.distances.lengths[distance]);
            if (distanceExtra[distance] > 0)
                bits.put(static_cast<std::uint32_t>(bestDistance - distanceBase[distance]), distanceExtra[distance]);
            ++counted.literals[257 + length];
            ++counted.distances[distance];
            position += best;
        }
        bits.put(codes.literals.codes[endOfBlock], codes.literals.lengths[endOfBlock]);
        previous = counted;
    }
    const std::size_t written = bits.finish();

    std::vector<unsigned char> out;
    out.reserve(written + 6);
    // The zlib header: deflate with a 32 KiB window, the fastest level.
    out.push_back(0x78);
    out.push_back(0x01);
    out.insert(out.end(), buffer.get(), buffer.get() + written);
    // zlib restarts a checksum given no data; that of no data is the start.
    uLong adler = adler32_z(0, nullptr, 0);
    if (size > 0)
        adler = adler32_z(adler, data, size);
    const auto check = static_cast<std::uint32_t>(adler);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(check >> shift));
    return out;
}

} // namespace lobex
