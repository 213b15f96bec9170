/*
 * Loads JSON scenes, templates and mesh files through Content and checks both what comes out and
 * how faulty input is refused. SetUp registers the component types, writes a small content tree
 * into a temporary directory and makes it the content root, so a path such as assets/fx/quad.json
 * resolves there. The first tests attach loaded objects to a world and step it to see particles
 * emitted from a skinned mesh. The last two run tables of bad input, where each row expects a
 * ContentError that points at the faulty field.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/SkinnedMeshRenderer.h"

using namespace Engine;

namespace {

// Assets are cached for the process by path, so these tests keep to their own paths.
class FxContentTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side from deleting each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sk-fx-" + std::to_string(::getpid()));

    void SetUp() override {
        RegisterFxTypes();
        Random::Seed(3);
        std::filesystem::remove_all(dir);
        // The directories have to exist before Write is called: an ofstream does not create them,
        // and it fails without throwing.
        std::filesystem::create_directories(dir / "assets/fx");
        std::filesystem::create_directories(dir / "templates/fx");
        Write("assets/fx/stone.json", R"({"type": "Material", "color": [0.5, 0.5, 0.5, 1], "texture": "sprites/stone.png"})");
        // A flat quad: two triangles, no normals given, its far side on a second bone.
        Write("assets/fx/quad.json", R"({"type": "Mesh",
            "vertices": [[0, 0, 0], [1, 0, 0], [1, 0, 1], [0, 0, 1]],
            "indices": [0, 2, 1, 0, 3, 2], "colors": ["#ff0000", "#ff0000", "#00ff00", "#00ff00"],
            "bones": [{"name": "Root"}, {"name": "Tip", "parent": 0, "position": [1, 0, 0]}],
            "boneIndices": [0, 0, 1, 1]})");
        // Two shapes on the bones of a small skeleton, built into one mesh when read.
        Write("assets/fx/figure.json", R"({"type": "Mesh",
            "bones": [{"name": "Hip", "position": [0, 1, 0]}, {"name": "Arm", "parent": 0, "position": [0.5, 0, 0],
                       "rotation": [0, 0, 90]}],
            "parts": [{"bone": "Hip", "shape": "Box", "size": [1, 1, 1], "color": "#0000ff"},
                      {"bone": "Arm", "shape": "Box", "size": [0.2, 1, 0.2], "center": [0, -0.5, 0.25],
                       "color": "#ff0000"}]})");
        // The shape names no renderer, so whoever makes a copy has to supply one. With no steady
        // rate and a start speed of 0, the 40 particles come from the burst alone and stay where
        // they are born.
        Write("templates/fx/shatter.json", R"({"objects": [{"name": "Shatter", "components": [
            {"type": "ParticleEffect", "looping": false, "duration": 1, "rateOverTime": 0,
             "bursts": [{"time": 0, "count": 40}], "startSpeed": 0, "startLifetime": 2,
             "simulationSpace": "World", "shape": {"type": "SkinnedMeshRenderer"}}]}]})");
        Content::SetRoot(dir);
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // anything loads it. An existing file is replaced.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

    // Attaches every root to the world, which takes them over, and returns the first, or null if
    // the text has no objects.
    SceneObject* Load(const std::string& text) {
        auto roots = Content::BuildFromText(text, "scenes/fx.scene.json");
        SceneObject* first = nullptr;
        for (auto& r : roots) {
            SceneObject* o = world.Attach(std::move(r));
            if (!first) first = o;
        }
        return first;
    }

    World world;
};

// Sparks refers to the renderer on Body by the id "body" and the component type, across two
// separate roots, so the reference can only be resolved once both are built. Three components name
// the same material file, and Wall's renderer is loaded switched off.
constexpr const char* kScene = R"({"objects": [
  {"name": "Model", "position": [0, 0, 5], "children": [
    {"id": "body", "name": "Body", "components": [
      {"type": "SkinnedMeshRenderer", "mesh": {"mesh": {"asset": "assets/fx/quad.json"}},
       "material": {"asset": "assets/fx/stone.json"}}]}]},
  {"name": "Wall", "components": [
    {"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [1, 2, 3]}, "material": {"asset": "assets/fx/stone.json"},
     "enabled": false}]},
  {"name": "Sparks", "position": [0, 1, 0], "components": [
    {"type": "ParticleEffect", "playOnCreation": false, "looping": false, "duration": 2, "rateOverTime": 5,
     "bursts": [{"time": 0.5, "count": 12}], "startLifetime": 1.5, "startSpeed": 3, "startSize": 0.2,
     "startColor": [1, 0.5, 0, 1], "gravityModifier": 0.3, "maxParticles": 64, "simulationSpace": "World",
     "colorOverLifetime": {"keys": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]},
     "shape": {"type": "SkinnedMeshRenderer", "skinnedMeshRenderer": {"ref": "body", "component": "SkinnedMeshRenderer"}},
     "material": {"asset": "assets/fx/stone.json"}}]}
]})";

}  // namespace

TEST_F(FxContentTest, ASceneLoadsMeshesMaterialsAndEffectsWithAllTheirFields) {
    Load(kScene);
    auto* skin = world.Find("Model/Body")->GetComponent<SkinnedMeshRenderer>();
    auto* wall = world.Find("Wall")->GetComponent<MeshRenderer>();
    auto* fx = world.Find("Sparks")->GetComponent<ParticleEffect>();
    // Stops the test here if a component is missing, before the pointers are used.
    ASSERT_TRUE(skin && wall && fx);

    // Loading the path again gives the cached object, so the pointer comparisons below show that
    // the three components share one Material and not equal copies.
    auto* stone = Content::LoadAsset<Material>("assets/fx/stone.json");
    EXPECT_EQ(skin->sharedMaterial(), stone);
    EXPECT_EQ(wall->sharedMaterial(), stone);
    EXPECT_EQ(fx->material(), stone);
    EXPECT_EQ(stone->texture(), "sprites/stone.png");
    EXPECT_FALSE(wall->enabled());
    ASSERT_NE(wall->mesh(), nullptr);
    EXPECT_EQ(wall->mesh()->bounds().size(), (Vec3{1, 2, 3}));

    // The mesh file gave no normals: they are made, facing the side its triangles face.
    const Mesh* quad = skin->mesh();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->vertexCount(), 4);
    // Triangle 0, 2, 1 has the edges (1, 0, 1) and (1, 0, 0) from vertex 0; their cross product is
    // (0, 1, 0), so the winding makes the quad face up.
    EXPECT_EQ(quad->normals()[0], Vec3::up());
    EXPECT_EQ(quad->colors()[2], (Color{0, 1, 0, 1}));
    EXPECT_EQ(skin->boneCount(), 2);
    EXPECT_EQ(skin->VertexBone(0), 0);
    // The quad's boneIndices are 0, 0, 1, 1, so vertex 2 is the first one on Tip.
    EXPECT_EQ(skin->VertexBone(2), skin->FindBone("Tip"));
    EXPECT_FALSE(stone->ignoreVertexColors());

    EXPECT_FALSE(fx->playOnCreation());
    EXPECT_FALSE(fx->looping());
    EXPECT_FLOAT_EQ(fx->duration(), 2);
    EXPECT_FLOAT_EQ(fx->rateOverTime(), 5);
    ASSERT_EQ(fx->bursts().size(), 1u);
    EXPECT_EQ(fx->bursts()[0].count, 12);
    EXPECT_FLOAT_EQ(fx->startLifetime(), 1.5f);
    EXPECT_FLOAT_EQ(fx->startSpeed(), 3);
    EXPECT_FLOAT_EQ(fx->startSize(), 0.2f);
    EXPECT_EQ(fx->startColor(), (Color{1, 0.5f, 0, 1}));
    EXPECT_FLOAT_EQ(fx->gravityModifier(), 0.3f);
    EXPECT_EQ(fx->maxParticles(), 64);
    EXPECT_EQ(fx->simulationSpace(), ParticleSimulationSpace::World);
    EXPECT_EQ(fx->colorOverLifetime().keys.size(), 2u);
    EXPECT_EQ(fx->shape().type, EmissionShapeType::SkinnedMeshRenderer);
    EXPECT_EQ(fx->shape().skinnedMeshRenderer.get(), skin);

    // 0.6 s of rate 5 (3 particles) and the burst at 0.5 s, all on the quad in world space.
    fx->Play();
    // 36 frames of 1/60 s make 0.6 s. That is less than the lifetime of 1.5 s, so no particle has
    // died yet, and 15 is well under the cap of 64.
    for (int i = 0; i < 36; ++i) world.Frame(1.0f / 60);
    // The third particle of the steady rate falls due at 3 / 5 = 0.6 s, right at the end of the
    // run, so rounding in the summed frame times may put it on either side.
    EXPECT_NEAR(fx->particleCount(), 15, 1);
    EXPECT_EQ(fx->sizes()[0], 0.2f);
}

TEST_F(FxContentTest, ACopyOfAnEffectTemplatePlaysOnCreationFromTheMeshItIsGiven) {
    Load(kScene);
    auto* skin = world.Find("Model/Body")->GetComponent<SkinnedMeshRenderer>();
    TemplateRef shatter(Content::LoadTemplate("templates/fx/shatter.json"));
    auto* fx = Instantiate<ParticleEffect>(shatter, {0, 0, 5}, Quat::identity());
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->isPlaying());
    // The effect is already playing, but its burst at time 0 goes out in the first frame. The
    // renderer therefore has to be set before that frame, or the burst would have no mesh to start
    // from.
    fx->shape().skinnedMeshRenderer = skin;
    world.Frame(1.0f / 60);
    // The count is asserted first because the loop below would pass without checking anything if
    // there were no particles.
    ASSERT_EQ(fx->particleCount(), 40);
    const auto& corners = skin->deformedVertices();
    // Particles start on the mesh's vertices, not at points across its faces, so each lies on one
    // of the four corners. The two are compared with no transform between them, so both have to be
    // in world space.
    for (Vec3 p : fx->positions())
        EXPECT_TRUE(std::any_of(corners.begin(), corners.end(), [&](Vec3 c) { return Distance(c, p) < 1e-4f; }));
}

TEST_F(FxContentTest, AMeshOfPartsPlacesEachShapeOnItsBoneWithItsColour) {
    const Mesh* figure = Content::LoadAsset<Mesh>("assets/fx/figure.json");
    ASSERT_NE(figure, nullptr);
    // A box has 4 vertices on each of its 6 faces and 12 triangles, so two boxes give 48 vertices
    // and 24 triangles. Parts are laid out in file order: the first 24 vertices are the hip's.
    ASSERT_EQ(figure->vertexCount(), 48);
    ASSERT_EQ(figure->colors().size(), 48u);
    ASSERT_EQ(figure->boneIndices().size(), 48u);
    ASSERT_EQ(figure->triangleCount(), 24);
    for (int i = 0; i < 48; ++i) {
        const Vec3 v = figure->vertices()[i];
        if (i < 24) {  // the hip box, centred on the hip
            EXPECT_EQ(figure->boneIndices()[i], 0);
            EXPECT_EQ(figure->colors()[i], (Color{0, 0, 1, 1}));
            // The absolute value covers both sides of the box at once: x is -0.5 or 0.5, and y is
            // 0.5 or 1.5 around the hip's height of 1.
            EXPECT_NEAR(std::abs(v.x), 0.5f, 1e-5f);
            EXPECT_NEAR(std::abs(v.y - 1), 0.5f, 1e-5f);
        } else {  // the arm hangs from (0.5, 1) and, turned a quarter, points along +x; pushed 0.25 in z
            // In the arm's own space the box corner (0.1, -1, 0.35) is at the far end. A turn of
            // 90 degrees about z takes (x, y) to (-y, x), giving (1, 0.1), and the joint at (0.5,
            // 1) moves it to (1.5, 1.1, 0.35).
            EXPECT_EQ(figure->boneIndices()[i], 1);
            EXPECT_EQ(figure->colors()[i], (Color{1, 0, 0, 1}));
            EXPECT_GE(v.x, 0.5f - 1e-5f);
            EXPECT_LE(v.x, 1.5f + 1e-5f);
            EXPECT_NEAR(std::abs(v.y - 1), 0.1f, 1e-5f);
            EXPECT_NEAR(std::abs(v.z - 0.25f), 0.1f, 1e-5f);
        }
    }
    // The rest pose undone puts a point on the arm back in the arm's own space.
    const Vec3 local = figure->inverseBindPoses()[1].MultiplyPoint3x4({1.5f, 1, 0});
    // Taking the joint (0.5, 1, 0) from (1.5, 1, 0) leaves (1, 0, 0), and turning that back a
    // quarter gives (0, -1, 0), one unit below the joint.
    EXPECT_NEAR(local.x, 0, 1e-5f);
    EXPECT_NEAR(local.y, -1, 1e-5f);
    // The hip reaches only x = 0.5, so this extent comes from the arm, and the bounds have to
    // cover the parts as posed.
    EXPECT_NEAR(figure->bounds().max.x, 1.5f, 1e-5f);
}

TEST_F(FxContentTest, InvalidValuesFailTheLoadAtTheirField) {
    struct Case {
        const char* field;
        const char* component;  // one component object
        const char* pointer;    // below /objects/0/components/0
        const char* expected;
    };
    // Some rows sit right at a limit: a cone angle of 90 is already out, and 2 segments is one
    // short of 3. A shape beside a mesh asset is reported at the asset, /mesh/mesh, and keys out
    // of order at the whole array, not at one key. The material row names a file that does load,
    // but as a Mesh.
    const Case cases[] = {
        {"negative rate", R"({"type": "ParticleEffect", "rateOverTime": -1})", "/rateOverTime", "a rate of 0 or more"},
        {"negative lifetime", R"({"type": "ParticleEffect", "startLifetime": -0.5})", "/startLifetime", "a lifetime of 0 or more"},
        {"negative size", R"({"type": "ParticleEffect", "startSize": -2})", "/startSize", "a size of 0 or more"},
        {"negative max particles", R"({"type": "ParticleEffect", "maxParticles": -1})", "/maxParticles", "a particle count from 0 to 100000"},
        {"huge max particles", R"({"type": "ParticleEffect", "maxParticles": 2000000000})", "/maxParticles", "a particle count from 0 to 100000"},
        {"zero duration", R"({"type": "ParticleEffect", "duration": 0})", "/duration", "a duration of more than 0"},
        {"negative burst count", R"({"type": "ParticleEffect", "bursts": [{"time": 0, "count": -3}]})", "/bursts/0/count", "a count from 0 to 100000"},
        {"negative burst time", R"({"type": "ParticleEffect", "bursts": [{"time": -1, "count": 3}]})", "/bursts/0/time", "a time of 0 or more"},
        {"colour out of 0..1", R"({"type": "ParticleEffect", "startColor": [255, 0, 0]})", "/startColor", "a colour with components from 0 to 1"},
        {"gradient key past 1", R"({"type": "ParticleEffect", "colorOverLifetime": {"keys": [{"time": 2}]}})", "/colorOverLifetime/keys/0/time", "a time from 0 to 1"},
        {"gradient keys out of order", R"({"type": "ParticleEffect", "colorOverLifetime": {"keys": [{"time": 1}, {"time": 0}]}})", "/colorOverLifetime/keys", "keys in ascending time"},
        {"cone angle of 90", R"({"type": "ParticleEffect", "shape": {"type": "Cone", "angle": 90}})", "/shape/angle", "an angle from 0 up to 90 degrees"},
        {"negative shape radius", R"({"type": "ParticleEffect", "shape": {"radius": -1}})", "/shape/radius", "a radius of 0 or more"},
        {"unknown shape", R"({"type": "ParticleEffect", "shape": {"type": "Torus"}})", "/shape/type", "one of Sphere, Cone, SkinnedMeshRenderer"},
        {"negative box size", R"({"type": "MeshRenderer", "mesh": {"shape": "Box", "size": [1, -1, 1]}})", "/mesh/size", "sizes of 0 or more"},
        {"too few segments", R"({"type": "MeshRenderer", "mesh": {"shape": "Sphere", "segments": 2}})", "/mesh/segments", "3 to 256 segments"},
        {"shape and asset", R"({"type": "MeshRenderer", "mesh": {"shape": "Box", "mesh": {"asset": "assets/fx/quad.json"}}})", "/mesh/mesh", "either a shape or a mesh asset"},
        {"material of another type", R"({"type": "MeshRenderer", "material": {"asset": "assets/fx/quad.json"}})", "/material", "an asset of type Engine::Material"},
        {"negative bar size", R"({"type": "FilledBar", "size": [1, -0.1]})", "/size", "a size of 0 or more in both axes"},
        {"negative bar border", R"({"type": "FilledBar", "border": -0.01})", "/border", "a border of 0 or more"},
        {"bar filled past 1", R"({"type": "FilledBar", "fillAmount": 1.5})", "/fillAmount", "a fill amount from 0 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // One object with one component, so the error's pointer has to begin with
        // /objects/0/components/0.
        std::string text = std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}";
        try {
            Content::BuildFromText(text, "scenes/bad.scene.json");
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.pointer(), std::string("/objects/0/components/0") + c.pointer) << e.what();
            // The expected text is matched as a part of the message, so words around it may
            // change; the pointer above has to match exactly.
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(FxContentTest, ABadMeshFileIsRefusedWithThePlaceOfTheFault) {
    struct Case {
        const char* what;
        const char* text;
        const char* pointer;
        const char* expected;
    };
    // Indices count from 0, so with three vertices 3 is the first bad one, and without bones even
    // bone index 0 is bad. Parents have to come before their children, which rules out cycles and
    // lets bones be worked through in order. Pointers here start at the mesh file's own root.
    const Case cases[] = {
        {"index past the vertices", R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1, 3]})",
         "/indices", "each naming a vertex"},
        {"not whole triangles", R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0, 1]})",
         "/indices", "a multiple of 3"},
        {"normals of the wrong count", R"({"type": "Mesh", "vertices": [[0,0,0],[1,0,0],[0,1,0]], "normals": [[0,1,0]]})",
         "/normals", "one per vertex"},
        {"uvs of the wrong count", R"({"type": "Mesh", "vertices": [[0,0,0]], "uvs": [[0,0],[1,1]]})", "/uvs", "one per vertex"},
        {"negative bone index", R"({"type": "Mesh", "vertices": [[0,0,0]], "bones": [{"name": "A"}], "boneIndices": [-1]})",
         "/boneIndices", "naming a bone of the mesh"},
        {"bone index past the bones", R"({"type": "Mesh", "vertices": [[0,0,0]], "bones": [{"name": "A"}], "boneIndices": [1]})",
         "/boneIndices", "naming a bone of the mesh"},
        {"bone indices without bones", R"({"type": "Mesh", "vertices": [[0,0,0]], "boneIndices": [0]})", "/boneIndices",
         "naming a bone of the mesh"},
        {"parent after its child", R"({"type": "Mesh", "bones": [{"name": "A", "parent": 1}, {"name": "B"}]})", "/bones",
         "each parent -1 or an earlier bone"},
        {"a bone its own parent", R"({"type": "Mesh", "bones": [{"name": "A", "parent": 0}]})", "/bones", "an earlier bone"},
        {"two bones of one name", R"({"type": "Mesh", "bones": [{"name": "A"}, {"name": "A"}]})", "/bones", "distinct names"},
        {"colours of the wrong count", R"({"type": "Mesh", "vertices": [[0,0,0]], "colors": ["#ffffff", "#ffffff"]})",
         "/colors", "one per vertex"},
        {"a part on a missing bone", R"({"type": "Mesh", "bones": [{"name": "A"}], "parts": [{"bone": "B", "shape": "Box"}]})",
         "/parts", "on a bone of the mesh"},
        {"a part naming a mesh file", R"({"type": "Mesh", "parts": [{"mesh": {"asset": "assets/fx/bad12.json"}}, {"shape": "Box"}]})",
         "/parts", "each a procedural shape"},
        {"a part beside inline vertices", R"({"type": "Mesh", "vertices": [[0,0,0]], "parts": [{"shape": "Box"}]})", "/parts",
         "instead of inline vertices"},
    };
    // Forty of the roundest spheres come to more vertices than a mesh of parts may have.
    std::string huge = R"({"type": "Mesh", "parts": [)";
    // By the sphere's counts a mesh of 256 segments has 129 rows of 257 vertices, 33153. Forty of
    // them make 1326120, above the limit of 1048576, which 31 spheres would still meet. The
    // separator is left out before the first part, as JSON allows no stray comma.
    for (int i = 0; i < 40; ++i) huge += std::string(i ? ", " : "") + R"({"shape": "Sphere", "segments": 256})";
    huge += "]}";
    std::vector<Case> all(std::begin(cases), std::end(cases));
    // The row keeps a pointer into huge, so that string must stay alive and unchanged until the
    // loop is done.
    all.push_back({"too many vertices from parts", huge.c_str(), "/parts", "at most 1048576 vertices in all"});
    // Numbers the files by row. The row of a part naming a mesh file is number 12 and refers to
    // bad12.json, its own file, so a row inserted before it means changing that name too.
    int n = 0;
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        std::string path = "assets/fx/bad" + std::to_string(n++) + ".json";
        Write(path, c.text);
        try {
            Content::LoadAsset(path);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_EQ(e.pointer(), c.pointer) << e.what();
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}
