/*
 * Checks the content descriptor, a file of "KEY: value" lines that can override parts of the
 * game's configuration before the library starts. The text is Base64 around AES, with a key
 * derived from a password; Decrypt undoes both, Parse fills a Data, and the facade's Start merges
 * the values into the configuration it sends. The first tests call these steps directly. The later
 * ones write a descriptor, start the facade and read back what the library received, since a
 * descriptor that fails at some step must leave the configuration as it was.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/Crypto.h"
#include "framework/FrameworkFixture.h"
#include "online/framework/ContentDescriptor.h"
#include "online/framework/ContentDescriptorSettings.h"

namespace gromble::test {
namespace {

using Data = ContentDescriptor::Data;

// The key is the text of the sixteen hex digits, not the eight bytes they stand for.
TEST(ContentDescriptorKey, IsTheFirstSixteenHexDigitsOfThePasswordDigest) {
    // SHA-256 of "abc" begins ba7816bf8f01cfea.
    EXPECT_EQ(ContentDescriptor::BuildKey("abc"), "ba7816bf8f01cfea");
}

TEST(ContentDescriptorParse, LinesKeysAndValues) {
    struct Case {
        const char* name;
        std::string plain;
        // What Parse returns: true once a line with a known key and a usable value was found, even
        // if that value is empty.
        bool known;
        Data expected;
    };
    // Builds a Data with a single field set, named by a member pointer, so each case states only
    // what differs from an empty one.
    auto with = [](auto field, std::string value) {
        Data d;
        d.*field = std::move(value);
        return d;
    };
    const std::vector<Case> cases{
        {"carriage return dropped", "GAME-OPERATOR: FVVX\r\n", true, with(&Data::game_operator, "FVVX")},
        {"value holding the separator", "FACEBOOK-PAGE: a: b\n", false, Data{}},
        {"empty value still counts", "FACEBOOK-PAGE: \n", true, Data{}},
        {"keys are case-sensitive", "game-operator: FVVX\n", false, Data{}},
        {"no separator", "GAME-OPERATOR:FVVX", false, Data{}},
        {"later line wins", "GAME-QGI: a\nGAME-QGI: b", true, with(&Data::qgi, "b")},
        {"unknown keys ignored", "X: 1\nMIDlet-Version: 2.0\n", true, with(&Data::version, "2.0")},
        {"address keeps its colon", "FACEBOOK-PAGE: http://x/y", true, with(&Data::facebook_page, "http://x/y")},
        // The values end up in JSON, which holds UTF-8 only.
        {"UTF-8 kept", "GAME-OPERATOR: Zoë 勇者", true, with(&Data::game_operator, "Zoë 勇者")},
        {"stray byte", "GAME-OPERATOR: FV\xFFX\nGAME-QGI: q", true, with(&Data::qgi, "q")},
        {"cut character", "GAME-OPERATOR: FV\xC3", false, Data{}},
        {"overlong form", "GAME-OPERATOR: \xC0\xAF", false, Data{}},
        {"surrogate", "GAME-OPERATOR: \xED\xA0\x80", false, Data{}},
        {"past U+10FFFF", "GAME-OPERATOR: \xF4\x90\x80\x80", false, Data{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with a filled field to prove that Parse clears old content, even when it finds
        // nothing and returns false.
        Data data = with(&Data::pid, "left over");
        EXPECT_EQ(ContentDescriptor::Parse(c.plain, data), c.known);
        EXPECT_EQ(data, c.expected);
    }
}

TEST(ContentDescriptorDecrypt, RejectsWhatIsNotBase64AndWhatDoesNotDecrypt) {
    const std::string key = ContentDescriptor::BuildKey("pass12345");
    const std::string file = engine::Crypto::Base64Encode(*engine::Crypto::AesEcbEncrypt("GAME-QGI: q", key));
    EXPECT_EQ(ContentDescriptor::Decrypt(file, "pass12345"), "GAME-QGI: q");
    EXPECT_EQ(ContentDescriptor::Decrypt("not base64!", "pass12345"), std::nullopt);
    // The two failures look different: text that is not Base64 gives no value, a wrong password
    // gives an empty one. Callers have to check for both.
    EXPECT_EQ(ContentDescriptor::Decrypt(file, "other1234"), "");
}

// Leaves the start to each test, because the descriptor has to be on disk before the facade
// starts.
class ContentDescriptorStart : public FrameworkTest {
protected:
    static std::string Password() { return ContentDescriptorSettings::Load().password; }

    void WriteDescriptor(const std::string& text) {
        const std::filesystem::path folder = engine::Files::StreamingAssetsFolder();
        std::filesystem::create_directories(folder);
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(engine::DiskFile::WriteAtomically(folder / ContentDescriptor::FILE_NAME, text));
    }
    void WriteEncrypted(const std::string& plain, const std::string& password) {
        const auto cipher = engine::Crypto::AesEcbEncrypt(plain, ContentDescriptor::BuildKey(password));
        ASSERT_TRUE(cipher);
        WriteDescriptor(engine::Crypto::Base64Encode(*cipher));
    }
    static GameConfig CreationSettings() {
        // The second argument of the init call is the configuration as JSON text. Parsing it back
        // allows a comparison field by field. The facade must have started before, as front()
        // needs at least one recorded call.
        return GameConfig::FromJson(nlohmann::json::parse(
            StandInControl::Calls("OLCB_OnInit").front()["args"][1].get<std::string>()));
    }
};

TEST_F(ContentDescriptorStart, OverridesTheIdentityTheLibraryStartsWith) {
    // Mixes both line endings and includes an empty value, which counts as a known key but must
    // not blank the page link of the record.
    WriteEncrypted("GAME-OPERATOR: FVVX\r\nGAME-PRODUCT-ID: 7777\nFACEBOOK-PAGE: \nDRM-TYPE: 1\n", Password());
    const GameConfig record = GameConfig::Load("SkerraFramework/AndroidConfig");
    Facade().Start();

    const GameConfig sent = CreationSettings();
    EXPECT_EQ(sent.game_operator, "FVVX");
    EXPECT_EQ(sent.pid, "7777");
    EXPECT_EQ(sent.facebookPageLink, record.facebookPageLink) << "an empty value overrides nothing";
    EXPECT_EQ(sent.qgi, record.qgi);
    EXPECT_EQ(Facade().GetSkerraConfig(), sent);
    EXPECT_TRUE(Facade().IsUseZEKO());
    EXPECT_TRUE(Facade().IsVantrixShop());
}

TEST_F(ContentDescriptorStart, ABadOrMissingDescriptorLeavesTheRecordAlone) {
    struct Case {
        const char* name;
        std::function<void()> write;
        // Whether the descriptor counts as used, which IsUseZEKO reports. It takes one known key,
        // even if no setting changes.
        bool used = false;
    };
    // The last case has a known key, so it counts as used, but "01" is not the shop mark: the
    // value is compared as text, not as a number.
    const std::vector<Case> cases{
        {"missing", [] {}},
        {"not base64", [this] { WriteDescriptor("GAME-OPERATOR: FVVX"); }},
        {"other password", [this] { WriteEncrypted("GAME-OPERATOR: FVVX\nDRM-TYPE: 1", "wrong0000"); }},
        {"no known key", [this] { WriteEncrypted("OPERATOR: FVVX\ndrm-type: 1", Password()); }},
        {"shop mark other than 1", [this] { WriteEncrypted("DRM-TYPE: 01", Password()); }, true},
    };
    const GameConfig record = GameConfig::Load("SkerraFramework/AndroidConfig");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts the facade anew. CreationSettings reads the first init call, so a call
        // left from the previous case would be read in place of the new one.
        StandInControl::Reset();
        OnlineLibsCBridge::ResetForTests();
        SkerraWrapper::ResetForTests();
        // Removes the previous case's descriptor, which the "missing" case depends on if the order
        // ever changes.
        std::filesystem::remove_all(engine::Files::StreamingAssetsFolder());
        c.write();
        Facade().Start();
        EXPECT_EQ(CreationSettings(), record);
        EXPECT_EQ(Facade().IsUseZEKO(), c.used);
        EXPECT_FALSE(Facade().IsVantrixShop());
    }
}

TEST_F(ContentDescriptorStart, TextThatIsNotUtf8IsLeftOutAndTheLibraryStillStarts) {
    // The operator line is dropped for its bad bytes while the product line after it still
    // applies, so one broken value does not cost the rest.
    WriteEncrypted("GAME-OPERATOR: FV\xFF\xFEX\nGAME-PRODUCT-ID: 7777\n", Password());
    const GameConfig record = GameConfig::Load("SkerraFramework/AndroidConfig");
    Facade().Start();

    // Asserted first because CreationSettings takes the first init call without checking that
    // there is one.
    ASSERT_FALSE(StandInControl::Calls("OLCB_OnInit").empty());
    const GameConfig sent = CreationSettings();
    EXPECT_EQ(sent.game_operator, record.game_operator);
    EXPECT_EQ(sent.pid, "7777");
}

TEST_F(ContentDescriptorStart, TheShippedDescriptorOpensWithTheShippedPassword) {
    // Reads the copy in the data folder, not one written by a test, so a password changed without
    // encrypting the file again fails here.
    const engine::DiskFile::ReadResult shipped =
        engine::DiskFile::Read(std::filesystem::path(DataDir()) / "StreamingAssets" / ContentDescriptor::FILE_NAME);
    ASSERT_TRUE(shipped.Ok());
    const auto plain = ContentDescriptor::Decrypt(shipped.data, Password());
    ASSERT_TRUE(plain && !plain->empty());
    Data data;
    EXPECT_TRUE(ContentDescriptor::Parse(*plain, data));
    EXPECT_NE(data.drm_type, "1") << "this build is not for the publisher's shop";
}

}  // namespace
}  // namespace gromble::test
