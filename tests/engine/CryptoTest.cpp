/*
 * Checks hashing, AES in ECB mode and Base64 against standard vectors, then with round trips and
 * with input that must be refused. Expected bytes are written as hex and turned into raw strings
 * by one helper. A refusal shows as an empty result, which is why the tests can check it as a
 * plain false.
 */
#include <gtest/gtest.h>

#include "engine/platform/Crypto.h"

namespace {

using engine::Crypto;

// Reads two digits at a time, so "e3b0" becomes the bytes 0xe3 and 0xb0. An odd last digit is
// dropped, and a pair with no hex digit makes std::stoi throw.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

TEST(CryptoTest, Sha256MatchesTheStandardVectors) {
    const std::pair<std::string, const char*> vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& [message, digest] : vectors) {
        EXPECT_EQ(Crypto::Sha256Hex(message), digest);
        const Crypto::Sha256Digest raw = Crypto::Sha256(message);
        // The size is passed explicitly because a digest may hold zero bytes, as the one for "abc"
        // does near its end; a C string would stop there.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data()), raw.size()), FromHex(digest));
    }
}

TEST(CryptoTest, AesEcbMatchesTheStandardVectorsAndPadsWithPkcs7) {
    struct Vector {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Vector vectors[] = {
        // FIPS-197 appendix C.1 and SP 800-38A F.1.1 (first and last blocks).
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"2b7e151628aed2a6abf7158809cf4f3c", "6bc1bee22e409f96e93d7e117393172a", "3ad77bb40d7a3660a89ecaf32466ef97"},
        {"2b7e151628aed2a6abf7158809cf4f3c", "f69f2445df4f9b17ad2b417be66c3710", "7b0c785e27e8ad3f8223207104725dd4"},
    };
    for (const Vector& vector : vectors) {
        const std::string key = FromHex(vector.key);
        const std::optional<std::string> cipher = Crypto::AesEcbEncrypt(FromHex(vector.plain), key);
        ASSERT_TRUE(cipher);
        // A whole block of input gains a whole block of padding.
        ASSERT_EQ(cipher->size(), 32u);
        // ECB encrypts each block alone, so the first 16 bytes equal the vector whatever the
        // padding block after them holds.
        EXPECT_EQ(Crypto::ToHex(cipher->substr(0, 16)), vector.cipher);
        EXPECT_EQ(Crypto::AesEcbDecrypt(*cipher, key), FromHex(vector.plain));
    }

    const std::string key = "0123456789abcdef";
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
        const std::string plain(length, 'x');
        const std::optional<std::string> cipher = Crypto::AesEcbEncrypt(plain, key);
        ASSERT_TRUE(cipher);
        // Padding adds 1 to 16 bytes: 15 bytes fill one block of 16, 16 bytes grow to 32, and 100
        // bytes to 112.
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16);
        EXPECT_EQ(Crypto::AesEcbDecrypt(*cipher, key), plain);
    }
}

TEST(CryptoTest, AesRejectsBadKeysLengthsAndPadding) {
    const std::string key = "0123456789abcdef";
    // The 14 characters are padded to a single block, so the cuts below give 15 and 17 bytes, one
    // on each side of a whole block.
    const std::string cipher = *Crypto::AesEcbEncrypt("player profile", key);
    EXPECT_FALSE(Crypto::AesEcbEncrypt("x", "short"));
    EXPECT_FALSE(Crypto::AesEcbEncrypt("x", key + "!"));
    EXPECT_FALSE(Crypto::AesEcbDecrypt(cipher, ""));
    EXPECT_FALSE(Crypto::AesEcbDecrypt("", key));
    EXPECT_FALSE(Crypto::AesEcbDecrypt(cipher.substr(0, 15), key));
    EXPECT_FALSE(Crypto::AesEcbDecrypt(cipher + "x", key));

    // In ECB the first cipher block of a longer text is the raw encryption of its first 16 bytes; a block
    // whose plain text ends in 0x00 or 0x11 has no valid padding.
    for (char last : {'\x00', '\x11'}) {
        // Fifteen characters plus the chosen last byte fill one block exactly. PKCS7 allows 1 to
        // 16 as the last byte here, so 0 and 17 lie just outside the range.
        std::string plain = "fifteen bytes..";
        plain.push_back(last);
        const std::string block = Crypto::AesEcbEncrypt(plain, key)->substr(0, 16);
        EXPECT_FALSE(Crypto::AesEcbDecrypt(block, key));
    }
    // A wrong key shows only through the padding it decrypts to; text and keys are fixed, so the
    // outcome is the same on each run.
    EXPECT_FALSE(Crypto::AesEcbDecrypt(cipher, "fedcba9876543210"));
}

TEST(CryptoTest, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Crypto::Base64Encode(bytes), text);
        EXPECT_EQ(Crypto::Base64Decode(text), bytes);
    }
    // All 256 byte values, zero included, in a length that leaves one byte over after groups of
    // three, so the "==" ending is covered too.
    std::string every;
    for (int i = 0; i < 256; ++i) every.push_back(static_cast<char>(i));
    EXPECT_EQ(Crypto::Base64Decode(Crypto::Base64Encode(every)), every);
    EXPECT_EQ(Crypto::Base64Decode("Zm9v\r\nYmFy\n"), "foobar");
}

TEST(CryptoTest, Base64DecodeRejectsBadInput) {
    // The cases cover incomplete groups of four, a foreign character, the URL alphabet's "-" and
    // "_", too much or misplaced padding, and text after the padding.
    for (const char* text : {"Zg=", "Zm9v!", "Zm-v", "Zm_v", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9vY", "Zg=a"}) {
        EXPECT_FALSE(Crypto::Base64Decode(text)) << text;
    }
}

}  // namespace
