#include "paint-sprites/Png.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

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

constexpr std::array<int, 29> LENGTH_BASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DIST_BASE = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DIST_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

int LengthCode(int length) {
    int l = 28;
    while (LENGTH_BASE[l] > length) --l;
    return l;
}

int DistanceCode(int distance) {
    int d = 29;
    while (DIST_BASE[d] > distance) --d;
    return d;
}

// One step of the LZ77 parse: a literal byte (distance 0) or a match of length bytes, distance back.
struct Token {
    std::uint16_t length;
    std::uint16_t distance;
};

// Code lengths of an optimal prefix code over freq, none longer than limit. Ties are broken by symbol so the
// same frequencies always give the same code; when the tree grows too deep, the frequencies are flattened
// (halved, keeping every used symbol) until it fits.
std::vector<int> CodeLengths(std::vector<long> freq, int limit) {
    const int n = static_cast<int>(freq.size());
    std::vector<int> lengths(static_cast<std::size_t>(n), 0);
    for (;;) {
        struct Node {
            long weight;
            int order;  // the smallest symbol below it, for ties
            int left, right;
        };
        std::vector<Node> nodes;
        std::vector<int> live;
        for (int i = 0; i < n; ++i) {
            if (freq[static_cast<std::size_t>(i)] > 0) {
                nodes.push_back({freq[static_cast<std::size_t>(i)], i, -1 - i, -1});
                live.push_back(static_cast<int>(nodes.size()) - 1);
            }
        }
        std::fill(lengths.begin(), lengths.end(), 0);
        if (live.empty()) return lengths;
        if (live.size() == 1) {
            lengths[static_cast<std::size_t>(nodes[0].order)] = 1;
            return lengths;
        }
        auto lighter = [&](int a, int b) {
            return nodes[a].weight != nodes[b].weight ? nodes[a].weight < nodes[b].weight : nodes[a].order < nodes[b].order;
        };
        while (live.size() > 1) {
            std::sort(live.begin(), live.end(), lighter);
            const int a = live[0], b = live[1];
            nodes.push_back({nodes[a].weight + nodes[b].weight, std::min(nodes[a].order, nodes[b].order), a, b});
            live.erase(live.begin(), live.begin() + 2);
            live.push_back(static_cast<int>(nodes.size()) - 1);
        }
        // Depth of every leaf, walking down from the root.
        int deepest = 0;
        std::vector<std::pair<int, int>> stack{{live[0], 0}};
        while (!stack.empty()) {
            const auto [node, depth] = stack.back();
            stack.pop_back();
            if (nodes[node].left < 0) {
                lengths[static_cast<std::size_t>(-1 - nodes[node].left)] = depth;
                deepest = std::max(deepest, depth);
            } else {
                stack.push_back({nodes[node].left, depth + 1});
                stack.push_back({nodes[node].right, depth + 1});
            }
        }
        if (deepest <= limit) return lengths;
        for (long& f : freq) {
            if (f > 0) f = std::max(1L, f / 2);
        }
    }
}

// Canonical codes for a set of code lengths (RFC 1951, 3.2.2).
std::vector<std::uint32_t> Codes(const std::vector<int>& lengths) {
    int maxLength = 0;
    for (int l : lengths) maxLength = std::max(maxLength, l);
    std::vector<int> count(static_cast<std::size_t>(maxLength) + 1, 0);
    for (int l : lengths) {
        if (l > 0) ++count[static_cast<std::size_t>(l)];
    }
    std::vector<std::uint32_t> next(static_cast<std::size_t>(maxLength) + 2, 0);
    std::uint32_t code = 0;
    for (int bits = 1; bits <= maxLength; ++bits) {
        code = (code + static_cast<std::uint32_t>(count[static_cast<std::size_t>(bits) - 1])) << 1;
        next[static_cast<std::size_t>(bits)] = code;
    }
    std::vector<std::uint32_t> codes(lengths.size(), 0);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (lengths[i] > 0) codes[i] = next[static_cast<std::size_t>(lengths[i])]++;
    }
    return codes;
}

// One block with its own Huffman codes, built from the block's own symbol counts.
void PutDynamicBlock(BitWriter& bits, const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                     const std::uint8_t* bytes, std::size_t& position, bool last) {
    std::vector<long> litFreq(286, 0), distFreq(30, 0);
    for (std::size_t t = begin; t < end; ++t) {
        if (tokens[t].distance == 0) {
            ++litFreq[tokens[t].length];
        } else {
            ++litFreq[257 + static_cast<std::size_t>(LengthCode(tokens[t].length))];
            ++distFreq[static_cast<std::size_t>(DistanceCode(tokens[t].distance))];
        }
    }
    litFreq[256] = 1;
    std::vector<int> litLengths = CodeLengths(litFreq, 15);
    std::vector<int> distLengths = CodeLengths(distFreq, 15);
    // A block without matches still describes one distance code.
    if (std::all_of(distLengths.begin(), distLengths.end(), [](int l) { return l == 0; })) distLengths[0] = 1;
    int hlit = 286, hdist = 30;
    while (hlit > 257 && litLengths[static_cast<std::size_t>(hlit) - 1] == 0) --hlit;
    while (hdist > 1 && distLengths[static_cast<std::size_t>(hdist) - 1] == 0) --hdist;

    // The two tables' lengths, run-length coded with the symbols 16 (repeat the last), 17 and 18 (zeros).
    std::vector<int> all(litLengths.begin(), litLengths.begin() + hlit);
    all.insert(all.end(), distLengths.begin(), distLengths.begin() + hdist);
    struct Run {
        int symbol, extra, extraBits;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t same = 1;
        while (i + same < all.size() && all[i + same] == all[i]) ++same;
        if (all[i] == 0 && same >= 3) {
            const int take = static_cast<int>(std::min<std::size_t>(same, 138));
            runs.push_back(take >= 11 ? Run{18, take - 11, 7} : Run{17, take - 3, 3});
            i += static_cast<std::size_t>(take);
        } else if (all[i] != 0 && same >= 4) {
            runs.push_back({all[i], 0, 0});
            const int take = static_cast<int>(std::min<std::size_t>(same - 1, 6));
            runs.push_back({16, take - 3, 2});
            i += static_cast<std::size_t>(take) + 1;
        } else {
            runs.push_back({all[i], 0, 0});
            ++i;
        }
    }
    std::vector<long> clFreq(19, 0);
    for (const Run& run : runs) ++clFreq[static_cast<std::size_t>(run.symbol)];
    const std::vector<int> clLengths = CodeLengths(clFreq, 7);
    const std::vector<std::uint32_t> clCodes = Codes(clLengths);
    static constexpr int ORDER[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int hclen = 19;
    while (hclen > 4 && clLengths[static_cast<std::size_t>(ORDER[hclen - 1])] == 0) --hclen;

    bits.Put(last ? 1 : 0, 1);
    bits.Put(2, 2);  // dynamic Huffman codes
    bits.Put(static_cast<std::uint32_t>(hlit - 257), 5);
    bits.Put(static_cast<std::uint32_t>(hdist - 1), 5);
    bits.Put(static_cast<std::uint32_t>(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) bits.Put(static_cast<std::uint32_t>(clLengths[static_cast<std::size_t>(ORDER[i])]), 3);
    for (const Run& run : runs) {
        const auto symbol = static_cast<std::size_t>(run.symbol);
        bits.PutCode(clCodes[symbol], clLengths[symbol]);
        if (run.extraBits > 0) bits.Put(static_cast<std::uint32_t>(run.extra), run.extraBits);
    }

    const std::vector<std::uint32_t> litCodes = Codes(litLengths), distCodes = Codes(distLengths);
    for (std::size_t t = begin; t < end; ++t) {
        const Token& token = tokens[t];
        if (token.distance == 0) {
            bits.PutCode(litCodes[bytes[position]], litLengths[bytes[position]]);
            ++position;
            continue;
        }
        const int l = LengthCode(token.length);
        bits.PutCode(litCodes[257 + static_cast<std::size_t>(l)], litLengths[257 + static_cast<std::size_t>(l)]);
        if (LENGTH_EXTRA[static_cast<std::size_t>(l)] > 0) {
            bits.Put(static_cast<std::uint32_t>(token.length - LENGTH_BASE[static_cast<std::size_t>(l)]), LENGTH_EXTRA[static_cast<std::size_t>(l)]);
        }
        const int d = DistanceCode(token.distance);
        bits.PutCode(distCodes[static_cast<std::size_t>(d)], distLengths[static_cast<std::size_t>(d)]);
        if (DIST_EXTRA[static_cast<std::size_t>(d)] > 0) {
            bits.Put(static_cast<std::uint32_t>(token.distance - DIST_BASE[static_cast<std::size_t>(d)]), DIST_EXTRA[static_cast<std::size_t>(d)]);
        }
        position += token.length;
    }
    bits.PutCode(litCodes[256], litLengths[256]);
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

    // The parse, greedy with one step of lazy matching: a longer match at the next byte is worth a literal.
    std::vector<Token> tokens;
    tokens.reserve(static_cast<std::size_t>(size) / 4 + 16);
    auto literal = [&](int at) { tokens.push_back({bytes[at], 0}); };
    auto match = [&](int length, int distance) {
        tokens.push_back({static_cast<std::uint16_t>(length), static_cast<std::uint16_t>(distance)});
    };
    int i = 0;
    while (i < size) {
        int distance = 0;
        int length = longest(i, distance);
        if (length > 0 && length < 32 && i + 1 < size) {
            insert(i);
            int nextDistance = 0;
            const int nextLength = longest(i + 1, nextDistance);
            if (nextLength > length + 1) {
                literal(i);
                ++i;
                length = nextLength;
                distance = nextDistance;
            } else {
                match(length, distance);
                for (int k = 1; k < length; ++k) insert(i + k);
                i += length;
                continue;
            }
        }
        if (length > 0) {
            match(length, distance);
            for (int k = 0; k < length; ++k) insert(i + k);
            i += length;
        } else {
            literal(i);
            insert(i);
            ++i;
        }
    }

    // Blocks of a fixed number of tokens, each with codes fitted to its own part of the picture.
    constexpr std::size_t BLOCK_TOKENS = 16384;
    BitWriter bits;
    std::size_t position = 0;
    if (tokens.empty()) {
        PutDynamicBlock(bits, tokens, 0, 0, bytes, position, true);
    }
    for (std::size_t begin = 0; begin < tokens.size(); begin += BLOCK_TOKENS) {
        const std::size_t end = std::min(tokens.size(), begin + BLOCK_TOKENS);
        PutDynamicBlock(bits, tokens, begin, end, bytes, position, end == tokens.size());
    }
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
