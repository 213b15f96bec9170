/*
 * Checks the navigation meshes stored beside the scenes, and what the baking run does when it
 * cannot write one. The first test loads the scenes one after another into a single world and
 * compares each stored bake with the mesh that world then builds itself. The second bakes inside a
 * throwaway copy of the content. The content root and the current store are process-wide, so both
 * tests set them up first and the order of the clean-up matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/NavMeshBaking.h"
#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Every shipped scene with walkable geometry has a bake next to it, made from the geometry the scene
// has now, passing the structural check of every bake read, and equal to a fresh build. When this fails: build/spellkeep --bake-navmesh.
TEST(BakedNavMeshTest, EveryShippedBakeMatchesAFreshBuildOfItsScene) {
    Spellkeep::RegisterAllTypes();
    const std::filesystem::path content = SPELLKEEP_SOURCE_DIR "/content";
    Engine::Content::SetRoot(content);
    const auto scratch = std::filesystem::temp_directory_path() / ("sk-bake-test-" + std::to_string(::getpid()));
    auto store = Engine::KeyValueStore::Open(scratch);
    Engine::KeyValueStore::SetCurrent(store.get());
    int baked = 0;
    {
        // The scope ends the world while the store is still open and current.
        Engine::World world;
        Engine::Content::Install(world);
        auto& nav = world.System<Engine::NavigationWorld>();
        const std::string suffix = ".scene.json";
        for (auto& entry : std::filesystem::directory_iterator(content / "scenes")) {
            const std::string file = entry.path().filename().string();
            if (!file.ends_with(suffix)) continue;
            // "level01.scene.json" has 18 characters and the suffix 11, which leaves the 7 of
            // "level01".
            const std::string scene = file.substr(0, file.size() - suffix.size());
            SCOPED_TRACE(scene);
            ASSERT_TRUE(world.LoadScene(scene));
            world.Frame(1.0 / 60);
            Engine::NavMeshBake bake;
            std::string problem;
            const bool hasBake = Engine::NavMeshBake::Read(scene, bake, problem);
            // Also holds for a scene with no bake: a missing one may show only in the return
            // value.
            EXPECT_EQ(problem, "") << "the bake fails its structural check";
            // Both values describe the mesh as loaded, so they are read before Rebuild.
            const bool fromBake = nav.meshFromBake();
            const std::uint64_t loadedHash = nav.inputHash();
            nav.Rebuild();
            if (!nav.hasNavMesh()) {
                EXPECT_FALSE(hasBake) << "a bake for a scene without walkable geometry";
                continue;
            }
            ASSERT_TRUE(hasBake) << "no bake: run build/spellkeep --bake-navmesh";
            EXPECT_TRUE(fromBake);
            EXPECT_EQ(bake.inputHash, loadedHash) << "walkable geometry changed: run build/spellkeep --bake-navmesh";
            EXPECT_EQ(bake.inputHash, nav.inputHash());
            EXPECT_TRUE(bake.tileData == nav.meshData()) << "the bake differs from a fresh build";
            ++baked;
        }
    }
    // A floor on the count, or a folder with no matching scenes would pass.
    EXPECT_GE(baked, 10);  // the levels
    Engine::KeyValueStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(scratch);
}

// A link planted at a bake's name is never written through: the bake run says so and exits 5.
TEST(BakedNavMeshTest, BakingRefusesALinkAtTheBakesNameAndExitsFive) {
    Spellkeep::RegisterAllTypes();
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sk-bake-link-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(SPELLKEEP_SOURCE_DIR "/content", dir / "content", fs::copy_options::recursive);
    // rfind at position 0 matches only a prefix: "start.scene.json" gives 0 and stays,
    // "level01.scene.json" gives npos and goes.
    for (auto& entry : fs::directory_iterator(dir / "content/scenes"))
        if (entry.path().filename().string().rfind("start.", 0) != 0) fs::remove(entry.path());
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "kept";
    // create_symlink fails on a name that exists, so the copied bake goes first.
    fs::remove(dir / "content/scenes/start.navmesh");
    fs::create_symlink(victim, dir / "content/scenes/start.navmesh");
    Engine::Content::SetRoot(dir / "content");

    EXPECT_EQ(Spellkeep::BakeNavMeshes(Spellkeep::AppOptions{}), 5);
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
    // The link must not have been replaced by a regular file either.
    EXPECT_TRUE(fs::is_symlink(dir / "content/scenes/start.navmesh"));
    // Put back before the copy is deleted, so the root never names a removed folder.
    Engine::Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
    fs::remove_all(dir);
}

}  // namespace
