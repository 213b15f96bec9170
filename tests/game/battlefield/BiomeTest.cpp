// A biome dresses a loaded level: its materials replace the map's, its sky and light take over, and
// its props stand beside the road at places that depend only on the seed.
#include <gtest/gtest.h>

#include <vector>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/fx/SceneLighting.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Camera.h"
#include "game/battlefield/Biome.h"
#include "game/battlefield/WaveComposer.h"

namespace {

class BiomeTest : public QuietGameContentTest {
protected:
    BiomeTest() : QuietGameContentTest("sk-biome") {}
    // Loading anew also drops what an earlier Dress left in the world. The one frame lets the
    // loaded objects run before anything is counted.
    void LoadLevel() {
        ASSERT_TRUE(world->LoadScene("level06"));
        world->Frame(1.0 / 60);
    }
    // Walks every root, so after Dress the result also holds the renderers of the strewn props,
    // not just those of the map.
    std::vector<Engine::Renderer*> Renderers() {
        std::vector<Engine::Renderer*> out;
        for (auto& r : world->roots()) r->GetComponentsInChildren(out);
        return out;
    }
    // Reads only the direct children of the holder, one per prop, and gives an empty list when the
    // level has not been dressed.
    std::vector<Engine::Vec3> PropPlaces() {
        std::vector<Engine::Vec3> out;
        if (auto* holder = world->Find("BiomeProps"))
            for (auto& p : holder->children()) out.push_back(p->transform()->position());
        return out;
    }
};

}  // namespace

TEST_F(BiomeTest, EveryBiomeSwapsTheMapsMaterialsSetsSkyAndLightAndStrewsItsProps) {
    for (const std::string& name : Client::Game::WaveComposer::Biomes()) {
        SCOPED_TRACE(name);
        LoadLevel();
        auto* biome = Engine::Content::LoadAsset<Client::Game::Biome>("assets/biomes/" + name + ".json");
        // One count per swap, in the order of materials(). The check after dressing uses the same
        // index, so nothing may be skipped here.
        std::vector<int> before;
        for (const auto& swap : biome->materials()) {
            int n = 0;
            for (auto* r : Renderers()) n += r->sharedMaterial() == swap.from.get();
            EXPECT_GT(n, 0) << swap.from->path() << " is on the map";
            before.push_back(n);
        }
        // The counts above must be taken first, because this call replaces the very materials they
        // look for.
        biome->Dress(*world, 7);
        world->Frame(1.0 / 60);
        for (std::size_t i = 0; i < biome->materials().size(); ++i) {
            int from = 0, to = 0;
            for (auto* r : Renderers()) {
                from += r->sharedMaterial() == biome->materials()[i].from.get();
                to += r->sharedMaterial() == biome->materials()[i].to.get();
            }
            EXPECT_EQ(from, 0);
            // At least as many, not exactly as many: another swap or a prop may bring in the same
            // target material.
            EXPECT_GE(to, before[i]);
        }
        ASSERT_NE(Engine::Camera::main(), nullptr);
        EXPECT_EQ(Engine::Camera::main()->backgroundColor(), biome->sky());
        ASSERT_NE(Engine::SceneLighting::Active(), nullptr);
        // The light sits on the props' holder itself, so both go away together when the scene is
        // replaced.
        EXPECT_EQ(Engine::SceneLighting::Active()->sceneObject(), world->Find("BiomeProps"));

        int props = 0;
        // Each prop kind states its own count, and the sum must match the children of the holder
        // exactly.
        for (const auto& p : biome->props()) props += p.count;
        EXPECT_GT(props, 0);
        const auto places = PropPlaces();
        ASSERT_EQ(static_cast<int>(places.size()), props);
        for (const auto& p : places) {
            // The absolute value covers both sides of the road: a prop stands at x from -20 to -6
            // or from 6 to 20.
            EXPECT_GE(std::abs(p.x), 6.0f) << "off the road";
            EXPECT_LE(std::abs(p.x), 20.0f);
        }
        std::vector<Engine::Collider*> colliders;
        world->Find("BiomeProps")->GetComponentsInChildren(colliders);
        EXPECT_TRUE(colliders.empty()) << "props never block a shot or a path";
    }
}

TEST_F(BiomeTest, TheSameSeedPutsThePropsInTheSamePlacesAndAnotherSeedElsewhere) {
    auto* snow = Engine::Content::LoadAsset<Client::Game::Biome>("assets/biomes/snow.json");
    std::vector<std::vector<Engine::Vec3>> runs;
    // Seed 12 runs twice and 13 once. The level is loaded before each run so that PropPlaces finds
    // only that run's holder.
    for (unsigned seed : {12u, 12u, 13u}) {
        LoadLevel();
        snow->Dress(*world, seed);
        runs.push_back(PropPlaces());
    }
    // Positions are compared exactly, without tolerance, so the order of the props must repeat as
    // well.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0], runs[2]);
    // Once the scene goes, its light goes with it and the renderer falls back to its daylight.
    ASSERT_TRUE(world->LoadScene("level06"));
    world->Frame(1.0 / 60);
    EXPECT_EQ(Engine::SceneLighting::Active(), nullptr);
}
