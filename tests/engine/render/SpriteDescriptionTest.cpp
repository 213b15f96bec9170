// Sprites from content (shape descriptions, the placeholder) and text layout, without a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteDescription.h"
#include "engine/render/SpriteLibrary.h"

namespace Engine {
namespace {

// Each test starts with the content root set to the source tree, so a test that points it
// elsewhere doesn't affect the next.
class SpriteDescriptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRenderTypes();
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
    }
    // Share of pixels that are more than half opaque. Pixels are four bytes with alpha last, hence
    // the start at 3 and the step of 4. The image must not be empty, since its area is the
    // divisor.
    static float Coverage(const PixelImage& img) {
        int n = 0;
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] > 128;
        return static_cast<float>(n) / (img.width * img.height);
    }
};

TEST_F(SpriteDescriptionTest, EveryAuthoredSpriteLoadsAndCoversPartOfItsSquare) {
    const auto root = Content::Root() / "assets/sprites";
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        // Builds the name a scene would use: the path below the sprite folder without its
        // extension and with forward slashes, so icons/ice.json becomes icons/ice.
        std::string name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        PixelImage img;
        std::string error;
        ASSERT_TRUE(SpriteLibrary::LoadPixels(name, img, error)) << name << ": " << error;
        EXPECT_GT(Coverage(img), 0.05f) << name;
        ++count;
    }
    // Without a minimum, an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(count, 8);
}

TEST_F(SpriteDescriptionTest, ElementIconsDifferInColourAndShape) {
    // Mean colour of the covered pixels: ice is blue-white, fire red-orange, lightning yellow, earth
    // brown-green.
    auto mean = [](const char* name) {
        PixelImage img;
        std::string error;
        EXPECT_TRUE(SpriteLibrary::LoadPixels(name, img, error)) << error;
        Color sum{0, 0, 0, 0};
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                Color c = img.At(x, y);
                // Leaves out transparent pixels, whose colour would pull the mean away from what
                // is seen.
                if (c.a < 0.5f) continue;
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 0};
                ++n;
            }
        return Color{sum.r / n, sum.g / n, sum.b / n, 1};
    };
    Color ice = mean("icons/ice"), fire = mean("icons/fire"), bolt = mean("icons/lightning"), earth = mean("icons/earth");
    EXPECT_GT(ice.b, ice.r);
    EXPECT_GT(fire.r, fire.b + 0.4f);
    // Tells yellow from white: pure yellow gives 2 against 1, white 2 against 3.
    EXPECT_GT(bolt.r + bolt.g, 2 * bolt.b + 1.0f);
    EXPECT_LT(earth.b, earth.g);
}

// Points are in a unit square. For the ring, (0.8, 0.5) is 0.3 from the centre, between the two
// radii, while the centre itself falls in the hole. The line reaches 0.05 to each side, so 0.54 is
// inside and 0.56 outside. The triangle ends where x + y = 1.
TEST_F(SpriteDescriptionTest, ShapesCoverWhatTheyDescribe) {
    SpriteShape ring;
    ring.radius = 0.4f;
    ring.innerRadius = 0.2f;
    EXPECT_FALSE(ring.Contains({0.5f, 0.5f}));
    EXPECT_TRUE(ring.Contains({0.8f, 0.5f}));
    SpriteShape rounded;
    rounded.shape = SpriteShapeKind::Rect;
    rounded.cornerRadius = 0.3f;
    EXPECT_FALSE(rounded.Contains({0.02f, 0.02f})) << "the corner is cut";
    EXPECT_TRUE(rounded.Contains({0.5f, 0.02f}));
    SpriteShape tri;
    tri.shape = SpriteShapeKind::Polygon;
    tri.points = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_TRUE(tri.Contains({0.2f, 0.2f}));
    EXPECT_FALSE(tri.Contains({0.8f, 0.8f}));
    SpriteShape line;
    line.shape = SpriteShapeKind::Line;
    line.from = {0, 0.5f};
    line.to = {1, 0.5f};
    line.width = 0.1f;
    EXPECT_TRUE(line.Contains({0.5f, 0.54f}));
    EXPECT_FALSE(line.Contains({0.5f, 0.56f}));
}

// The failures are a missing file, a polygon of two points, a negative line width, bytes that
// aren't a PNG, and a name that climbs out of the root. Each must fail with a message that
// contains the expected path or name.
TEST_F(SpriteDescriptionTest, BadOrMissingSpriteFilesAreContentErrorsNamingTheFile) {
    const auto dir = std::filesystem::temp_directory_path() / "spellkeep-sprite-test";
    std::filesystem::create_directories(dir / "assets/sprites");
    std::filesystem::create_directories(dir / "sprites");
    struct Case {
        const char* name;
        const char* file;  // written under the root, or null
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"gone", nullptr, nullptr, "sprites/gone.png"},
        {"tri", "assets/sprites/tri.json",
         R"({"type": "SpriteDescription", "shapes": [{"shape": "Polygon", "points": [[0, 0], [1, 1]]}]})",
         "assets/sprites/tri.json"},
        {"wide", "assets/sprites/wide.json",
         R"({"type": "SpriteDescription", "shapes": [{"shape": "Line", "width": -1}]})", "assets/sprites/wide.json"},
        {"png", "sprites/png.png", "not a png", "sprites/png.png"},
        {"../escape", nullptr, nullptr, "../escape"},
    };
    Content::SetRoot(dir);
    for (const Case& c : cases) {
        if (c.file) {
            // The temporary stream closes at the end of this statement, so the text is on disk
            // before it is loaded.
            std::ofstream(dir / c.file) << c.text;
        }
        PixelImage img;
        std::string error;
        EXPECT_FALSE(SpriteLibrary::LoadPixels(c.name, img, error)) << c.name;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.name << ": " << error;
    }
    std::filesystem::remove_all(dir);

    PixelImage placeholder;
    SpriteLibrary::Placeholder(placeholder);
    Color a = placeholder.At(0, 0), b = placeholder.At(placeholder.width / 2 - 1, 0);
    EXPECT_EQ(a, (Color{1, 0, 1, 1}));
    EXPECT_NE(a, b) << "a checker, not a flat colour";
}

// Alignment runs from 0 (left) to 1 (right) within a rectangle 400 wide. Quads come in text order,
// so the first one's left side and the last one's right side bound the line.
TEST(FontTest, LaysTextOutAlignedInsideItsRectangle) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error)) << error;
    const Rect rect{0, 0, 400, 100};
    struct Case {
        Vec2 align;
        bool leftEdge, rightEdge;
    };
    for (Case c : {Case{{0, 0.5f}, true, false}, Case{{1, 0.5f}, false, true}, Case{{0.5f, 0.5f}, false, false}}) {
        std::vector<Font::Quad> quads;
        font.Layout("Wave 10", 40, rect, c.align, quads);
        ASSERT_EQ(quads.size(), 6u) << "one quad per visible letter, none for the space";
        float minX = quads.front().min.x, maxX = quads.back().max.x;
        EXPECT_EQ(minX < 10, c.leftEdge);
        EXPECT_EQ(maxX > 390, c.rightEdge);
        for (const auto& q : quads) {
            EXPECT_GT(q.min.y, 10);
            EXPECT_LT(q.max.y, 90);
        }
    }
    std::vector<Font::Quad> two;
    font.Layout("A\nA", 40, rect, {0.5f, 0.5f}, two);
    ASSERT_EQ(two.size(), 2u);
    // Layout's y axis points up: the lower edge of the first line is above the top of the second.
    EXPECT_GT(two[0].min.y, two[1].max.y) << "the second line is below the first";
    EXPECT_FLOAT_EQ(two[0].min.x, two[1].min.x);
}

// A failed load must leave the font usable. The text has three visible letters, and the last takes
// two bytes in UTF-8, so three quads also mean that characters are counted and not bytes.
TEST(FontTest, AMissingFontIsAnErrorAndTextStillShowsAsBoxes) {
    Font font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/NoFont.ttf", error));
    EXPECT_NE(error.find("/nonexistent/NoFont.ttf"), std::string::npos);
    std::vector<Font::Quad> quads;
    font.Layout("Hi ü", 32, {0, 0, 200, 50}, {0.5f, 0.5f}, quads);
    EXPECT_EQ(quads.size(), 3u);
    EXPECT_GT(quads[0].max.x - quads[0].min.x, 5);
}

}  // namespace
}  // namespace Engine
