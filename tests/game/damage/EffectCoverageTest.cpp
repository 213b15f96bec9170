// No weapon effect whites out the view: wherever the player can make one land, up to the nearest
// ground the view reaches, its bright particles cover more than a third of a phone screen for at
// most 0.3 s. Coverage is worked out from the particles as the renderer draws them: a soft dot,
// opaque to half its size from the centre, fading to nothing at its edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <span>
#include <vector>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/FxWorld.h"
#include "engine/fx/Material.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/services/ServiceFolder.h"
#include "engine/ui/Camera.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/flow/ServicesInit.h"
#include "game/player/Player.h"
#include "game/player/PlayerWeaponConnector.h"
#include "game/player/RotateBehaviour.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kColumns = 54, kRows = 96;  // a 540x960 screen in cells of 10 px

// The share of screen cells that bright particles make at least half opaque.
float BrightCoverage(const Engine::Camera& camera, std::span<Engine::ParticleEffect* const> effects) {
    std::vector<float> clear(kColumns * kRows, 1.0f);  // how much of the scene still shows through
    const Engine::Vec3 up = camera.transform()->up();
    const Engine::Vec2 screen = camera.pixelSize();
    for (auto* effect : effects) {
        const Engine::Mat4 toWorld = effect->simulationToWorld();
        const Engine::Color tint = effect->material() ? effect->material()->color() : Engine::Color{};
        auto positions = effect->positions();
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Engine::Color c = effect->colors()[i];
            // Near white or a bright saturated colour: either washes out what lies behind.
            const float brightness = std::max({c.r * tint.r, c.g * tint.g, c.b * tint.b});
            const float alpha = c.a * tint.a;
            if (brightness < 0.8f || alpha < 0.05f) continue;
            const Engine::Vec3 p = toWorld.MultiplyPoint3x4(positions[i]);
            const Engine::Vec3 centre = camera.WorldToScreenPoint(p);
            if (centre.z <= camera.nearClipPlane()) continue;
            const float half = std::abs(camera.WorldToScreenPoint(p + up * (effect->sizes()[i] * 0.5f)).y - centre.y);
            const float radius = half * 0.75f;  // where the dot's own alpha falls to a half
            const float cx = centre.x / screen.x * kColumns, cy = centre.y / screen.y * kRows;
            const float rx = radius / screen.x * kColumns, ry = radius / screen.y * kRows;
            for (int y = std::max(0, int(cy - ry)); y <= std::min(kRows - 1, int(cy + ry)); ++y)
                for (int x = std::max(0, int(cx - rx)); x <= std::min(kColumns - 1, int(cx + rx)); ++x) {
                    const float dx = (x + 0.5f - cx) / std::max(rx, 1e-3f), dy = (y + 0.5f - cy) / std::max(ry, 1e-3f);
                    if (dx * dx + dy * dy <= 1) clear[y * kColumns + x] *= 1 - alpha;
                }
        }
    }
    const auto covered = std::count_if(clear.begin(), clear.end(), [](float v) { return v <= 0.5f; });
    return static_cast<float>(covered) / clear.size();
}

class EffectCoverageTest : public QuietGameContentTest {
protected:
    EffectCoverageTest() : QuietGameContentTest("sk-effect-coverage") {}
};

TEST_F(EffectCoverageTest, NoImpactCoversAThirdOfThePhoneScreenForMoreThanThreeTenthsOfASecond) {
    world->screenSize({540, 960});
    ASSERT_TRUE(world->LoadScene("level01"));
    world->Frame(kDt);
    auto* camera = Engine::Camera::main();
    auto* player = SharedLink::GetLink<Client::Playerr::Player>();
    ASSERT_TRUE(camera && player);
    const Engine::Vec3 eye = camera->transform()->position();
    // Where the view looks straight down the road at its lowest, and a few steps further.
    const float yaw = player->transform()->eulerAngles().y * 0.0174533f;
    const float pitch = Client::Playerr::RotateBehaviour::kMaxPitch * 0.0174533f;
    const Engine::Vec3 down{std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const Engine::Vec3 nearest = eye + down * (eye.y / -down.y);
    const Engine::Vec3 road = Engine::Vec3{std::sin(yaw), 0, std::cos(yaw)};

    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SPELLKEEP_SOURCE_DIR) / "content/templates/projectiles")) {
        const std::string path = "templates/projectiles/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        for (float further : {0.0f, 2.0f, 5.0f}) {
            // The camera looks at the landing point, as the aim that sent the projectile there did.
            const Engine::Vec3 at = nearest + road * further;
            camera->transform()->rotation(Engine::Quat::LookRotation((at - eye).normalized(), Engine::Vec3::up()));
            // The projectile may go at its impact and leave effects of its own: every effect counts.
            Engine::Ref<Engine::SceneObject> copy;
            copy.reset(Engine::Instantiate(Engine::TemplateRef(Engine::Content::LoadTemplate(path)), at, Engine::Quat::identity()));
            float over = 0, worst = 0;
            for (int frame = 0; frame < 180; ++frame) {
                world->Frame(kDt);
                const float coverage = BrightCoverage(*camera, world->FindSystem<Engine::FxWorld>()->effects());
                worst = std::max(worst, coverage);
                if (coverage > 1.0f / 3) over += kDt;
            }
            EXPECT_LE(over, 0.3f) << further << " m past the nearest landing, worst " << worst;
            std::printf("%s at +%.0f m: at most %.0f%% of the screen, over a third for %.2f s\n", path.c_str(), further,
                        worst * 100, over);
            if (auto* o = copy.get()) Engine::Destroy(o);
            world->Frame(kDt);
        }
    }
}

}  // namespace
