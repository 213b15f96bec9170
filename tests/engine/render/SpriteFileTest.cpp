// Sprite images that a shared content pack holds: read under the content rules, size-checked from
// their header before decoding, and replaced by the placeholder when refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/PngImage.h"
#include "engine/render/SpriteLibrary.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// Appends v as four bytes, highest first, the order PNG uses: 4097 (0x1001) becomes 00 00 10 01.
void Put32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
}

// A PNG file's signature and header chunk alone (the decoder does not check chunk sums).
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    std::string s = "\x89PNG\r\n\x1a\n";
    // The chunk's 13 bytes are the width (4), the height (4) and five single-byte fields. After
    // the 8-byte signature, this length and the name, the width starts at byte 16 and the height
    // at byte 20, offsets the tests below rely on.
    Put32(s, 13);
    s += "IHDR";
    Put32(s, w);
    Put32(s, h);
    // The length is passed because the bytes hold zeros: without it the string would end after the
    // first two.
    s += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlacing
    Put32(s, 0);
    return s;
}

// Byte i of the pixels is i * 7 modulo 256, so a test can work out what it should read back.
std::string EncodedSquare(int side) {
    PixelImage img;
    img.Resize(side, side);
    for (std::size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<unsigned char>(i * 7);
    std::string bytes;
    EXPECT_TRUE(Png::Encode(img, bytes));
    return bytes;
}

// The folder's name carries the process id, so test processes running side by side do not
// overwrite each other's files.
class SpriteFileTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("sk-sprites-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "content/sprites");
        Content::SetRoot(dir / "content");
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        // The root is shared through a static call, so it goes back to the real content before the
        // temporary folder is deleted.
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
        fs::remove_all(dir);
    }
    // Binary mode keeps the bytes as given, and the temporary stream closes the file before the
    // test reads it.
    void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }
};

TEST_F(SpriteFileTest, AnImageWithinTheRulesDecodesToItsPixels) {
    Write(dir / "content/sprites/tile.png", EncodedSquare(32));
    PixelImage img;
    EXPECT_TRUE(SpriteLibrary::LoadPixelsOrPlaceholder("tile", img));
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    // Byte 5 is the second pixel's green: 5 * 7 = 35.
    EXPECT_EQ(img.rgba[5], static_cast<unsigned char>(35));
    EXPECT_EQ(Log::ErrorCount(), 0);
}

TEST(SpriteImageKindsTest, EveryKindOfPngFileDecodesToRgbaOfItsSize) {
    // The fuzzing seeds (tools/make_png_seeds.py): grey, palette, RGB(A), 1 to 16 bits, interlaced.
    int count = 0;
    for (const auto& e : fs::directory_iterator(SPELLKEEP_SOURCE_DIR "/tests/fuzz/seeds/sprite_file")) {
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        PixelImage img;
        std::string reason;
        ASSERT_TRUE(Png::Decode(bytes, img, reason)) << reason;
        // Bytes 18 and 19 are the low half of the width, enough below 65536; the casts stop bytes
        // above 127 from turning negative.
        EXPECT_EQ(static_cast<int>(img.width), (int(std::uint8_t(bytes[18])) << 8) | std::uint8_t(bytes[19]));
        EXPECT_EQ(img.rgba.size(), static_cast<std::size_t>(img.width) * img.height * 4);
        ++count;
    }
    // An emptied seed folder would pass the loop without testing anything.
    EXPECT_GE(count, 8);
}

TEST_F(SpriteFileTest, RefusedImagesNameTheFileAndDrawAsThePlaceholder) {
    const std::string square = EncodedSquare(64);
    // A megabyte of pixels under a header that claims a single one: the stream inflates past it.
    std::string undersold = EncodedSquare(512);
    undersold.replace(16, 8, PngHeader(1, 1).substr(16, 8));
    struct Case {
        const char* what;
        std::string bytes;  // the sprite file's bytes, unless it is a link
        bool linkOutside;
        const char* problem;
    } cases[] = {
        {"a link out of the content folder", "", true, "inside the content folder"},
        {"a tiny file claiming 16000x16000 pixels", PngHeader(16000, 16000), false, "(16000x16000 pixels)"},
        {"one side past the cap", PngHeader(Png::kMaxSide + 1, 1), false, "(4097x1 pixels)"},
        {"no PNG file", "GIF89a not a png at all", false, "not a PNG file"},
        {"cut off after its header", square.substr(0, 60), false, "a damaged image"},
        {"a stream longer than its header says", undersold, false, "a damaged image"},
    };
    PixelImage placeholder;
    SpriteLibrary::Placeholder(placeholder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir / "content/sprites/bad.png";
        // The first case leaves a link here; writing without removing it would follow the link and
        // change outside.png.
        fs::remove(file);
        if (c.linkOutside) {
            // The target is a sound image, so only its place outside the folder can get it
            // refused.
            Write(dir / "outside.png", square);
            fs::create_symlink(dir / "outside.png", file);
        } else {
            Write(file, c.bytes);
        }
        // Capture starts afresh for each case, as exactly one message is expected per refusal.
        Log::StartCapture();
        PixelImage img;
        EXPECT_FALSE(SpriteLibrary::LoadPixelsOrPlaceholder("bad", img));
        EXPECT_EQ(img.rgba, placeholder.rgba);
        ASSERT_EQ(Log::Captured().size(), 1u);
        EXPECT_NE(Log::Captured()[0].text.find("sprites/bad.png"), std::string::npos) << Log::Captured()[0].text;
        EXPECT_NE(Log::Captured()[0].text.find(c.problem), std::string::npos) << Log::Captured()[0].text;
    }
}

}  // namespace
}  // namespace Engine
