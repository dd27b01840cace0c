// The library's file reads through the bridge: whole files from the streaming-assets folder, and nothing outside.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "StandInFixture.h"
#include "engine/platform/Files.h"

using online_test::OnlineTest;

namespace {

class StreamingAssetTest : public OnlineTest {
protected:
    void SetUp() override {
        // The base SetUp resets engine::Files, so the data folder has to be set after it.
        // secret.txt lies beside StreamingAssets, where a name that climbs out would find it.
        OnlineTest::SetUp();
        root = online_test::FreshTestFolder("gromble-streaming");
        std::filesystem::create_directories(root / "StreamingAssets" / "sub");
        // The length is passed because a plain literal would end at the zero: 7 bytes of JSON, the
        // zero and 4 bytes of "tail" make 12.
        Write(root / "StreamingAssets" / "sub" / "found.json", std::string("{\"a\":1}\0tail", 12));
        Write(root / "StreamingAssets" / "empty.json", "");
        Write(root / "secret.txt", "outside");
        engine::Files::SetDataFolder(root);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        OnlineTest::TearDown();
    }
    static void Write(const std::filesystem::path& path, const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are written
        // out before a test reads them.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::filesystem::path root;
};

struct Read {
    void* block;
    int32_t size;
    // Size counts only when there is a block; after a failed read it still holds -99, which as a
    // length would become huge.
    std::string bytes() const { return block ? std::string(static_cast<char*>(block), size) : std::string(); }
};

// Starting from -99 shows whether the call wrote a size at all, which 0 could not. The caller owns
// the block and frees it.
Read ReadAsset(const char* name) {
    int32_t size = -99;
    void* block = OnlineLibsCBridge::ReadStreamingAsset(name, &size);
    return {block, size};
}

}  // namespace

TEST_F(StreamingAssetTest, HandsTheLibraryTheWholeFileOrNothing) {
    struct Case {
        const char* name;
        bool expectBlock;
        int32_t expectedSize;  // -99: left untouched
        std::string bytes;
    };
    // "sub/../../secret.txt" starts inside the folder and still ends at the existing secret.txt,
    // so its refusal cannot come from a missing file. An absolute name matters because joining it
    // to a path discards the folder in front.
    const std::vector<Case> cases = {
        {"sub/found.json", true, 12, std::string("{\"a\":1}\0tail", 12)},  // every byte, a zero included
        {"empty.json", true, 0, ""},                                         // an empty file is not a failure
        {"missing.json", false, -99, ""},
        {"../secret.txt", false, -99, ""},
        {"sub/../../secret.txt", false, -99, ""},
        {"/etc/hostname", false, -99, ""},
        {"", false, -99, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Read read = ReadAsset(c.name);
        EXPECT_EQ(read.block != nullptr, c.expectBlock);
        EXPECT_EQ(read.size, c.expectedSize);
        EXPECT_EQ(read.bytes(), c.bytes);
        std::free(read.block);  // the library's to free, as the stand-in does
    }
    // Both failures return null; the log is what tells a missing file from a refused name.
    EXPECT_TRUE(Logged("missing.json not found"));
    EXPECT_TRUE(Logged("Refused a streaming asset outside its folder: ../secret.txt"));
}

TEST_F(StreamingAssetTest, ANullNameIsRefused) {
    int32_t size = 5;
    EXPECT_EQ(OnlineLibsCBridge::ReadStreamingAsset(nullptr, &size), nullptr);
    EXPECT_EQ(size, 5);
}
