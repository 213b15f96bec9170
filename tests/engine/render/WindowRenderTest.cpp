// Window mode end to end: a small scene drawn through a real OpenGL context (Xvfb or SDL's
// offscreen driver with Mesa), read back as a screenshot PNG; SDL input events reaching a button.
#include <gtest/gtest.h>

#include <SDL.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/content/Content.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/FilledBar.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/input/InputTypes.h"
#include "engine/render/FrameStatsOverlay.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

// Under X, SDL opens D-Bus, whose library keeps one block for the life of the process (SDL leaves
// dbus_shutdown to programs, and even that keeps it). Named narrowly: nothing else is let through.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace Engine {
namespace {

// Stands in for game code behind a button: the click test binds Count by its registered name and
// reads the tally.
class ClickCounter : public Component {
public:
    void Count() { ++clicks; }
    int clicks = 0;
};

constexpr Color kSky{0.2f, 0.4f, 0.9f, 1};
constexpr Color kGround{0.2f, 0.7f, 0.2f, 1};
constexpr Color kSphere{0.9f, 0.1f, 0.1f, 1};

bool Near(Color c, Color want, float tolerance = 0.03f) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

// Holds one window, one world and its render system for a test. A test builds its scene, calls
// Frame as often as it needs and then Screenshot, which reads what the last frame drew. Pixel
// positions in the tests assume the 540x960 window opened here.
class WindowRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFxTypes();
        RegisterUiTypes();
        RegisterRenderTypes();
        // A button binding names its method by a string, so the name must be registered before the
        // click test can use it.
        TypeRegistry::Instance().AddMethod<ClickCounter>("Count", &ClickCounter::Count);
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
        // Without an X display, SDL's offscreen driver still gives Mesa's OpenGL through EGL.
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as no display. The last argument 0 keeps a driver that the
        // environment has already chosen.
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        // A skip leaves SetUp at once, with world and render still null; TearDown runs all the
        // same.
        if (!window.Open(540, 960, "render test", error)) GTEST_SKIP() << "no OpenGL window here: " << error;
        world = std::make_unique<World>();
        world->screenSize(window.drawableSize());
        render = &world->System<RenderSystem>();
    }
    void TearDown() override {
        // The order matters: render belongs to the world, so it is shut down before the world
        // goes, and both go while the window's OpenGL context still exists. The check covers a
        // skipped SetUp, where render was never set.
        if (render) render->Shutdown();
        world.reset();
        window.Close();
    }

    MeshRenderer* AddMesh(const char* name, MeshShape shape, Vec3 position, Vec3 size, Material& material) {
        SceneObject* o = world->CreateObject(name);
        o->transform()->position(position);
        auto* r = o->AddComponent<MeshRenderer>();
        MeshDescription d;
        d.shape = shape;
        d.size = size;
        // Size and radius are both filled in, so one helper serves boxes and spheres: a size of 3
        // gives a radius of 1.5.
        d.radius = size.x * 0.5f;
        r->meshDescription(d);
        r->sharedMaterial(&material);
        return r;
    }
    SceneObject* AddCanvas() {
        SceneObject* o = world->CreateObject("canvas");
        o->AddComponent<Canvas>();
        return o;
    }
    // Canvas units of the 1080x1920 reference, from its centre.
    template <class G>
    G* AddElement(SceneObject* canvas, const char* name, Vec2 position, Vec2 size) {
        SceneObject* o = world->CreateObject(name, canvas->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // The window has half the reference's size, so an offset is halved and y is turned round:
        // (-300, 600) lands at pixel x = 270 - 150 = 120, y = 480 - 300 = 180 from the top.
        rt->anchoredPosition(position);
        rt->sizeDelta(size);
        return o->AddComponent<G>();
    }
    // Events are polled first, so input a test has just pushed is seen by the same frame. The step
    // is a fixed 1/60 s, whatever the real time.
    void Frame() {
        window.PollEvents(*world);
        world->Frame(1.0 / 60);
    }
    PixelImage Screenshot() {
        PixelImage shot;
        // The pixels are read before the swap, since OpenGL leaves the back buffer's contents
        // undefined after it.
        window.ReadPixels(shot);
        window.SwapBuffers();
        return shot;
    }

    Window window;
    std::unique_ptr<World> world;
    RenderSystem* render = nullptr;
};

TEST_F(WindowRenderTest, SmallSceneShowsSkyGroundSphereAndInterfaceInTheScreenshot) {
    Material ground, sphere;
    ground.color(kGround);
    sphere.color(kSphere);
    SceneObject* camObj = world->CreateObject("camera");
    camObj->transform()->position({0, 3, -10});
    // A positive pitch looks down: 10 degrees brings the ground into the lower part of the view
    // and leaves sky at the top.
    camObj->transform()->rotation(Quat::Euler(10, 0, 0));
    auto* camera = camObj->AddComponent<Camera>();
    camera->isMain(true);
    camera->backgroundColor(kSky);
    camera->clearFlags(CameraClearFlags::SolidColor);
    // The ground's centre is half its height below zero, so its top lies at y = 0, and the sphere
    // of radius 1.5 centred at y = 1.5 just touches it.
    AddMesh("ground", MeshShape::Box, {0, -0.5f, 20}, {200, 1, 200}, ground);
    AddMesh("sphere", MeshShape::Sphere, {0, 1.5f, 0}, {3, 3, 3}, sphere);
    // A skinned mesh without bones follows its own transform.
    Material skin;
    skin.color({0.1f, 0.2f, 0.9f, 1});
    SceneObject* skinned = world->CreateObject("skinned");
    skinned->transform()->position({2.2f, 3, 0});
    auto* sr = skinned->AddComponent<SkinnedMeshRenderer>();
    MeshDescription box;
    box.shape = MeshShape::Box;
    box.size = {0.8f, 0.8f, 0.8f};
    sr->meshDescription(box);
    sr->sharedMaterial(&skin);
    render->lighting().fogStart = 1000;  // colours as lit, not fogged
    render->lighting().fogEnd = 2000;

    SceneObject* canvas = AddCanvas();
    auto* plain = AddElement<Image>(canvas, "plain", {-300, 600}, {200, 200});
    plain->color({1, 1, 0, 1});
    auto* dial = AddElement<Image>(canvas, "dial", {300, 600}, {200, 200});
    dial->sprite("ui/white");
    dial->color({0, 1, 1, 1});
    dial->imageType(ImageType::Filled);
    dial->fillMethod(ImageFillMethod::Radial360);
    // Half of a full turn fills one side of the dial; the test below does not depend on which
    // side.
    dial->fillAmount(0.5f);
    // A world-space canvas (an icon row above an enemy): 2 m by 1 m, seen through the camera.
    SceneObject* bar = world->CreateObject("bar");
    bar->AddComponent<Canvas>()->renderMode(CanvasRenderMode::WorldSpace);
    bar->GetComponent<RectTransform>()->sizeDelta({200, 100});
    bar->transform()->position({-2, 3, 0});
    // 200 by 100 canvas units at a scale of 0.01 give the 2 m by 1 m.
    bar->transform()->localScale({0.01f, 0.01f, 0.01f});
    auto* fill = AddElement<Image>(bar, "fill", {0, 0}, {0, 0});
    // Anchors from corner to corner with a zero size delta stretch the image over the whole
    // canvas, so its size follows the bar's.
    fill->rectTransform()->anchorMin({0, 0});
    fill->rectTransform()->anchorMax({1, 1});
    fill->color({1, 0.5f, 0, 1});
    auto* label = AddElement<Text>(canvas, "label", {0, -600}, {900, 200});
    label->text("HELLO");
    label->fontSize(120);
    label->color({1, 1, 1, 1});

    for (int i = 0; i < 3; ++i) Frame();
    PixelImage shot = Screenshot();
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);

    const auto path = std::filesystem::temp_directory_path() / "spellkeep-render-test.png";
    std::string error;
    // The picture is written out and decoded again, and the pixel checks below read the decoded
    // copy, so they cover the file as well as the drawing.
    ASSERT_TRUE(Window::WritePng(shot, path, error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used further.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    PixelImage png;
    png.width = w;
    png.height = h;
    // The bytes are copied here because stb_image's buffer is freed on the next line.
    png.rgba.assign(data, data + w * h * 4);
    stbi_image_free(data);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);

    // Rows count from the top; screen points from the bottom.
    auto at = [&](Vec3 screen) { return png.At(int(screen.x), png.height - 1 - int(screen.y)); };
    EXPECT_TRUE(Near(png.At(270, 10), kSky)) << "the top of the view is sky";
    Color g = png.At(270, 950);
    EXPECT_GT(g.g, g.r + 0.1f) << "the bottom of the view is lit green ground";
    EXPECT_GT(g.g, g.b + 0.1f);
    Color s = at(camera->WorldToScreenPoint({0, 1.5f, 0}));
    EXPECT_GT(s.r, s.g + 0.3f) << "the sphere is drawn where the camera projects its centre";

    EXPECT_TRUE(Near(at(camera->WorldToScreenPoint({-2, 3, 0})), {1, 0.5f, 0, 1})) << "the world-space canvas";
    Color k = at(camera->WorldToScreenPoint({2.2f, 3, 0}));
    EXPECT_GT(k.b, k.r + 0.3f) << "the skinned mesh is drawn where it stands";
    EXPECT_TRUE(Near(png.At(120, 180), {1, 1, 0, 1})) << "the plain image, unlit, at half scale";
    // Half a radial dial from the bottom: one side of its centre filled, the other not.
    bool left = Near(png.At(390, 180), {0, 1, 1, 1}), right = Near(png.At(450, 180), {0, 1, 1, 1});
    // The dial's centre is at pixel (420, 180) and it is 100 pixels wide, so the two samples lie
    // 30 pixels to either side of the centre, well inside it.
    EXPECT_NE(left, right) << "exactly half of the dial is filled";
    // The label's box covers x 45..495 and y 730..830 in pixels; the samples stay inside it. White
    // counts as a letter, and either sky or ground counts as the scene showing through.
    int bright = 0, sky = 0;
    for (int y = 740; y < 820; ++y)
        for (int x = 120; x < 420; ++x) {
            Color c = png.At(x, y);
            bright += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            sky += Near(c, kSky) || c.g > c.r + 0.1f;
        }
    EXPECT_GT(bright, 300) << "the label's letters are drawn";
    EXPECT_GT(sky, bright) << "between the letters the scene shows";
    EXPECT_GT(render->stats().drawCalls, 2);
    // Seven things are there to draw: the ground, the sphere, the skinned box, the plain image,
    // the dial, the bar's fill and the label.
    EXPECT_GE(render->stats().objects, 7);
    // The file is removed only when every check has passed, so a failure can be looked at.
    if (HasFailure()) std::printf("the screenshot is kept for a look: %s\n", path.string().c_str());
    else std::filesystem::remove(path);
}

// At half render scale the 3D view is drawn small and stretched (its edges blur over several
// pixels), while the interface on top is drawn at full resolution: every pixel of an image, its
// edge and a label is the same as at full scale.
TEST_F(WindowRenderTest, AtHalfRenderScaleThe3DViewIsStretchedAndTheInterfaceStaysSharp) {
    Material red;
    red.color(kSphere);
    red.emission({0.9f, 0.1f, 0.1f, 1});
    SceneObject* camObj = world->CreateObject("camera");
    camObj->transform()->position({0, 0, -10});
    auto* camera = camObj->AddComponent<Camera>();
    camera->isMain(true);
    camera->backgroundColor(kSky);
    camera->clearFlags(CameraClearFlags::SolidColor);
    // A tilted box over the lower left: its slanted edge against the sky.
    MeshRenderer* box = AddMesh("box", MeshShape::Box, {-2.3f, -3, 0}, {4, 4, 0.2f}, red);
    // A slanted edge cuts through pixels at changing fractions, so stretching the small picture
    // leaves mixed colours along it.
    box->transform()->rotation(Quat::Euler(0, 0, 17));
    render->lighting().fogStart = 1000;
    render->lighting().fogEnd = 2000;
    SceneObject* canvas = AddCanvas();
    // Canvas units are twice the window's pixels: the image covers x 340..440, y 155..205 from the top.
    auto* image = AddElement<Image>(canvas, "image", {240, 600}, {200, 100});
    image->color({1, 1, 0, 1});
    // In pixels the label's box is centred at (270, 330) and covers x 45..495, y 280..380, clear
    // of the image above it and of the rows from 500 down used for the 3D view.
    auto* label = AddElement<Text>(canvas, "label", {0, 300}, {900, 200});
    label->text("SHARP");
    label->fontSize(90);
    label->color({1, 1, 1, 1});

    // The scale stays set after the shot, so the frames that follow use it too.
    auto shotAt = [&](float scale) {
        render->renderScale(scale);
        Frame();
        Frame();
        return Screenshot();
    };
    // The full-scale shot is taken first, which leaves the scale at 0.5 for the check below.
    const PixelImage full = shotAt(1), half = shotAt(0.5f);
    ASSERT_EQ(half.width, full.width);
    EXPECT_EQ(render->renderScale(), 0.5f);

    // The interface: the image with a margin round it, and the label's box, pixel for pixel.
    auto samePixels = [&](int x0, int y0, int x1, int y1) {
        // Despite the name, the result is the number of pixels that differ, so 0 means the same.
        // x1 and y1 are exclusive, and the colours must match exactly.
        int differing = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color a = full.At(x, y), b = half.At(x, y);
                differing += !(a.r == b.r && a.g == b.g && a.b == b.b);
            }
        return differing;
    };
    // The rectangle takes in 5 pixels round the image, so an edge that blurred outwards would be
    // counted.
    EXPECT_EQ(samePixels(335, 150, 445, 210), 0) << "the image and its edges";
    // Column 340 is the image's first and 339 the last of the sky, so the edge may not shift or
    // soften by even one pixel.
    EXPECT_TRUE(Near(half.At(340, 180), {1, 1, 0, 1}) && Near(half.At(339, 180), kSky)) << "its edge within a pixel";
    EXPECT_EQ(samePixels(60, 280, 480, 380), 0) << "the label";
    // Two empty areas would also match exactly, so the white pixels are counted to prove that the
    // text was drawn.
    int letters = 0;
    for (int y = 280; y < 380; ++y)
        for (int x = 60; x < 480; ++x) letters += Near(half.At(x, y), {1, 1, 1, 1});
    EXPECT_GT(letters, 200) << "the label is there to compare";

    // The 3D view: along its edge the half-scale picture has pixels between red and sky that the
    // full-scale one does not, and the two pictures differ there.
    auto blended = [&](const PixelImage& shot) {
        int n = 0;
        for (int y = 500; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                const Color c = shot.At(x, y);
                // Sky has more green than red and the box more red than green. Of a mix with share
                // t of red, red is 0.2 + 0.7t and green 0.4 - 0.3t, so a pixel counts once t
                // passes 0.2, unless it is close to either plain colour.
                n += !Near(c, kSky, 0.06f) && !Near(c, kSphere, 0.06f) && c.r > c.g;
            }
        return n;
    };
    const int fullBlend = blended(full), halfBlend = blended(half);
    EXPECT_GT(halfBlend, fullBlend + 100) << "full " << fullBlend << ", half " << halfBlend;
    EXPECT_GT(samePixels(0, 500, 540, 960), 100) << "the 3D view differs";

    // The setter keeps the scale within 0.5 to 1: 0.2 is raised to the lower bound and 3 is cut to
    // the upper one.
    render->renderScale(0.2f);
    EXPECT_EQ(render->renderScale(), 0.5f) << "no lower than half";
    render->renderScale(3);
    EXPECT_EQ(render->renderScale(), 1.0f);
}

// Two bars, the near one made first: it is still drawn over the far one, and its fill covers only
// the left half of its inside.
TEST_F(WindowRenderTest, FilledBarsShowTheirFillFromTheLeftAndTheNearerOneOnTop) {
    SceneObject* camObj = world->CreateObject("camera");
    camObj->transform()->position({0, 0, -10});
    auto* camera = camObj->AddComponent<Camera>();
    camera->isMain(true);
    camera->backgroundColor(kSky);
    camera->clearFlags(CameraClearFlags::SolidColor);
    auto addBar = [&](const char* name, Vec3 position, Vec2 size, float fill, Color color) {
        SceneObject* o = world->CreateObject(name);
        o->transform()->position(position);
        auto* bar = o->AddComponent<FilledBar>();
        bar->size(size);
        bar->border(0.1f);
        bar->fillAmount(fill);
        bar->color(color);
        bar->backgroundColor({0, 0, 0, 1});
        return bar;
    };
    // The bar spans x -1..1, and its border of 0.1 leaves an inside from -0.9 to 0.9, so a fill of
    // one half ends at x = 0. The sample at -0.95 below falls in the border.
    addBar("near", {0, 0, 0}, {2, 0.5f}, 0.5f, {1, 0, 0, 1});
    // From 15 units away, its span x 0..3 appears as 0..2 at the near bar's distance of 10. It
    // therefore lies behind the near bar's right half and shows beyond its end at x = 1.
    addBar("far", {1.5f, 0, 5}, {3, 0.5f}, 1, {0, 1, 0, 1});
    Frame();
    PixelImage shot = Screenshot();
    auto at = [&](Vec3 world) {
        Vec3 screen = camera->WorldToScreenPoint(world);
        return shot.At(int(screen.x), shot.height - 1 - int(screen.y));
    };
    EXPECT_TRUE(Near(at({-0.5f, 0, 0}), {1, 0, 0, 1})) << "the left half of the near bar is filled";
    EXPECT_TRUE(Near(at({0.5f, 0, 0}), {0, 0, 0, 1})) << "its right half shows its background, over the far bar";
    EXPECT_TRUE(Near(at({-0.95f, 0, 0}), {0, 0, 0, 1})) << "the border";
    EXPECT_TRUE(Near(at({2.5f, 0, 5}), {0, 1, 0, 1})) << "the far bar, full, where the near one does not cover it";
    // The near bar's top is at y = 0.25, so 0.4 is clear of it.
    EXPECT_TRUE(Near(at({-0.5f, 0.4f, 0}), kSky)) << "nothing above the bars";
    EXPECT_EQ(render->stats().objects, 2);
}

TEST_F(WindowRenderTest, ASkinnedBodyDrawsEachPartInItsColourWhereItsBoneStandsAndAGreyMaterialCoversAll) {
    SceneObject* camObj = world->CreateObject("camera");
    camObj->transform()->position({0, 1, -10});
    auto* camera = camObj->AddComponent<Camera>();
    camera->isMain(true);
    camera->backgroundColor(kSky);
    camera->clearFlags(CameraClearFlags::SolidColor);
    render->lighting().fogStart = 1000;
    render->lighting().fogEnd = 2000;
    // Two boxes on two bones, red on the left and green on the right, under one white material.
    auto asset = Content::BuildAssetFromText(R"({"type": "Mesh",
        "bones": [{"name": "Left", "position": [-1.5, 0, 0]}, {"name": "Right", "position": [1.5, 0, 0]}],
        "parts": [{"bone": "Left", "shape": "Box", "size": [1, 1, 1], "color": "#ff0000"},
                  {"bone": "Right", "shape": "Box", "size": [1, 1, 1], "color": "#00ff00"}]})",
                                             "assets/two-boxes.json");
    // The raw pointer comes from asset, which stays in scope while the frames below draw the mesh.
    auto* mesh = dynamic_cast<Mesh*>(asset.get());
    ASSERT_NE(mesh, nullptr);
    Material white, grey;
    grey.color({0.5f, 0.5f, 0.5f, 1});
    grey.ignoreVertexColors(true);
    auto* sr = world->CreateObject("body")->AddComponent<SkinnedMeshRenderer>();
    MeshDescription d;
    d.mesh.reset(mesh);
    sr->meshDescription(d);
    sr->sharedMaterial(&white);
    // Only the right bone is posed. Its box moves from y -0.5..0.5 to 1.5..2.5, leaving its old
    // place empty, while the left one stays at rest.
    sr->bonePose(sr->FindBone("Right"), {{1.5f, 2, 0}, Quat::identity()});  // lifted 2 from its rest

    for (int i = 0; i < 2; ++i) Frame();
    PixelImage shot = Screenshot();
    auto at = [&](Vec3 world) {
        Vec3 p = camera->WorldToScreenPoint(world);
        return shot.At(int(p.x), shot.height - 1 - int(p.y));
    };
    // The boxes are 1 deep, so z = -0.5 is the face turned to the camera, and the points projected
    // are on the visible surface.
    const Color left = at({-1.5f, 0, -0.5f}), right = at({1.5f, 2, -0.5f});
    EXPECT_GT(left.r, left.g + 0.3f) << "the left part is red";
    EXPECT_GT(left.r, left.b + 0.3f);
    EXPECT_GT(right.g, right.r + 0.3f) << "the right part is green, drawn where its bone is now";
    EXPECT_GT(right.g, right.b + 0.3f);
    EXPECT_TRUE(Near(at({1.5f, 0, -0.5f}), kSky)) << "nothing is left where the right bone rested";

    sr->sharedMaterial(&grey);
    for (int i = 0; i < 2; ++i) Frame();
    // The lambda holds shot by reference, so the samples below come from this new picture.
    shot = Screenshot();
    for (Color c : {at({-1.5f, 0, -0.5f}), at({1.5f, 2, -0.5f})}) {
        EXPECT_NEAR(c.r, c.g, 0.02f) << "grey all over";
        EXPECT_NEAR(c.g, c.b, 0.02f);
        // Black has equal channels too, so the body must also have some brightness.
        EXPECT_GT(c.r, 0.05f);
    }
}

TEST_F(WindowRenderTest, MissingSpriteDrawsThePlaceholderAndLogsAContentErrorNamingTheFile) {
    Log::StartCapture();
    SceneObject* canvas = AddCanvas();
    // At the screen's centre, 400 units become 200 pixels: x 170..370 and y 380..580. The 100x100
    // square sampled below lies wholly inside, and each checker colour must take more than a fifth
    // of it.
    AddElement<Image>(canvas, "missing", {0, 0}, {400, 400})->sprite("icons/no-such-icon");
    auto* icon = AddElement<Image>(canvas, "ice", {0, 600}, {400, 400});
    icon->sprite("icons/ice");
    Frame();
    Frame();
    PixelImage shot = Screenshot();
    Log::StopCapture();
    EXPECT_TRUE(Log::Contains("sprites/icons/no-such-icon.png", LogLevel::Error));
    EXPECT_FALSE(Log::Contains("icons/ice", LogLevel::Error)) << "the authored icon loads";
    int magenta = 0, black = 0;
    for (int y = 430; y < 530; ++y)
        for (int x = 220; x < 320; ++x) {
            Color c = shot.At(x, y);
            magenta += c.r > 0.9f && c.g < 0.1f && c.b > 0.9f;
            black += c.r < 0.1f && c.g < 0.1f && c.b < 0.1f;
        }
    EXPECT_GT(magenta, 2000) << "a magenta checker stands in for the sprite";
    EXPECT_GT(black, 2000);
}

TEST_F(WindowRenderTest, PushedSdlMouseEventsClickAButton) {
    SceneObject* canvas = AddCanvas();
    auto* image = AddElement<Image>(canvas, "button", {200, -400}, {300, 200});
    auto* button = image->sceneObject()->AddComponent<Button>();
    auto* counter = world->CreateObject("counter")->AddComponent<ClickCounter>();
    // The binding finds its target by reference and the method by the name registered in SetUp.
    Button::Binding b;
    b.target.reset(counter);
    b.method = "Count";
    button->onClick().push_back(b);
    Frame();

    // Window points, y down: the button's centre is at (270 + 100, 480 + 200).
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // A device number other than SDL_TOUCH_MOUSEID makes this a real mouse event; the case
        // further down uses that id to be ignored.
        e.button.which = 0;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        SDL_PushEvent(&e);
    };
    // Press and release go into separate frames, so the button is seen held before it is let go.
    push(SDL_MOUSEBUTTONDOWN, 370, 680);
    Frame();
    push(SDL_MOUSEBUTTONUP, 370, 680);
    Frame();
    EXPECT_EQ(counter->clicks, 1);

    // Touch-synthesised mouse events are left to the finger events.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 370;
    e.button.y = 680;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    // The event hits the same spot as the real click, so the count would rise to 2 if it were
    // taken for a mouse.
    Frame();
    SDL_PushEvent(&e);
    Frame();
    EXPECT_EQ(counter->clicks, 1);

    // A tap: fingers come in window fractions, y down.
    auto finger = [](Uint32 type) {
        SDL_Event t{};
        t.type = type;
        // Down and up carry the same finger id, which makes them one touch.
        t.tfinger.fingerId = 7;
        t.tfinger.x = 370.0f / 540;
        t.tfinger.y = 680.0f / 960;
        SDL_PushEvent(&t);
    };
    finger(SDL_FINGERDOWN);
    Frame();
    finger(SDL_FINGERUP);
    Frame();
    // The tap adds exactly one to the earlier mouse click.
    EXPECT_EQ(counter->clicks, 2);
}

TEST_F(WindowRenderTest, TheScreenFollowsTheWindowSizeAndTheInterfaceScalesWithIt) {
    SceneObject* canvas = AddCanvas();
    // The upper-right quarter of the reference screen.
    auto* image = AddElement<Image>(canvas, "quarter", {270, 480}, {540, 960});
    image->color({1, 0, 0, 1});
    // At a quarter of the reference size, the image covers x 135..270 and y 0..240 from the top.
    // Of the samples below, (200, 60) is inside, (70, 60) is to its left and (200, 420) is under
    // it.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 270, 480);
    // SetUp gave the world 540x960; the new size arrives through this frame, and the check below
    // would fail without it.
    Frame();
    ASSERT_EQ(world->screenSize(), (Vec2{270, 480}));
    PixelImage shot = Screenshot();
    ASSERT_EQ(shot.width, 270);
    ASSERT_EQ(shot.height, 480);
    EXPECT_TRUE(Near(shot.At(200, 60), {1, 0, 0, 1}));
    EXPECT_TRUE(Near(shot.At(70, 60), {0, 0, 0, 1})) << "no camera: the rest is cleared to black";
    EXPECT_TRUE(Near(shot.At(200, 420), {0, 0, 0, 1}));
}

TEST_F(WindowRenderTest, ItsToggleKeyPushedThroughSdlTogglesTheFrameStatisticsWindow) {
    auto* overlay = world->CreateObject("frame-stats")->AddComponent<FrameStatsOverlay>();
    auto key = [](Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    };
    auto tap = [&](SDL_Keycode sym) {
        key(SDL_KEYDOWN, sym);
        Frame();
        key(SDL_KEYUP, sym);
        Frame();
    };
    Frame();
    // The draw calls with the window hidden are the baseline for the count once it is shown.
    const int hidden = render->stats().drawCalls;
    // No key by default: F1 is the game's coin key.
    tap(SDLK_F1);
    EXPECT_FALSE(overlay->visible());
    overlay->toggleKey("F6");
    tap(SDLK_F6);
    // A whole tap switches it once: the press toggles and the release leaves it alone.
    EXPECT_TRUE(overlay->visible());
    EXPECT_GT(render->stats().drawCalls, hidden) << "the debug pass draws the window";
    // A press alone is enough to hide it again, with no release sent.
    key(SDL_KEYDOWN, SDLK_F6);
    Frame();
    EXPECT_FALSE(overlay->visible());
}

}  // namespace
}  // namespace Engine
