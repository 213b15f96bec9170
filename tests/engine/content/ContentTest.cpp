/*
 * Builds object trees from small JSON files and checks what comes out. The fixture registers the
 * test types, writes a layers file, an asset and a template into a temporary folder and points
 * Content at it; a test then adds files of its own and loads them. Keep carries fields of many
 * kinds, and its static counter tells a detached build from a tree that came to life in a World.
 * Good content is compared field by field, refused content by the file, JSON pointer and
 * expectation in the ContentError, and copies by comparing text descriptions of two trees. The
 * record JSON test at the end uses neither the folder nor the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "engine/content/Content.h"
#include "engine/content/RecordJson.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// The enumerators count from 0, and the name table below repeats those numbers by hand, so a new
// or moved enumerator needs a matching entry there.
enum class Mood { Calm, Angry };
}  // namespace

template <>
struct Engine::EnumNames<Mood> {
    // Content spells the enum by these names, so "Angry" reads as 1, which is Mood::Angry. The
    // order shows in the error text as well: a wrong name is answered with "one of Calm, Angry".
    static constexpr std::array<EnumEntry, 2> entries{{{"Calm", 0}, {"Angry", 1}}};
};

namespace {

// A plain record with no base class: Reflect is not virtual and the type is not registered. It
// serves both as a nested field of Keep and, by itself, as the subject of ToJson and FromJson.
struct HealthRecord {
    int _max = 10;
    int _current = 10;
    void Reflect(Reflector& r) {
        Field(r, "_max", _max);
        Field(r, "_current", _current);
    }
};

// Needs the "type" member in its file to be picked by name. The default speed of 1 differs from
// the 3.5 in assets/fast.json, so a field that was not read shows up.
class Tuning : public Asset {
public:
    float speed = 1;
    std::vector<std::string> tags;
    void Reflect(Reflector& r) override {
        Field(r, "speed", speed);
        Field(r, "tags", tags);
    }
};

// An asset that refers to other assets and to a template.
class Chain : public Asset {
public:
    // A reference to its own type lets two asset files point at each other, which the failed-load
    // test uses to form a ring.
    Ref<Chain> next;
    TemplateRef spawn;
    float speed = 1;
    void Reflect(Reflector& r) override {
        Field(r, "next", next);
        Field(r, "spawn", spawn);
        Field(r, "speed", speed);
    }
};

// Base of a record that is held by pointer, where the "type" member in the JSON picks the derived
// class. SetUp registers Circle, not Shape, so "Circle" is the name that content can use here.
struct Shape : Object {
    virtual void Reflect(Reflector&) {}
};
struct Circle : Shape {
    float radius = 1;
    // The check runs on the value that was read, and its text becomes the expectation in the
    // error: 0 passes, while -1 is reported at .../shape/radius as "a radius of 0 or more".
    void Reflect(Reflector& r) override { Field(r, "radius", radius, [](float v) { return v >= 0; }, "a radius of 0 or more"); }
};

// The component under test in nearly all cases here. The names given to Field are the JSON keys
// and also the last part of the error pointers, so renaming one means changing the literals in the
// tests too.
class Keep : public Component {
public:
    HealthRecord _health;
    int _sizeX = 0;
    Mood mood = Mood::Calm;
    Vec3 offset;
    LayerMask mask;
    Ref<Keep> buddy;
    Ref<Transform> target;
    Ref<SceneObject> marker;
    Ref<Tuning> tuning;
    TemplateRef spawn;
    // Ref<Object> takes in scene objects, components and assets alike, so one list can mix all
    // three kinds, as the good scene does.
    std::vector<Ref<Object>> links;
    std::unique_ptr<Shape> shape;
    // True by default so that ordinary content passes; a test sets it to false to make a component
    // fail although each of its fields was readable.
    bool valid = true;
    // Shared by all Keeps in the process, so SetUp has to put it back to 0 before a test can rely
    // on exact counts.
    static inline int created = 0;

    void Reflect(Reflector& r) override {
        Field(r, "_health", _health);
        Field(r, "_sizeX", _sizeX);
        Field(r, "mood", mood);
        Field(r, "offset", offset);
        Field(r, "mask", mask);
        Field(r, "buddy", buddy);
        Field(r, "target", target);
        Field(r, "marker", marker);
        Field(r, "tuning", tuning);
        Field(r, "spawn", spawn);
        Field(r, "links", links);
        Field(r, "shape", shape);
        Field(r, "valid", valid);
    }
    // An empty string accepts the component. A non-empty one is the expectation, reported at the
    // pointer of the component itself, such as /objects/0/components/0, because it concerns the
    // whole and not one field.
    std::string ValidateContent() const override { return valid ? "" : "a Keep marked valid"; }

protected:
    // Counts creation steps and not constructor calls. Keeps built by BuildScene exist without
    // being counted until a World brings them to life.
    void OnCreate() override { ++created; }
};

class ContentTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process share the path, which is why SetUp empties it first.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sk-content-" + std::to_string(::getpid()));
    // The files have to be on disk before SetRoot, since that call reads assets/layers.json and
    // throws if it is bad. Registration is repeated for each test in the process, so adding the
    // same name again has to be accepted.
    void SetUp() override {
        auto& reg = TypeRegistry::Instance();
        reg.AddComponent<Keep>("Keep");
        reg.AddAsset<Tuning>("Tuning");
        reg.AddAsset<Chain>("Chain");
        reg.AddRecord<Circle>("Circle");
        // Clears what a run that ended before TearDown left behind; a folder that does not exist
        // is no error for remove_all.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "assets");
        // Castle is layer 8 and Enemy is layer 9; the scene tests below count on these two
        // numbers.
        Write("assets/layers.json", R"({"layers": {"Castle": 8, "Enemy": 9}})");
        Write("assets/fast.json", R"({"type": "Tuning", "speed": 3.5, "tags": ["a", "b"]})");
        // Holds two Keeps, on Tower and on Cloth, so one active copy adds 2 to Keep::created. The
        // buddy reference names an object without naming a component; for a Ref<Keep> field it
        // resolves to the Keep on that object, here the very one that holds it.
        Write("templates/tower.json", R"({"objects": [
            {"id": "top", "name": "Tower", "components": [{"type": "Keep", "_sizeX": 1, "buddy": {"ref": "top"}}],
             "children": [{"id": "flag", "name": "Flag", "children": [{"name": "Cloth", "components": [{"type": "Keep"}]}]}]}]})");
        Content::SetRoot(dir);
        Keep::created = 0;
        // Log::Contains in the tests looks through what was captured from here on; TearDown ends
        // the capture.
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        std::filesystem::remove_all(dir);
    }
    // The folder part of rel must exist already. The stream is a temporary that closes at the end
    // of the statement, so the text is fully on disk before a loader opens the file.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
};

// Castle refers to "gate", which comes later in the text as its child, so references can be
// resolved only once the objects exist. The override on Cloth points to "castle", an id of this
// scene and not of the template, while the template's own "top" is not visible as an id here.
// Override keys are paths below the instance, with "" for its root.
constexpr const char* kGoodScene = R"({"objects": [
  {"id": "castle", "name": "Castle", "layer": "Castle", "position": [1, 2, 3], "rotation": [0, 90, 0],
   "components": [{"type": "Keep", "_health": {"_max": 100, "_current": 50}, "_sizeX": 6, "mood": "Angry",
                   "offset": [0, 1, 0], "mask": ["Enemy", "Default"], "buddy": {"ref": "gate", "component": "Keep"},
                   "target": {"ref": "gate"}, "marker": {"ref": "gate"}, "tuning": {"asset": "assets/fast.json"},
                   "spawn": {"template": "templates/tower.json"},
                   "links": [{"ref": "gate"}, {"ref": "gate", "component": "Keep"}, {"asset": "assets/fast.json"}],
                   "shape": {"type": "Circle", "radius": 2}}],
   "children": [{"id": "gate", "name": "Gate", "active": false, "components": [{"type": "Keep"}]}]},
  {"instance": "templates/tower.json", "name": "EastTower", "position": [10, 0, 0],
   "overrides": {"": {"Keep": {"_sizeX": 7}}, "Flag/Cloth": {"active": false, "Keep": {"marker": {"ref": "castle"}}}}}
]})";

TEST_F(ContentTest, SceneLoadsWithReferencesAssetsTemplatesAndOverrides) {
    Write("scenes/good.scene.json", kGoodScene);
    // The bare name "good" stands for scenes/good.scene.json under the root. The returned pointers
    // own the trees, so the raw pointers taken below last as long as roots does.
    auto roots = Content::BuildScene("good");
    ASSERT_EQ(roots.size(), 2u);
    SceneObject* castle = roots[0].get();
    EXPECT_EQ(castle->layer(), 8);
    EXPECT_EQ(castle->transform()->localPosition(), (Vec3{1, 2, 3}));
    Keep* k = castle->GetComponent<Keep>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->_health._max, 100);
    EXPECT_EQ(k->_health._current, 50);
    EXPECT_EQ(k->mood, Mood::Angry);
    // "Enemy" is layer 9 and "Default" is layer 0, which gives 512 + 1 = 513; the order of names
    // in the list does not matter.
    EXPECT_EQ(k->mask.bits, (1u << 9) | 1u);
    SceneObject* gate = castle->FindChild("Gate");
    EXPECT_FALSE(gate->activeSelf());
    // The same id gives three results by the type of the field: the Keep on Gate for buddy, its
    // Transform for target and the object itself for marker.
    EXPECT_EQ(k->buddy.get(), gate->GetComponent<Keep>());
    EXPECT_EQ(k->target.get(), gate->transform());
    EXPECT_EQ(k->marker.get(), gate);
    ASSERT_NE(k->tuning.get(), nullptr);
    EXPECT_EQ(k->tuning->speed, 3.5f);
    EXPECT_EQ(k->tuning->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(k->tuning.get(), Content::LoadAsset("assets/fast.json"));  // one shared asset
    EXPECT_EQ(k->spawn.path(), "templates/tower.json");
    // The size is asserted first because the next lines index the list. The element type Object
    // accepts all of these, so a bare "ref" yields the scene object and a component has to be
    // asked for by name.
    ASSERT_EQ(k->links.size(), 3u);
    EXPECT_EQ(k->links[0].get(), gate);
    EXPECT_EQ(k->links[1].get(), gate->GetComponent<Keep>());
    EXPECT_EQ(k->links[2].get(), k->tuning.get());
    // Proves the concrete type before the static_cast on the next line reads a Circle member
    // through it.
    ASSERT_NE(dynamic_cast<Circle*>(k->shape.get()), nullptr);
    EXPECT_EQ(static_cast<Circle*>(k->shape.get())->radius, 2.0f);

    SceneObject* tower = roots[1].get();
    EXPECT_EQ(tower->name(), "EastTower");
    EXPECT_EQ(tower->transform()->localPosition(), (Vec3{10, 0, 0}));
    // The template says 1 and the override under "" says 7. The override replaces just this field:
    // buddy, checked next, still has the value from the template.
    EXPECT_EQ(tower->GetComponent<Keep>()->_sizeX, 7);
    EXPECT_EQ(tower->GetComponent<Keep>()->buddy.get(), tower->GetComponent<Keep>());  // template's own ref
    // The path starts below tower, so the instance name EastTower is not part of it.
    SceneObject* cloth = tower->Find("Flag/Cloth");
    ASSERT_NE(cloth, nullptr);
    EXPECT_FALSE(cloth->activeSelf());
    EXPECT_EQ(cloth->GetComponent<Keep>()->marker.get(), castle);
    EXPECT_EQ(Keep::created, 0);  // detached: nothing ran yet
}

// Each case is one short scene with one thing wrong. The error must place it by a JSON pointer
// into the scene and say what was expected, including the value found where the case asks for it.
// In a pointer a slash within a key is written ~1, hence Flag~1Nope for the key "Flag/Nope".
TEST_F(ContentTest, EachKindOfBadContentNamesFilePointerAndExpectation) {
    struct Case {
        const char* what;
        std::string text;
        std::string pointer;
        std::string expected;
    } cases[] = {
        {"malformed JSON", R"({"objects": [ {"name": "A",  ]})", "/", "well-formed JSON (line 1"},
        {"unknown type", R"({"objects": [{"components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
         "a registered component type, got \"Nope\""},
        {"unknown field", R"({"objects": [{"components": [{"type": "Keep", "_sizeY": 1}]}]})",
         "/objects/0/components/0/_sizeY", "a known field"},
        {"unknown object field", R"({"objects": [{"nmae": "A"}]})", "/objects/0/nmae", "a known field"},
        {"wrong value type", R"({"objects": [{"components": [{"type": "Keep", "_sizeX": "six"}]}]})",
         "/objects/0/components/0/_sizeX", "an integer, got a string"},
        {"fraction for an int", R"({"objects": [{"components": [{"type": "Keep", "_sizeX": 2.7}]}]})",
         "/objects/0/components/0/_sizeX", "an integer, got 2.7"},
        {"int out of range", R"({"objects": [{"components": [{"type": "Keep", "_sizeX": 3000000000}]}]})",
         "/objects/0/components/0/_sizeX", "an integer in the 32-bit range"},
        {"nested record field", R"({"objects": [{"components": [{"type": "Keep", "_health": {"_max": true}}]}]})",
         "/objects/0/components/0/_health/_max", "an integer, got a boolean"},
        {"bad enum", R"({"objects": [{"components": [{"type": "Keep", "mood": "Happy"}]}]})",
         "/objects/0/components/0/mood", "one of Calm, Angry, got \"Happy\""},
        {"dangling reference", R"({"objects": [{"components": [{"type": "Keep", "buddy": {"ref": "ghost"}}]}]})",
         "/objects/0/components/0/buddy", "the id of an object in this file, got \"ghost\""},
        {"reference of the wrong kind", R"({"objects": [{"id": "a", "components": [{"type": "Keep", "buddy": {"ref": "b"}}]}, {"id": "b"}]})",
         "/objects/0/components/0/buddy", "has none"},
        {"missing asset", R"({"objects": [{"components": [{"type": "Keep", "tuning": {"asset": "assets/none.json"}}]}]})",
         "/objects/0/components/0/tuning", "an existing, readable file: \"assets/none.json\""},
        {"missing template", R"({"objects": [{"instance": "templates/none.json"}]})", "/objects/0/instance",
         "an existing template file"},
        {"path outside content", R"({"objects": [{"components": [{"type": "Keep", "tuning": {"asset": "../etc/passwd"}}]}]})",
         "/objects/0/components/0/tuning", "a relative path inside the content folder"},
        {"duplicate key", R"({"objects": [{"name": "A", "name": "B"}]})", "/objects/0/name", "\"name\" appears twice"},
        {"number beyond the double range", R"({"objects": [{"position": [0, 1e400, 0]}]})", "/objects/0/position/1",
         "a number in the double range, got 1e400"},
        {"negative number beyond the double range", R"({"objects": [{"components": [{"type": "Keep", "_sizeX": -1e400}]}]})",
         "/objects/0/components/0/_sizeX", "a number in the double range, got -1e400"},
        {"asset path naming a folder", R"({"objects": [{"components": [{"type": "Keep", "tuning": {"asset": "assets"}}]}]})",
         "/objects/0/components/0/tuning", "a file, not a folder: \"assets\""},
        {"template path naming a folder", R"({"objects": [{"instance": "templates"}]})", "/objects/0/instance",
         "a file, not a folder: \"templates\""},
        {"template reference naming a folder", R"({"objects": [{"components": [{"type": "Keep", "spawn": {"template": "scenes"}}]}]})",
         "/objects/0/components/0/spawn", "a file, not a folder: \"scenes\""},
        {"duplicate id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id", "an id used once"},
        {"unknown layer", R"({"objects": [{"layer": "Sky"}]})", "/objects/0/layer", "a known layer name"},
        {"validated field", R"({"objects": [{"components": [{"type": "Keep", "shape": {"type": "Circle", "radius": -1}}]}]})",
         "/objects/0/components/0/shape/radius", "a radius of 0 or more"},
        {"component check", R"({"objects": [{"components": [{"type": "Keep", "valid": false}]}]})",
         "/objects/0/components/0", "a Keep marked valid"},
        {"override of a missing path", R"({"objects": [{"instance": "templates/tower.json", "overrides": {"Flag/Nope": {}}}]})",
         "/objects/0/overrides/Flag~1Nope", "the path of an object"},
        {"too deep", std::string(R"({"objects": [{"components": [{"type": "Keep", "_health": )") + std::string(100, '[') +
                         std::string(100, ']') + "}]}]}",
         "/objects/0/components/0/_health" + [] {
             std::string p;
             // The top object, the objects array, the object, its components array and the
             // component take 5 levels, and the value of _health is the 6th. A pointer with n
             // steps of /0 below it is therefore at level 6 + n, and 59 steps give 65, the first
             // level past the limit of 64.
             for (int i = 0; i < 59; ++i) p += "/0";
             return p;
         }(),
         "nesting no deeper than 64 levels"},
    };
    for (auto& c : cases) {
        // Names the case in the failure output; without it a failed check in this loop would show
        // the same source line for each case.
        SCOPED_TRACE(c.what);
        try {
            // The second argument is just the name to report; the text comes from memory and no
            // such file is written.
            Content::BuildFromText(c.text, "scenes/bad.scene.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            // Malformed text has no value to point to, so its pointer may be empty; that is
            // treated as "/" to match the table.
            EXPECT_EQ(e.pointer().empty() ? "/" : e.pointer(), c.pointer) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            // Also holds when the fault is in a referenced asset or template path: the scene that
            // refers to it is named, which is where the author has to look.
            EXPECT_EQ(e.file(), "scenes/bad.scene.json");
        }
    }
}

// A refused load must leave no trace. The call returns false at once, the old scene goes on in
// later frames, and the reason is in the log with file and pointer.
TEST_F(ContentTest, BadSceneKeepsTheRunningSceneAndAddsNothing) {
    World world;
    // Connects LoadScene of this world to Content; the scene names used below then resolve to
    // files.
    Content::Install(world);
    Write("scenes/good.scene.json", kGoodScene);
    // The first object is correct and the fault is in the second, so a loader that added objects
    // as it went would leave "Half" behind.
    Write("scenes/broken.scene.json", R"({"objects": [{"name": "Half", "components": [{"type": "Keep"}]}, {"components": [{"type": "Nope"}]}]})");
    ASSERT_TRUE(world.LoadScene("good"));
    // The accepted scene is brought in by this frame, so the count read on the next line is the
    // baseline for the comparison below.
    world.Frame(1.0 / 60);
    int created = Keep::created;
    EXPECT_FALSE(world.LoadScene("broken"));
    EXPECT_FALSE(world.LoadScene("nothere"));
    EXPECT_FALSE(world.LoadScene("../escape"));
    Write("scenes/huge.scene.json", R"({"objects": [{"name": "Far", "position": [1e400, 0, 0]}]})");
    EXPECT_FALSE(world.LoadScene("huge"));
    // A load takes effect in a frame and not in the call, so the checks below would prove nothing
    // without running one more.
    world.Frame(1.0 / 60);
    EXPECT_EQ(world.sceneName(), "good");
    EXPECT_EQ(world.Find("Half"), nullptr);
    EXPECT_EQ(Keep::created, created);
    EXPECT_TRUE(Log::Contains("scenes/broken.scene.json: /objects/1/components/0/type", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("scenes/nothere.scene.json", LogLevel::Error));
    EXPECT_TRUE(Log::Contains("scenes/huge.scene.json: /objects/0/position/0: a number in the double range", LogLevel::Error));
}

TEST_F(ContentTest, OnlyRegularFilesInsideTheContentFolderAreRead) {
    // Made by adding to the string and not with the / operator, so the file lies beside the folder
    // and not in it. TearDown does not reach it, hence the explicit removal at the end.
    std::filesystem::path outside = dir.string() + "-outside.json";
    std::ofstream(outside) << R"({"type": "Tuning", "speed": 9})";
    // Opening a pipe for reading blocks until something writes to it, and nothing does here. A
    // loader that opened it before looking at its kind would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "assets/pipe.json").c_str(), 0600), 0);
    // The target is an endless device outside the folder; the case expects the complaint about the
    // place, not the one about the kind of file.
    std::filesystem::create_symlink("/dev/zero", dir / "assets/zero.json");
    std::filesystem::create_symlink(outside, dir / "assets/out.json");
    // A relative link target is resolved from the folder of the link, so this leads to
    // assets/fast.json.
    std::filesystem::create_symlink("fast.json", dir / "assets/alias.json");
    std::ofstream(dir / "assets/huge.json") << " ";
    // 33 << 20 is 34603008 bytes, just over the limit of 32 MB, 33554432 bytes. resize_file needs
    // an existing file, which is why one space is written first.
    std::filesystem::resize_file(dir / "assets/huge.json", 33u << 20);  // sparse: no real 33 MB written
    struct Case {
        const char* asset;
        const char* expected;
    } cases[] = {
        {"assets/pipe.json", "a regular file (not a pipe or a device)"},
        {"assets/zero.json", "a file inside the content folder"},
        {"assets/out.json", "a file inside the content folder (a link leads out of it)"},
        {"assets/huge.json", "a file of at most 32 MB"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.asset);
        // Two raw strings with the path set between them; the first ends with the opening quote of
        // the asset value and the second starts with the closing one.
        std::string scene = std::string(R"({"objects": [{"components": [{"type": "Keep", "tuning": {"asset": ")") + c.asset +
                            R"("}}]}]})";
        try {
            Content::BuildFromText(scene, "scenes/files.scene.json");
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "scenes/files.scene.json");
            // The pointer leads to the field that names the asset, because the scene is what has
            // to be corrected.
            EXPECT_EQ(e.pointer(), "/objects/0/components/0/tuning");
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
    // A link that stays inside the folder is an ordinary file.
    EXPECT_EQ(Content::LoadAsset<Tuning>("assets/alias.json")->speed, 3.5f);
    std::filesystem::remove(outside);
}

// The table holds the file text, the pointer and a part of the message. 4294967297 is 2^32 + 1 and
// -4294967295 is -2^32 + 1; cut down to 32 bits both become 1 and would pass as a layer, so the
// range has to be checked before narrowing. 3.0 is refused although its value is whole.
TEST_F(ContentTest, ABadLayersFileFailsTheLoadAndSetsNoName) {
    const char* cases[][3] = {
        {R"({"layers": {"Sky": 4294967297}})", "/layers/Sky", "a layer number 0..31, got 4294967297"},
        {R"({"layers": {"Sky": -4294967295}})", "/layers/Sky", "a layer number 0..31"},
        {R"({"layers": {"Sky": 32}})", "/layers/Sky", "a layer number 0..31"},
        {R"({"layers": {"Sky": 3.0}})", "/layers/Sky", "a layer number 0..31"},
        {R"({"layers": {"Moon": 12, "Sky": "13"}})", "/layers/Sky", "a layer number 0..31"},
        {R"({"layers": {"Sky": 1e400}})", "/layers/Sky", "a number in the double range"},
        {R"({"layers": [1, 2]})", "/layers", "an object of layer numbers by name"},
        {R"({"layer": {"Sky": 3}})", "/layer", "only \"layers\" at the top"},
        {R"({"layers": {"Sky": 3})", "", "well-formed JSON"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Write("assets/layers.json", c[0]);
        try {
            // Reads the layers file just written, so the error comes from this call and no scene
            // is needed.
            Content::SetRoot(dir);
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "assets/layers.json");
            EXPECT_EQ(e.pointer(), c[1]);
            EXPECT_NE(std::string(e.what()).find(c[2]), std::string::npos) << e.what();
        }
        // -1 is the answer for a name that is not known. Moon has a valid number and stands before
        // the bad entry, so names may be set only after the whole file has passed.
        EXPECT_EQ(Layers::NameToLayer("Sky"), -1);
        EXPECT_EQ(Layers::NameToLayer("Moon"), -1);  // all or nothing
        // Layer 1 is where the two cut-down numbers would land, so its built-in name must still be
        // there.
        EXPECT_EQ(Layers::LayerToName(1), "TransparentFX");
    }
}

TEST_F(ContentTest, InstantiateCopiesTemplatesAndLiveObjectsWithTheirInnerReferences) {
    // Instantiate is given no world, so this one has to exist before the first call for the copies
    // to have a place to live.
    World world;
    TemplateRef tower(Content::LoadTemplate("templates/tower.json"));
    SceneObject* a = Instantiate(tower, Vec3{5, 0, 0}, Quat::Euler(0, 90, 0));
    ASSERT_NE(a, nullptr);
    // Tower and Cloth each hold a Keep and both are active, which makes 2.
    EXPECT_EQ(Keep::created, 2);  // created before Instantiate returns
    EXPECT_NEAR(a->transform()->position().x, 5, 1e-5);
    SceneObject* outside = world.CreateObject("outside");
    // The marker leads out of the tree and the 42 exists only in the live object. The second copy
    // must carry both over, which a rebuild from the template file could not do.
    a->GetComponent<Keep>()->marker = outside;
    a->GetComponent<Keep>()->_sizeX = 42;

    SceneObject* b = Instantiate(*a, Vec3{0, 0, 9}, Quat::identity());
    ASSERT_NE(b, nullptr);
    Keep* kb = b->GetComponent<Keep>();
    EXPECT_EQ(kb->_sizeX, 42);
    EXPECT_EQ(kb->buddy.get(), kb);          // inner reference points into the copy
    EXPECT_EQ(kb->marker.get(), outside);    // outer reference is kept
    EXPECT_NE(b->Find("Flag/Cloth"), nullptr);
    // Two Keeps for the copy of the template and two for the copy of the live object.
    EXPECT_EQ(Keep::created, 4);
}

// What a tree holds, with references written as paths below `root`, to compare two builds.
std::string Describe(const SceneObject& root) {
    // Turns a pointer into text that is the same in two separate builds. Assets give their path;
    // the rest give a kind and the names from below root downwards, so Gate's Keep becomes
    // "keep:/Gate" and the root object "object:". The kind keeps an object and its component apart
    // when their paths agree.
    auto where = [&](const Object* o) -> std::string {
        if (!o) return "null";
        if (auto* a = dynamic_cast<const Asset*>(o)) return a->path();
        const SceneObject* owner = dynamic_cast<const SceneObject*>(o);
        std::string kind = "object";
        if (auto* t = dynamic_cast<const Transform*>(o)) owner = t->sceneObject(), kind = "transform";
        if (auto* c = dynamic_cast<const Component*>(o)) owner = c->sceneObject(), kind = "keep";
        std::string path;
        // Walks upwards and puts each name in front. It stops at root without adding its name, or
        // runs to the top if the object lies outside the tree.
        for (const SceneObject* s = owner; s && s != &root; s = s->parent()) path = "/" + s->name() + path;
        return kind + ":" + path;
    };
    std::ostringstream out;
    // Parents come before their children, in a fixed order, so equal trees give equal text line by
    // line.
    root.VisitPreOrder([&](const SceneObject& o) {
        const Transform* t = o.transform();
        // Takes samples of the placement, not all of it: x and y of the position, y of the
        // rotation and x of the scale. The stream prints six significant digits, so smaller
        // differences do not show.
        out << where(&o) << " " << o.activeSelf() << o.layer() << " " << t->localPosition().x << "," << t->localPosition().y
            << " " << t->localRotation().y << " " << t->localScale().x << "\n";
        for (auto& c : o.components())
            if (auto* k = dynamic_cast<const Keep*>(c.get())) {
                out << "  " << k->_health._max << "/" << k->_health._current << " " << k->_sizeX << " "
                    << static_cast<int>(k->mood) << " " << k->offset.y << " " << k->mask.bits << " " << where(k->buddy.get())
                    << " " << where(k->target.get()) << " " << where(k->marker.get()) << " " << where(k->tuning.get())
                    << " " << k->spawn.path() << " " << k->valid;
                for (auto& l : k->links) out << " " << where(l.get());
                // The cast gives null for an empty shape as well as for another type, and the line
                // then just lacks this part.
                if (auto* circle = dynamic_cast<const Circle*>(k->shape.get())) out << " circle " << circle->radius;
                out << "\n";
            }
        return true;
    });
    return out.str();
}

// Copies come from what the template built once; they must hold what a build from the file holds,
// references inside the tree pointing into each copy and the overrides of inner instances applied.
TEST_F(ContentTest, ACopyHoldsWhatABuildFromTheFileHolds) {
    // An inner instance gets an id of its own, "cloth", so Castle can refer to the root of that
    // instance while an override inside it refers back to Castle. Both directions have to land in
    // the same copy.
    Write("templates/fort.json", R"({"objects": [
      {"id": "castle", "name": "Castle", "layer": "Castle", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Keep", "_health": {"_max": 100, "_current": 50}, "_sizeX": 6, "mood": "Angry",
                       "offset": [0, 1, 0], "mask": ["Enemy", "Default"], "buddy": {"ref": "gate", "component": "Keep"},
                       "target": {"ref": "gate"}, "marker": {"ref": "cloth"}, "tuning": {"asset": "assets/fast.json"},
                       "spawn": {"template": "templates/tower.json"},
                       "links": [{"ref": "gate"}, {"ref": "gate", "component": "Keep"}, {"asset": "assets/fast.json"}],
                       "shape": {"type": "Circle", "radius": 2}}],
       "children": [{"id": "gate", "name": "Gate", "active": false, "components": [{"type": "Keep"}]},
                    {"instance": "templates/tower.json", "id": "cloth", "name": "EastTower", "position": [10, 0, 0],
                     "overrides": {"": {"Keep": {"_sizeX": 7}}, "Flag/Cloth": {"active": false, "Keep": {"marker": {"ref": "castle"}}}}}]}]})");
    Write("scenes/fort.scene.json", R"({"objects": [{"instance": "templates/fort.json"}]})");
    // The vector from BuildScene is a temporary that lives until the end of this statement, long
    // enough for Describe to turn the tree into text; no pointer into it is kept.
    std::string fromFile = Describe(*Content::BuildScene("fort").front());
    // Makes sure that the description really contains an inner reference; two trees that had both
    // lost it would compare equal too.
    EXPECT_NE(fromFile.find("keep:/Gate"), std::string::npos);
    World world;
    TemplateRef fort(Content::LoadTemplate("templates/fort.json"));
    SceneObject* a = Instantiate(fort);
    // A second copy from the same template shows that making the first one did not change what
    // copies are taken from.
    SceneObject* b = Instantiate(fort);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Describe(*a), fromFile);
    EXPECT_EQ(Describe(*b), fromFile);
    EXPECT_EQ(a->GetComponent<Keep>()->buddy.get(), a->FindChild("Gate")->GetComponent<Keep>());
    // Castle and EastTower run their creation step in each copy, so two copies make 4.
    EXPECT_EQ(Keep::created, 4);  // Gate and Flag/Cloth are inactive

    // After a content reload a new reference copies the new file; copies' template fields load afresh.
    Write("templates/tower.json", R"({"objects": [{"name": "Tower", "components": [{"type": "Keep", "_sizeX": 9}]}]})");
    Write("templates/fort.json", R"({"objects": [{"name": "Fort", "components": [{"type": "Keep", "_sizeX": 3, "spawn": {"template": "templates/tower.json"}}]}]})");
    // Drops the cached templates but not the one that fort still holds. So fort goes on giving 6
    // from the old file, a new load of the same path gives 3, and the spawn field of that new copy
    // leads to the new tower with 9.
    Content::ClearTemplateCache();
    EXPECT_EQ(Instantiate(fort)->GetComponent<Keep>()->_sizeX, 6);  // the reference held keeps its template
    SceneObject* c = Instantiate(TemplateRef(Content::LoadTemplate("templates/fort.json")));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetComponent<Keep>()->_sizeX, 3);
    SceneObject* d = Instantiate(c->GetComponent<Keep>()->spawn);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetComponent<Keep>()->_sizeX, 9);
}

// A type whose Reflect reads back less than it writes cannot be copied from what it wrote; its
// copies are built from the file.
class Lopsided : public Component {
public:
    int kept = 0, written = 0;
    void Reflect(Reflector& r) override {
        // While reading, this field is not declared, so "written" in the type's own output would
        // be an unknown field when read back. That is what makes a copy by way of its written form
        // impossible.
        if (!r.reading()) Field(r, "written", written);
        Field(r, "kept", kept);
    }
};

TEST_F(ContentTest, ATypeThatReadsOtherwiseThanItWritesIsCopiedFromTheFile) {
    TypeRegistry::Instance().AddComponent<Lopsided>("Lopsided");
    Write("templates/lop.json", R"({"objects": [{"name": "L", "components": [{"type": "Lopsided", "kept": 4}]}]})");
    World world;
    SceneObject* o = Instantiate(TemplateRef(Content::LoadTemplate("templates/lop.json")));
    ASSERT_NE(o, nullptr);
    // The default is 0, so 4 can only have come from the file.
    EXPECT_EQ(o->GetComponent<Lopsided>()->kept, 4);
}

// The child is an instance of the file that is being loaded. This has to end in an error, since
// following it would need another copy at each level without end.
TEST_F(ContentTest, TemplatesThatContainThemselvesAreRefused) {
    Write("templates/loop.json", R"({"objects": [{"name": "L", "children": [{"instance": "templates/loop.json"}]}]})");
    EXPECT_THROW(Content::LoadTemplate("templates/loop.json"), ContentError);
}

// The failing file is loaded first; an asset it brought in refers back to it. Afterwards neither
// may be found in the cache: the second one loads afresh and fails in the same way.
TEST_F(ContentTest, AFailedLoadLeavesNothingItBroughtInCached) {
    struct Case {
        const char* what;
        const char* failing;
        const char* broughtIn;
    } cases[] = {
        {"an asset", "assets/bad-a.json", "assets/back-to-a.json"},
        {"a template", "templates/bad-t.json", "assets/back-to-t.json"},
    };
    // Reflect reads next before speed, so the other asset is brought in before the string in speed
    // makes this load fail.
    Write("assets/bad-a.json", R"({"type": "Chain", "next": {"asset": "assets/back-to-a.json"}, "speed": "fast"})");
    Write("assets/back-to-a.json", R"({"type": "Chain", "next": {"asset": "assets/bad-a.json"}})");
    Write("templates/bad-t.json", R"({"objects": [{"name": "T", "components": [
        {"type": "Keep", "tuning": {"asset": "assets/back-to-t.json"}, "valid": false}]}]})");
    Write("assets/back-to-t.json", R"({"type": "Chain", "spawn": {"template": "templates/bad-t.json"}})");
    for (auto& c : cases) {
        // The folder in the path decides which of the two loaders is used for the failing file.
        if (std::string(c.failing).starts_with("assets/"))
            EXPECT_THROW(Content::LoadAsset(c.failing), ContentError) << c.what;
        else
            EXPECT_THROW(Content::LoadTemplate(c.failing), ContentError) << c.what;
        // The brought-in file has no fault of its own apart from what it refers to. It would load
        // without error if either file had stayed in the cache.
        EXPECT_THROW(Content::LoadAsset(c.broughtIn), ContentError) << c.what;
    }
}

TEST_F(ContentTest, ACopyOfALiveObjectKeepsNonFiniteValues) {
    World world;
    SceneObject* o = world.CreateObject("o");
    Keep* k = o->AddComponent<Keep>();
    const float inf = std::numeric_limits<float>::infinity();
    // JSON has no number for these three, so they test that copying a live object does not lose
    // what the text form cannot say.
    k->offset = {std::nanf(""), inf, -inf};
    SceneObject* copy = Instantiate(*o);
    ASSERT_NE(copy, nullptr);
    Vec3 v = copy->GetComponent<Keep>()->offset;
    // NaN is not equal even to itself, so it needs isnan, while the infinities can be compared
    // directly.
    EXPECT_TRUE(std::isnan(v.x));
    EXPECT_EQ(v.y, inf);
    EXPECT_EQ(v.z, -inf);
    // Authored content still refuses them.
    EXPECT_THROW(Content::BuildFromText(R"({"objects": [{"components": [{"type": "Keep", "offset": [0, 1e39, 0]}]}]})",
                                        "scenes/x.json"),
                 ContentError);
}

TEST(RecordJsonTest, RoundTripsCompactlyAndIgnoresUnknownMembers) {
    HealthRecord h;
    h._max = 7;
    h._current = 3;
    // Compact means no spaces. The keys come out in alphabetical order, _current first, although
    // Reflect lists _max first.
    EXPECT_EQ(ToJson(h), R"({"_current":3,"_max":7})");
    HealthRecord back;
    // Here the unknown member "extra" is passed over, whereas a scene or asset with an unknown
    // field is refused.
    FromJson(R"({"_max": 9, "_current": 4, "extra": [1, 2]})", back);
    EXPECT_EQ(back._max, 9);
    EXPECT_EQ(back._current, 4);
    // Cut-off text and a value of the wrong type both arrive as std::runtime_error, so a caller
    // can catch one type for both.
    EXPECT_THROW(FromJson("{\"_max\": ", back), std::runtime_error);
    EXPECT_THROW(FromJson(R"({"_max": "nine"})", back), std::runtime_error);
}

}  // namespace
