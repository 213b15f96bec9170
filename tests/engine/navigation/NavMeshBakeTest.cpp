/*
 * Checks that a scene takes its navigation mesh from a bake only when the tile set is sound and
 * the file lies inside the content folder, and that it otherwise builds the same mesh itself and
 * warns. The fixture loads a small field, bakes it and keeps both the tile bytes and the file's
 * bytes as references. TileSet unpacks a bake into plain values, lets a case spoil some of them
 * and packs it again, and the result goes through the same scene load as a good bake. The last
 * tests put links in the place of files, first for reading and then for writing.
 */
#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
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
#include "engine/navigation/NavTileCache.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/navigation/NavigationWorld.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& file) {
    // Binary mode and stream buffer iterators keep every byte, where formatted reading would skip
    // whitespace.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // caller goes on to load it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

constexpr std::size_t kBakeHeader = 24;  // magic, version, size, input hash

// A bake's tile set laid open for tampering: its header, carving boxes and layers, each layer's
// Detour header and unpacked grids (heights, areas, neighbour bits); written back packed.
struct TileSet {
    struct Layer {
        dtTileCacheLayerHeader header;
        // Three planes of cells() bytes, one after the other: heights, then areas, then neighbour
        // bits.
        std::vector<unsigned char> grids;
        int cells() const { return header.width * header.height; }
    };
    explicit TileSet(const std::string& bake) {
        // The tile set begins behind the bake's own header, so the bake has to be at least 24
        // bytes long.
        const std::vector<unsigned char> bytes(bake.begin() + kBakeHeader, bake.end());
        NavTileSetView view;
        EXPECT_TRUE(ReadTileSet(bytes, view));
        header = view.header;
        obstacles = view.obstacles;
        for (const auto& [data, size] : view.layers) {
            Layer layer;
            // Header and grids are copied out, because the view only hands out a pointer and the
            // bytes read here end with the constructor.
            std::memcpy(&layer.header, data, sizeof layer.header);
            layer.grids.resize(static_cast<std::size_t>(layer.cells()) * 3);
            int unpacked = 0;
            // The packed grids begin after the Detour header rounded up to a multiple of four, so
            // this is the offset to skip and not the plain struct size.
            const int headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
            NavLayerCompressor().decompress(data + headerSize, size - headerSize, layer.grids.data(),
                                            static_cast<int>(layer.grids.size()), &unpacked);
            layers.push_back(std::move(layer));
        }
    }
    // Writes the parts in the order they are read: header, boxes, then each layer behind its
    // 32-bit size. Only the first 24 bytes of the intact bake are used, which is how the input
    // hash stays the same.
    std::string Bake(const std::string& intact) const {
        std::string out = intact.substr(0, kBakeHeader);
        auto append = [&out](const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); };
        append(&header, sizeof header);
        for (const Mat4& m : obstacles) append(m.m, sizeof m.m);
        for (const Layer& layer : layers) {
            unsigned char* data = nullptr;
            int size = 0;
            NavLayerCompressor codec;
            const int n = layer.cells();
            // Detour packs the three planes and puts a copy of the header in front of them. The
            // cast only serves its signature, as the header is not changed.
            dtBuildTileCacheLayer(&codec, const_cast<dtTileCacheLayerHeader*>(&layer.header), layer.grids.data(),
                                  layer.grids.data() + n, layer.grids.data() + 2 * n, &data, &size);
            const auto size32 = static_cast<std::uint32_t>(size);
            append(&size32, sizeof size32);
            append(data, static_cast<std::size_t>(size));
            // Detour allocated the buffer, so its own dtFree has to release it.
            dtFree(data);
        }
        // Changed grids may pack to another length, so the size field at byte 12 of the bake's
        // header is written anew. Each case is then about its content and not about a wrong
        // length.
        const auto dataSize = static_cast<std::uint32_t>(out.size() - kBakeHeader);
        std::memcpy(out.data() + 12, &dataSize, sizeof dataSize);
        return out;
    }
    // The third plane, one byte per cell, row by row: cell (x, y) is at x + y * width.
    unsigned char* cons(Layer& layer) { return layer.grids.data() + 2 * layer.cells(); }

    NavTileSetHeader header;
    std::vector<Mat4> obstacles;
    std::vector<Layer> layers;
};

// A walled field whose scene loads its bake from a content folder of its own.
class NavMeshBakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterNavigationTypes();
        fs::remove_all(dir);
        // The content folder is one level below the test's own folder, which leaves room beside it
        // for files that are outside the content.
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
        // There is no bake yet, so this load builds the mesh that is then written and kept as the
        // reference.
        Load();
        std::string error;
        ASSERT_TRUE(nav().WriteBake("field", error)) << error;
        built = nav().meshData();
        bake = ReadBytes(bakeFile);
        // The cases cut the bake at byte 24 and treat the rest as the tile set, so that split has
        // to be exact.
        ASSERT_EQ(bake.size(), kBakeHeader + built.size());
    }
    // Runs even when a test stops at a failed assertion, so later tests get the old content root
    // back.
    void TearDown() override {
        Content::SetRoot(previousRoot);
        fs::remove_all(dir);
    }

    NavigationWorld& nav() { return world.System<NavigationWorld>(); }
    // Loads the scene; the warnings it logged.
    std::string Load() {
        // Only warnings are gathered, one to a line, so an empty result means that the load had
        // nothing to complain about.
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

    // Has to stay above bakeFile, whose initialiser reads it: members are initialised in the order
    // they are declared.
    const fs::path dir = fs::temp_directory_path() / ("sk-navmeshbake-" + std::to_string(::getpid()));
    const fs::path bakeFile = dir / "content/scenes/field.navmesh";
    fs::path previousRoot;
    World world;
    std::vector<unsigned char> built;
    std::string bake;
};

struct TamperCase {
    const char* name;
    std::function<void(TileSet&)> tamper;
};

// Each tampered bake keeps its input hash, so only the tile check stands between it and Detour.
TEST_F(NavMeshBakeTest, ATamperedTileSetIsRefusedAndTheSceneBuildsItsMeshWithAWarningNamingTheFile) {
    const float nan = std::nanf("");
    // Each entry breaks one rule and keeps the rest in order. The carving box, for instance, is
    // added together with a raised obstacle count, so its NaN is all that is wrong.
    const std::vector<TamperCase> cases = {
        {"not a tile set", [](TileSet& t) { t.header.magic[0] = 'X'; }},
        {"a tile set of another version", [](TileSet& t) { t.header.version = 7; }},
        {"an origin that is no number", [nan](TileSet& t) { t.header.origin[1] = nan; }},
        {"a zero cell size", [](TileSet& t) { t.header.cellSize = 0; }},
        {"a negative climb", [](TileSet& t) { t.header.maxClimb = -1; }},
        {"tiles of no cells", [](TileSet& t) { t.header.tileCells = 0; }},
        {"a grid too many tiles wide", [](TileSet& t) { t.header.tilesX = kNavMaxTilesPerSide + 1; }},
        {"more layers than the header says", [](TileSet& t) { --t.header.layerCount; }},
        {"a carving box that is no number", [nan](TileSet& t) { t.obstacles.push_back(Mat4{}), t.obstacles[0].m[12] = nan, ++t.header.obstacleCount; }},
        {"a layer that is no Detour layer", [](TileSet& t) { t.layers[0].header.magic = 0; }},
        {"a layer outside the grid", [](TileSet& t) { t.layers[0].header.tx = t.header.tilesX; }},
        {"a negative layer index", [](TileSet& t) { t.layers[0].header.tlayer = -1; }},
        {"a tile given twice", [](TileSet& t) { t.layers[1].header.tx = t.layers[0].header.tx, t.layers[1].header.ty = t.layers[0].header.ty, t.layers[1].header.tlayer = t.layers[0].header.tlayer; }},
        {"a layer away from its tile", [](TileSet& t) { t.layers[0].header.bmin[0] += 3; }},
        {"bounds that are no number", [nan](TileSet& t) { t.layers[0].header.bmax[1] = nan; }},
        {"a used part off the grid", [](TileSet& t) { t.layers[0].header.maxx = t.layers[0].header.width; }},
        {"inverted heights", [](TileSet& t) { t.layers[0].header.hmin = static_cast<unsigned short>(t.layers[0].header.hmax + 1); }},
        {"a layer narrower than its tile", [](TileSet& t) {
             // The used part and the grids are made to fit the smaller size, so the layer agrees
             // with itself and differs only from the tile size in the set's header.
             TileSet::Layer& l = t.layers[0];
             l.header.width = l.header.height = static_cast<unsigned char>(t.header.tileCells - 1);
             l.header.minx = l.header.miny = 0, l.header.maxx = l.header.maxy = 0;
             l.grids.assign(static_cast<std::size_t>(l.cells()) * 3, 0);
         }},
        {"a cell joined to one off the grid", [](TileSet& t) { t.cons(t.layers[0])[0] |= 1; }},
        {"a cell joined to one that is not joined back",
         [](TileSet& t) {
             // The bit of value 1 joins a cell to its neighbour at -x and the bit of value 4 to
             // the one at +x, so a proper link is set in both cells.
             unsigned char* cons = t.cons(t.layers[0]);
             const int w = t.layers[0].header.width;
             cons[w + 1] |= 4;             // +x of cell (1, 1)
             cons[w + 2] &= static_cast<unsigned char>(~1);  // and (2, 1) not joined back
         }},
    };
    // The case with a tile given twice copies the place of the first layer onto the second, so
    // there have to be two.
    ASSERT_GE(TileSet(bake).layers.size(), 2u);
    // If this round trip were not exact, a refusal below could come from the packing and not from
    // the tampering.
    EXPECT_EQ(TileSet(bake).Bake(bake), bake) << "laying open and writing back changes nothing";
    for (const TamperCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew from the good bake for every case, so damage never adds up.
        TileSet set(bake);
        c.tamper(set);
        const std::string tampered = set.Bake(bake);
        // The check is asked directly first; the scene load after it shows that the loader heeds
        // the answer and names the file.
        EXPECT_NE(NavMeshTileCheck::Problem({tampered.begin() + kBakeHeader, tampered.end()}), "");
        WriteBytes(bakeFile, tampered);
        const std::string warnings = Load();
        EXPECT_NE(warnings.find(bakeFile.string() + " refused (bad tile data: "), std::string::npos) << warnings;
        ExpectRebuilt();
    }
    // Bytes the view above cannot show: a run of no cells in the last layer's grids, and the set
    // cut short of its last run.
    std::string noRun = bake;
    // The packed grids end in a run of two bytes with its count first. A zero there makes a run of
    // no cells, while dropping both bytes leaves the grids one run short.
    noRun[noRun.size() - 2] = 0;
    std::string cut = bake.substr(0, bake.size() - 2);
    for (const std::string* tampered : {&noRun, &cut})
        EXPECT_NE(NavMeshTileCheck::Problem({tampered->begin() + kBakeHeader, tampered->end()}), "");
    // The good bake comes last: loading it without a warning shows that the refusals were due to
    // the files and left nothing behind in the world.
    WriteBytes(bakeFile, bake);
    EXPECT_EQ(Load(), "");
    EXPECT_TRUE(nav().meshFromBake());
}

TEST_F(NavMeshBakeTest, ABakeReachedThroughALinkOutOfTheContentFolderIsRefused) {
    const fs::path outside = dir / "outside.navmesh";
    // The link leads to the good bake, byte for byte, so only its place can be the reason for
    // refusing it.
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
    // Each planted link gets a victim file of its own, so the final loop can tell which name was
    // written through.
    for (const std::string& suffix : {std::string(".tmp"), ".tmp-" + std::to_string(::getpid()) + "-0"}) {
        victims.push_back(dir / ("victim" + suffix));
        WriteBytes(victims.back(), victimText);
        fs::create_symlink(victims.back(), fs::path(bakeFile.string() + suffix));
    }
    fs::remove(bakeFile);
    std::string error;
    EXPECT_TRUE(nav().WriteBake("field", error)) << error;
    // Matching the reference bake shows that the write finished in full although those names were
    // taken.
    EXPECT_EQ(ReadBytes(bakeFile), bake);
    EXPECT_FALSE(fs::is_symlink(bakeFile));

    victims.push_back(dir / "victim");
    WriteBytes(victims.back(), victimText);
    // The write above left a real file here, and a link cannot be created while the name is taken.
    fs::remove(bakeFile);
    fs::create_symlink(victims.back(), bakeFile);
    EXPECT_FALSE(nav().WriteBake("field", error));
    EXPECT_NE(error.find(bakeFile.string()), std::string::npos) << error;
    // Refusing must also leave the link as it is, neither followed nor replaced by a file.
    EXPECT_TRUE(fs::is_symlink(bakeFile));
    for (const fs::path& victim : victims) EXPECT_EQ(ReadBytes(victim), victimText) << victim;
}

}  // namespace
