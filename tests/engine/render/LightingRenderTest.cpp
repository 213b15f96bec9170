// The sun, its shadows, the fog and the sky drawn through a real OpenGL context (SDL's offscreen
// driver with Mesa when there is no display), read back pixel by pixel; the scene's light read from
// content.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/content/Content.h"
#include "engine/content/ContentError.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/Material.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/fx/SceneLighting.h"
#include "engine/render/Window.h"
#include "engine/ui/Camera.h"
#include "engine/ui/UiTypes.h"

namespace Engine {
namespace {

float Brightness(Color c) { return c.r + c.g + c.b; }

class LightingRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFxTypes();
        RegisterUiTypes();
        RegisterRenderTypes();
        Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string error;
        if (!window.Open(540, 960, "lighting test", error)) GTEST_SKIP() << "no OpenGL window here: " << error;
        world = std::make_unique<World>();
        world->screenSize(window.drawableSize());
        render = &world->System<RenderSystem>();
        ground.color({0.6f, 0.6f, 0.6f, 1});
    }
    void TearDown() override {
        if (render) render->Shutdown();
        world.reset();
        window.Close();
    }

    Camera* AddCamera(Vec3 position, Vec3 euler, CameraClearFlags clear) {
        SceneObject* o = world->CreateObject("camera");
        o->transform()->position(position);
        o->transform()->rotation(Quat::Euler(euler.x, euler.y, euler.z));
        auto* camera = o->AddComponent<Camera>();
        camera->isMain(true);
        camera->backgroundColor({0.2f, 0.4f, 0.9f, 1});
        camera->clearFlags(clear);
        return camera;
    }
    MeshRenderer* AddBox(Vec3 position, Vec3 size, Material& material) {
        auto* r = world->CreateObject("box")->AddComponent<MeshRenderer>();
        r->transform()->position(position);
        MeshDescription d;
        d.shape = MeshShape::Box;
        d.size = size;
        r->meshDescription(d);
        r->sharedMaterial(&material);
        return r;
    }
    Color At(const Camera& camera, const PixelImage& shot, Vec3 point) {
        Vec3 p = camera.WorldToScreenPoint(point);
        return shot.At(int(p.x), shot.height - 1 - int(p.y));
    }
    PixelImage Shot() {
        for (int i = 0; i < 2; ++i) world->Frame(1.0 / 60);
        PixelImage shot;
        window.ReadPixels(shot);
        window.SwapBuffers();
        return shot;
    }

    Window window;
    std::unique_ptr<World> world;
    RenderSystem* render = nullptr;
    Material ground;
};

// A body (a skinned box, as the characters are) stands on the ground under a sun shining toward +z
// and down: the ground just behind it (away from the sun) is darker than the ground just before
// it, and the same spots match once the scene turns its shadows off.
TEST_F(LightingRenderTest, ABodysShadowDarkensTheGroundOnTheSideAwayFromTheSun) {
    Camera* camera = AddCamera({6, 9, -6}, {45, -30, 0}, CameraClearFlags::SolidColor);
    AddBox({0, -0.5f, 0}, {60, 1, 60}, ground);
    Material body;
    body.color({0.8f, 0.3f, 0.2f, 1});
    auto* character = world->CreateObject("body")->AddComponent<SkinnedMeshRenderer>();
    character->transform()->position({0, 1, 0});
    MeshDescription d;
    d.shape = MeshShape::Box;
    d.size = {0.8f, 2, 0.8f};
    character->meshDescription(d);
    character->sharedMaterial(&body);
    auto* light = world->CreateObject("light")->AddComponent<SceneLighting>();
    light->lighting().direction = Vec3{0, -1, 1}.normalized();
    light->lighting().fogStart = 1000;
    light->lighting().fogEnd = 2000;

    PixelImage shot = Shot();
    const Color away = At(*camera, shot, {0, 0, 1.2f}), toward = At(*camera, shot, {0, 0, -1.2f}),
                aside = At(*camera, shot, {2.5f, 0, 1.2f});
    EXPECT_LT(Brightness(away), Brightness(toward) * 0.8f) << "in the shadow";
    EXPECT_NEAR(Brightness(aside), Brightness(toward), 0.05f) << "beside the shadow the ground is lit";
    EXPECT_GT(Brightness(away), 0.2f) << "the ambient still lights the shadow";

    render->lowEffects(true);
    shot = Shot();
    EXPECT_NEAR(Brightness(At(*camera, shot, {0, 0, 1.2f})), Brightness(At(*camera, shot, {0, 0, -1.2f})), 0.03f)
        << "no shadow at low effects";
    render->lowEffects(false);
    shot = Shot();
    EXPECT_LT(Brightness(At(*camera, shot, {0, 0, 1.2f})), Brightness(toward) * 0.8f) << "back at high effects";

    light->lighting().shadows = 0;
    shot = Shot();
    EXPECT_NEAR(Brightness(At(*camera, shot, {0, 0, 1.2f})), Brightness(At(*camera, shot, {0, 0, -1.2f})), 0.03f)
        << "no shadow once the scene turns them off";
}

// Two red boxes of one material, one near and one far: the far one's colour is close to the sky's
// horizon (the fog's colour), the near one's is not, and each stands between its lit colour and the
// horizon by its distance.
TEST_F(LightingRenderTest, FogBringsAFarObjectsColourTowardTheSkyColour) {
    Camera* camera = AddCamera({0, 1, -5}, {0, 0, 0}, CameraClearFlags::Skybox);
    Material red;
    red.color({0.9f, 0.1f, 0.1f, 1});
    AddBox({-1.5f, 1, 5}, {2, 2, 2}, red);
    AddBox({40, 12, 150}, {20, 20, 2}, red);
    auto* light = world->CreateObject("light")->AddComponent<SceneLighting>();
    const Color horizon{0.7f, 0.75f, 0.8f, 1};
    light->lighting().skyHorizon = horizon;
    light->lighting().skyTop = {0.2f, 0.3f, 0.7f, 1};
    light->lighting().fogStart = 20;
    light->lighting().fogEnd = 200;
    light->lighting().clouds = 0;

    PixelImage shot = Shot();
    const Color near = At(*camera, shot, {-1.5f, 1, 4}), far = At(*camera, shot, {40, 12, 149});
    EXPECT_GT(near.r, near.g + 0.4f) << "the near box shows its own red";
    auto distanceToHorizon = [&](Color c) {
        return std::abs(c.r - horizon.r) + std::abs(c.g - horizon.g) + std::abs(c.b - horizon.b);
    };
    EXPECT_LT(distanceToHorizon(far), distanceToHorizon(near) * 0.5f);
    EXPECT_GT(far.r, far.g) << "but still a little red: it is inside the fog's end";
    EXPECT_NEAR(far.g, Mathf::Lerp(0.1f * 0.7f, horizon.g, (154 - 20) / 180.0f), 0.12f);
}

// Seen from the ground looking up, the sky goes from the horizon colour low in the view to the top
// colour high in it, through colours between; the clouds, when asked for, add paler patches.
TEST_F(LightingRenderTest, TheSkyHasAGradientFromTheHorizonToTheTopAndClouds) {
    AddCamera({0, 1, 0}, {-25, 0, 0}, CameraClearFlags::Skybox);
    auto* light = world->CreateObject("light")->AddComponent<SceneLighting>();
    light->lighting().skyHorizon = {0.9f, 0.8f, 0.6f, 1};
    light->lighting().skyTop = {0.1f, 0.2f, 0.6f, 1};
    light->lighting().direction = Vec3{0, -1, 1}.normalized();  // the sun behind the camera
    light->lighting().clouds = 0;

    PixelImage shot = Shot();
    // Rows count from the top: the top row looks up highest.
    float previousBlue = -1;
    for (int row : {950, 700, 450, 200, 5}) {
        const Color c = shot.At(270, row);
        EXPECT_GT(c.b - c.r, previousBlue + 0.02f) << "bluer higher up, row " << row << ": " << c.r << " " << c.g << " " << c.b;
        previousBlue = c.b - c.r;
    }
    const Color low = shot.At(270, 950), high = shot.At(270, 5);
    EXPECT_GT(low.r, 0.7f) << "near the horizon colour low down";
    EXPECT_LT(high.r, 0.35f) << "near the top colour high up";

    light->lighting().clouds = 0.8f;
    PixelImage cloudy = Shot();
    int paler = 0;
    for (int y = 0; y < 960; y += 8)
        for (int x = 0; x < 540; x += 8) paler += Brightness(cloudy.At(x, y)) > Brightness(shot.At(x, y)) + 0.15f;
    EXPECT_GT(paler, 400) << "clouds cover part of the sky";
    EXPECT_LT(paler, 8000) << "but not all of it";

    render->lowEffects(true);
    PixelImage flat = Shot();
    for (int row : {950, 450, 5}) {
        const Color c = flat.At(270, row);
        EXPECT_NEAR(c.r, 0.9f, 0.02f) << "low effects clear to the horizon colour, row " << row;
        EXPECT_NEAR(c.b, 0.6f, 0.02f);
    }
}

TEST(SceneLightingContent, ASceneSetsItsLightAndBadValuesNameTheField) {
    RegisterFxTypes();
    auto roots = Content::BuildFromText(R"({"objects": [{"name": "Light", "components": [{"type": "SceneLighting",
        "sunDirection": [0.5, -1, 0], "sunColor": "#ff8040ff", "skyAmbient": "#304050ff", "groundAmbient": "#101010ff",
        "fogStart": 10, "fogEnd": 80, "skyTop": "#102040ff", "skyHorizon": "#e09060ff", "clouds": 0.2, "shadows": 0.5}]}]})",
                                        "scenes/dusk.scene.json");
    ASSERT_EQ(roots.size(), 1u);
    const auto* light = roots[0]->GetComponent<SceneLighting>();
    ASSERT_NE(light, nullptr);
    const RenderSystem::Lighting& l = light->lighting();
    EXPECT_EQ(l.direction, (Vec3{0.5f, -1, 0}));
    EXPECT_NEAR(l.light.g, 0x80 / 255.0f, 1e-4f);
    EXPECT_NEAR(l.skyHorizon.r, 0xe0 / 255.0f, 1e-4f);
    EXPECT_EQ(l.fogEnd, 80);
    EXPECT_EQ(l.clouds, 0.2f);
    EXPECT_EQ(l.shadows, 0.5f);

    struct Case {
        const char* field;
        const char* expected;
    } cases[] = {{R"("sunDirection": [0, 1, 0])", "downwards"},
                 {R"("fogStart": 50, "fogEnd": 40)", "fogEnd above it"},
                 {R"("clouds": 1.5)", "clouds"},
                 {R"("shadows": -1)", "shadows"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::string text =
            std::string(R"({"objects": [{"components": [{"type": "SceneLighting", )") + c.field + "}]}]}";
        try {
            Content::BuildFromText(text, "scenes/bad-light.scene.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(e.file(), "scenes/bad-light.scene.json");
        }
    }
}

}  // namespace
}  // namespace Engine
