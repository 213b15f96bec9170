/*
 * Loads the content folder's scenes one after another into a single World, builds each one's
 * navigation mesh afresh and writes it to that scene's bake file. A failure does not stop the run;
 * it is kept in the exit status, where 3 means a scene did not load and 5 that a bake was not
 * written.
 */
#include "app/NavMeshBaking.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/store/KeyValueStore.h"

namespace Spellkeep {

int BakeNavMeshes(const AppOptions& options) {
    const std::string suffix = ".scene.json";
    std::vector<std::string> scenes;
    for (auto& entry : std::filesystem::directory_iterator(Engine::Content::Root() / "scenes")) {
        const std::string file = entry.path().filename().string();
        // "forest.scene.json" becomes "forest"; a file named just ".scene.json" is passed over, as
        // its scene name would be empty.
        if (file.size() > suffix.size() && file.ends_with(suffix)) scenes.push_back(file.substr(0, file.size() - suffix.size()));
    }
    // Directory iteration has no fixed order; sorting keeps the order of the work and its output
    // steady.
    std::sort(scenes.begin(), scenes.end());

    // Scenes save what they hold when they unload: a scratch data folder keeps saved progress as it is.
    const auto scratch = std::filesystem::temp_directory_path() / ("spellkeep-bake-" + std::to_string(::getpid()));
    auto store = Engine::KeyValueStore::Open(scratch);
    Engine::KeyValueStore::SetCurrent(store.get());
    int status = 0;
    {
        // The inner block destroys the World while the scratch store is still current, since
        // unloading scenes save into it.
        Engine::World world;
        world.screenSize({static_cast<float>(options.screenWidth), static_cast<float>(options.screenHeight)});
        Engine::Content::Install(world);
        auto& nav = world.System<Engine::NavigationWorld>();
        for (const std::string& scene : scenes) {
            if (!world.LoadScene(scene)) {
                status = 3;
                continue;
            }
            world.Frame(options.dt);
            nav.Rebuild();  // always a fresh build, never the old bake
            const auto file = Engine::NavMeshBake::PathFor(scene);
            std::string error;
            if (!nav.hasNavMesh()) {
                std::error_code ec;
                // The error code form does not throw, so a file that cannot be removed does not
                // end the run.
                std::filesystem::remove(file, ec);  // a link there goes, never what it points at
                std::printf("spellkeep: scene \"%s\" has no walkable geometry: nothing to bake\n", scene.c_str());
            } else if (nav.WriteBake(scene, error)) {
                std::printf("spellkeep: baked %s (%zu bytes)\n", file.string().c_str(), nav.meshData().size());
            } else {
                std::fprintf(stderr, "spellkeep: %s\n", error.c_str());  // names the file
                // A load failure outranks a write failure: 3 is never replaced by 5, but a later 3
                // replaces a 5.
                if (status == 0) status = 5;
            }
        }
    }
    Engine::KeyValueStore::SetCurrent(nullptr);
    store.reset();
    std::filesystem::remove_all(scratch);
    return status;
}

}  // namespace Spellkeep
