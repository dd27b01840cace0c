#include "paint-sprites/Png.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace paint {

namespace {

// Bits go out least significant first, as deflate wants them; Huffman codes are reversed before they go in.
class BitWriter {
public:
    void Put(std::uint32_t value, int count) {
        buffer |= static_cast<std::uint64_t>(value) << filled;
        filled += count;
        while (filled >= 8) {
            out.push_back(static_cast<char>(buffer & 0xFF));
            buffer >>= 8;
            filled -= 8;
        }
    }
    void PutCode(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        Put(reversed, length);
    }
    std::string Finish() {
        if (filled > 0) out.push_back(static_cast<char>(buffer & 0xFF));
        buffer = 0;
        filled = 0;
        return std::move(out);
    }

private:
    std::string out;
    std::uint64_t buffer = 0;
    int filled = 0;
};

void PutLiteral(BitWriter& bits, int symbol) {
    if (symbol < 144)
        bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        bits.PutCode(symbol - 256, 7);
    else
        bits.PutCode(0xC0 + symbol - 280, 8);
}

constexpr std::array<int, 29> LENGTH_BASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DIST_BASE = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DIST_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void PutMatch(BitWriter& bits, int length, int distance) {
    int l = 28;
    while (LENGTH_BASE[l] > length) --l;
    PutLiteral(bits, 257 + l);
    if (LENGTH_EXTRA[l] > 0) bits.Put(length - LENGTH_BASE[l], LENGTH_EXTRA[l]);
    int d = 29;
    while (DIST_BASE[d] > distance) --d;
    bits.PutCode(d, 5);
    if (DIST_EXTRA[d] > 0) bits.Put(distance - DIST_BASE[d], DIST_EXTRA[d]);
}

constexpr int WINDOW = 32768;
constexpr int MIN_MATCH = 3;
constexpr int MAX_MATCH = 258;
constexpr int HASH_BITS = 15;
constexpr int MAX_CHAIN = 96;

std::uint32_t Crc32(const char* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ static_cast<std::uint8_t>(data[i])) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::string& data) {
    // The sums are reduced every 5552 bytes, the most that cannot overflow 32 bits.
    std::uint32_t a = 1, b = 0;
    std::size_t i = 0;
    while (i < data.size()) {
        const std::size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += static_cast<unsigned char>(data[i]);
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

void PutBig32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& body) {
    PutBig32(out, static_cast<std::uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    PutBig32(out, Crc32(typed.data(), typed.size()));
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

}  // namespace

std::string Deflate(const std::string& data) {
    const int size = static_cast<int>(data.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    std::vector<int> head(1 << HASH_BITS, -1);
    std::vector<int> prev(WINDOW, -1);
    auto hashAt = [&](int i) {
        return ((bytes[i] << 10) ^ (bytes[i + 1] << 5) ^ bytes[i + 2]) & ((1 << HASH_BITS) - 1);
    };
    auto insert = [&](int i) {
        if (i + MIN_MATCH > size) return;
        const int h = hashAt(i);
        prev[i & (WINDOW - 1)] = head[h];
        head[h] = i;
    };
    // The longest earlier match for position i, looked up before i itself is inserted.
    auto longest = [&](int i, int& distance) {
        if (i + MIN_MATCH > size) return 0;
        const int limit = std::min(MAX_MATCH, size - i);
        int best = 0;
        int candidate = head[hashAt(i)];
        for (int chain = 0; candidate >= 0 && chain < MAX_CHAIN && i - candidate <= WINDOW; ++chain) {
            if (bytes[candidate + best] == bytes[i + best]) {
                int length = 0;
                while (length < limit && bytes[candidate + length] == bytes[i + length]) ++length;
                if (length > best) {
                    best = length;
                    distance = i - candidate;
                    if (length == limit) break;
                }
            }
            const int next = prev[candidate & (WINDOW - 1)];
            if (next >= candidate) break;  // the slot was reused by a newer position
            candidate = next;
        }
        return best >= MIN_MATCH ? best : 0;
    };

    BitWriter bits;
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed Huffman codes
    int i = 0;
    while (i < size) {
        int distance = 0;
        int length = longest(i, distance);
        if (length > 0 && length < 32 && i + 1 < size) {
            // One step of lazy matching: a longer match starting at the next byte is worth a literal.
            insert(i);
            int nextDistance = 0;
            const int nextLength = longest(i + 1, nextDistance);
            if (nextLength > length + 1) {
                PutLiteral(bits, bytes[i]);
                ++i;
                length = nextLength;
                distance = nextDistance;
            } else {
                PutMatch(bits, length, distance);
                for (int k = 1; k < length; ++k) insert(i + k);
                i += length;
                continue;
            }
        }
        if (length > 0) {
            PutMatch(bits, length, distance);
            for (int k = 0; k < length; ++k) insert(i + k);
            i += length;
        } else {
            PutLiteral(bits, bytes[i]);
            insert(i);
            ++i;
        }
    }
    PutLiteral(bits, 256);
    return bits.Finish();
}

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // Each row is filtered with whichever of the five filters leaves the smallest bytes, the usual choice.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::string filtered;
    filtered.reserve((stride + 1) * static_cast<std::size_t>(height));
    std::vector<std::uint8_t> zero(stride, 0);
    auto predict = [](int filter, int a, int b, int c) {
        switch (filter) {
            case 1:
                return a;
            case 2:
                return b;
            case 3:
                return (a + b) / 2;
            case 4:
                return Paeth(a, b, c);
            default:
                return 0;
        }
    };
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba.data() + stride * y;
        const std::uint8_t* up = y > 0 ? rgba.data() + stride * (y - 1) : zero.data();
        // One tight loop per filter, so the compiler can vectorise the simple ones.
        auto cost = [](int value) {
            const auto v = static_cast<std::uint8_t>(value);
            return v < 128 ? v : 256 - v;
        };
        long scores[5] = {0, 0, 0, 0, 0};
        for (std::size_t x = 0; x < stride; ++x) scores[0] += cost(row[x]);
        for (std::size_t x = 0; x < stride; ++x) scores[1] += cost(row[x] - (x >= 4 ? row[x - 4] : 0));
        for (std::size_t x = 0; x < stride; ++x) scores[2] += cost(row[x] - up[x]);
        for (std::size_t x = 0; x < stride; ++x) scores[3] += cost(row[x] - ((x >= 4 ? row[x - 4] : 0) + up[x]) / 2);
        for (std::size_t x = 0; x < stride; ++x) {
            scores[4] += cost(row[x] - Paeth(x >= 4 ? row[x - 4] : 0, up[x], x >= 4 ? up[x - 4] : 0));
        }
        int best = 0;
        for (int f = 1; f < 5; ++f) {
            if (scores[f] < scores[best]) best = f;
        }
        const std::size_t start = filtered.size();
        filtered.resize(start + stride + 1);
        char* out = filtered.data() + start;
        out[0] = static_cast<char>(best);
        for (std::size_t x = 0; x < stride; ++x) {
            const int a = x >= 4 ? row[x - 4] : 0, b = up[x], c = x >= 4 ? up[x - 4] : 0;
            out[x + 1] = static_cast<char>(static_cast<std::uint8_t>(row[x] - predict(best, a, b, c)));
        }
    }

    std::string zlib;
    zlib.push_back(static_cast<char>(0x78));
    zlib.push_back(static_cast<char>(0x01));
    zlib += Deflate(filtered);
    PutBig32(zlib, Adler32(filtered));

    std::string header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace paint
