#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavMeshTileCheck.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/navigation/NavigationWorld.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr std::size_t kBakeHeader = 24;  // magic, version, size, input hash

// A Detour tile laid open for tampering: the sections where Detour reads them.
struct Tile {
    explicit Tile(std::string& bytes) {
        auto* p = reinterpret_cast<unsigned char*>(bytes.data() + kBakeHeader);
        auto take = [&p](std::size_t size) {
            unsigned char* at = p;
            p += dtAlign4(static_cast<int>(size));
            return at;
        };
        header = reinterpret_cast<dtMeshHeader*>(take(sizeof(dtMeshHeader)));
        verts = reinterpret_cast<float*>(take(sizeof(float) * 3 * header->vertCount));
        polys = reinterpret_cast<dtPoly*>(take(sizeof(dtPoly) * header->polyCount));
        take(sizeof(dtLink) * header->maxLinkCount);
        details = reinterpret_cast<dtPolyDetail*>(take(sizeof(dtPolyDetail) * header->detailMeshCount));
        take(sizeof(float) * 3 * header->detailVertCount);
        detailTris = take(4 * header->detailTriCount);
        bvTree = reinterpret_cast<dtBVNode*>(take(sizeof(dtBVNode) * header->bvNodeCount));
    }
    dtPoly* PolyWithInnerNeighbour() const {
        for (int i = 0; i < header->polyCount; ++i)
            if (polys[i].neis[0] != 0 && !(polys[i].neis[0] & DT_EXT_LINK)) return &polys[i];
        return nullptr;
    }
    int FirstLeaf() const {
        for (int i = 0; i < header->bvNodeCount; ++i)
            if (bvTree[i].i >= 0) return i;
        return -1;
    }
    int FirstEscape() const {
        for (int i = 0; i < header->bvNodeCount; ++i)
            if (bvTree[i].i < 0) return i;
        return -1;
    }
    dtMeshHeader* header;
    float* verts;
    dtPoly* polys;
    dtPolyDetail* details;
    unsigned char* detailTris;
    dtBVNode* bvTree;
};

// A walled field whose scene loads its bake from a content folder of its own.
class NavMeshBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavigationTypes();
        fs::remove_all(dir);
        fs::create_directories(dir / "content/scenes");
        previousRoot = Content::Root();
        Content::SetRoot(dir / "content");
        world.SetSceneFactory([](const std::string&, std::vector<std::unique_ptr<SceneObject>>& roots, std::string&) {
            auto ground = std::make_unique<SceneObject>("Ground");
            ground->AddComponent<NavWalkable>()->size({20, 0, 20});
            auto wall = std::make_unique<SceneObject>("Wall");
            wall->AddComponent<NavObstacle>()->size({4, 2, 1});
            roots.push_back(std::move(ground));
            roots.push_back(std::move(wall));
            return true;
        });
        Load();
        std::string error;
        ASSERT_TRUE(nav().WriteBake("field", error)) << error;
        built = nav().meshData();
        bake = ReadBytes(bakeFile);
        ASSERT_EQ(bake.size(), kBakeHeader + built.size());
    }
    void TearDown() override {
        Content::SetRoot(previousRoot);
        fs::remove_all(dir);
    }

    NavigationWorld& nav() { return world.System<NavigationWorld>(); }
    // Loads the scene; the warnings it logged.
    std::string Load() {
        Log::StartCapture();
        EXPECT_TRUE(world.LoadScene("field"));
        world.Frame(1.0f / 60);
        Log::StopCapture();
        std::string warnings;
        for (const LogLine& line : Log::Captured())
            if (line.level == LogLevel::Warning) warnings += line.text + "\n";
        return warnings;
    }
    // The scene loaded a mesh it built itself, the one the good bake holds.
    void ExpectRebuilt() {
        EXPECT_FALSE(nav().meshFromBake());
        EXPECT_TRUE(nav().hasNavMesh());
        EXPECT_EQ(nav().meshData(), built);
    }

    const fs::path dir = fs::temp_directory_path() / ("sk-navmeshbake-" + std::to_string(::getpid()));
    const fs::path bakeFile = dir / "content/scenes/field.navmesh";
    fs::path previousRoot;
    World world;
    std::vector<unsigned char> built;
    std::string bake;
};

struct TamperCase {
    const char* name;
    std::function<void(Tile&)> tamper;
};

// Each tampered bake keeps its input hash, so only the tile check stands between it and Detour.
TEST_F(NavMeshBakeTest, ATamperedTileIsRefusedAndTheSceneBuildsItsMeshWithAWarningNamingTheFile) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<TamperCase> cases = {
        {"not a tile", [](Tile& t) { t.header->magic = 0; }},
        {"a tile away from 0, 0", [](Tile& t) { t.header->x = 3; }},
        {"a polygon vertex index out of range", [](Tile& t) { t.polys[0].verts[1] = static_cast<unsigned short>(t.header->vertCount); }},
        {"a polygon of no vertices", [](Tile& t) { t.polys[0].vertCount = 0; }},
        {"more vertices than a polygon holds", [](Tile& t) { t.polys[0].vertCount = DT_VERTS_PER_POLYGON + 1; }},
        {"an inner neighbour past the polygons",
         [](Tile& t) { t.PolyWithInnerNeighbour()->neis[0] = static_cast<unsigned short>(t.header->polyCount + 1); }},
        {"a polygon wound the other way", [](Tile& t) { std::swap(t.polys[0].verts[0], t.polys[0].verts[1]); }},
        {"a neighbour that does not name it back",
         [](Tile& t) {
             dtPoly* p = t.PolyWithInnerNeighbour();
             p->neis[0] = static_cast<unsigned short>(p->neis[0] % t.header->polyCount + 1);
         }},
        {"an outer link to no side", [](Tile& t) { t.polys[0].neis[0] = DT_EXT_LINK | 9; }},
        {"an unknown polygon type", [](Tile& t) { t.polys[0].setType(3); }},
        {"a huge link count", [](Tile& t) { t.header->maxLinkCount = 0x7fffffff; }},
        {"a negative detail vertex count", [](Tile& t) { t.header->detailVertCount = -1; }},
        {"off-mesh connections past the polygons", [](Tile& t) { t.header->offMeshBase = t.header->polyCount + 1; }},
        {"a detail triangle index out of range",
         [](Tile& t) { t.detailTris[4 * t.details[0].triBase + 2] = t.polys[0].vertCount + t.details[0].vertCount; }},
        {"a detail mesh of no triangles", [](Tile& t) { t.details[0].triCount = 0; }},
        {"a detail mesh with no triangle on its polygon's edge",
         [](Tile& t) {
             for (int i = 0; i < t.details[0].triCount; ++i) t.detailTris[4 * (t.details[0].triBase + i) + 3] = 0;
         }},
        {"a detail mesh past the detail triangles", [](Tile& t) { t.details[0].triBase = t.header->detailTriCount; }},
        {"a detail mesh past the detail vertices", [](Tile& t) { t.details[0].vertBase = t.header->detailVertCount + 1; }},
        {"a bounding-volume leaf past the polygons", [](Tile& t) { t.bvTree[t.FirstLeaf()].i = t.header->polyCount; }},
        {"a bounding-volume skip past the end", [](Tile& t) { t.bvTree[t.FirstEscape()].i = -(t.header->bvNodeCount + 1); }},
        {"a zero cell size", [inf](Tile& t) { t.header->bvQuantFactor = inf; }},
        {"a tile of no width", [](Tile& t) { t.header->bmax[0] = t.header->bmin[0]; }},
        {"inverted bounds", [](Tile& t) { t.header->bmin[1] = t.header->bmax[1] + 1; }},
        {"a vertex that is no number", [](Tile& t) { t.verts[4] = std::nanf(""); }},
        {"a negative climb", [](Tile& t) { t.header->walkableClimb = -1; }},
    };
    {
        std::string intact = bake;
        Tile tile(intact);
        ASSERT_NE(tile.PolyWithInnerNeighbour(), nullptr);
        ASSERT_GE(tile.FirstLeaf(), 0);
        ASSERT_GE(tile.FirstEscape(), 0);
        ASSERT_GT(tile.details[0].triCount, 0);
    }
    for (const TamperCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string tampered = bake;
        Tile tile(tampered);
        c.tamper(tile);
        const std::vector<unsigned char> tileData(tampered.begin() + kBakeHeader, tampered.end());
        EXPECT_NE(NavMeshTileCheck::Problem(tileData), "");
        WriteBytes(bakeFile, tampered);
        const std::string warnings = Load();
        EXPECT_NE(warnings.find(bakeFile.string() + " refused (bad tile data: "), std::string::npos) << warnings;
        ExpectRebuilt();
    }
    WriteBytes(bakeFile, bake);
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(nav().meshFromBake());
}

TEST_F(NavMeshBakeTest, ABakeReachedThroughALinkOutOfTheContentFolderIsRefused) {
    const fs::path outside = dir / "outside.navmesh";
    WriteBytes(outside, bake);
    fs::remove(bakeFile);
    fs::create_symlink(outside, bakeFile);
    const std::string warnings = Load();
    EXPECT_NE(warnings.find(bakeFile.string() + " refused (expected a file inside the content folder"), std::string::npos)
        << warnings;
    ExpectRebuilt();
}

// The bake is written beside its name and renamed over it: links planted at the names it may use
// are never written through, and a link at the bake's own name is refused.
TEST_F(NavMeshBakeTest, WritingTheBakeNeverWritesThroughAPlantedLink) {
    const std::string victimText = "not to be overwritten";
    std::vector<fs::path> victims;
    for (const std::string& suffix : {std::string(".tmp"), ".tmp-" + std::to_string(::getpid()) + "-0"}) {
        victims.push_back(dir / ("victim" + suffix));
        WriteBytes(victims.back(), victimText);
        fs::create_symlink(victims.back(), fs::path(bakeFile.string() + suffix));
    }
    fs::remove(bakeFile);
    std::string error;
    EXPECT_TRUE(nav().WriteBake("field", error)) << error;
    EXPECT_EQ(ReadBytes(bakeFile), bake);
    EXPECT_FALSE(fs::is_symlink(bakeFile));

    victims.push_back(dir / "victim");
    WriteBytes(victims.back(), victimText);
    fs::remove(bakeFile);
    fs::create_symlink(victims.back(), bakeFile);
    EXPECT_FALSE(nav().WriteBake("field", error));
    EXPECT_NE(error.find(bakeFile.string()), std::string::npos) << error;
    EXPECT_TRUE(fs::is_symlink(bakeFile));
    for (const fs::path& victim : victims) EXPECT_EQ(ReadBytes(victim), victimText) << victim;
}

}  // namespace
