/*
 * Checks which material a renderer draws with, when the world lists and shows it, and how it gets
 * its mesh. Both kinds of renderer start on one shared material, so a change made through one can
 * be looked for in the other. Asking a renderer for its own material makes a private copy that
 * takes over drawing until another shared one is set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/FxWorld.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/SkinnedMeshRenderer.h"

using namespace Engine;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGreen{0, 1, 0, 1};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFxTypes();
        shared.name("assets/materials/body.json");
        a = world.CreateObject("A")->AddComponent<MeshRenderer>();
        b = world.CreateObject("B")->AddComponent<SkinnedMeshRenderer>();
        a->sharedMaterial(&shared);
        b->sharedMaterial(&shared);
    }
    World world;
    Material shared;
    MeshRenderer* a = nullptr;
    SkinnedMeshRenderer* b = nullptr;
};

// Looks in the list kept by FxWorld, which is a separate question from visible(): a disabled
// renderer stays listed, while one on an inactive object is taken out.
bool Listed(World& w, Renderer* r) {
    auto list = w.System<FxWorld>().renderers();
    return std::find(list.begin(), list.end(), r) != list.end();
}

}  // namespace

TEST_F(RendererTest, ChangingASharedMaterialReachesEveryRendererUsingIt) {
    a->sharedMaterial()->color(kRed);
    EXPECT_EQ(b->drawnMaterial()->color(), kRed);
    EXPECT_EQ(b->sharedMaterial(), a->sharedMaterial());
}

TEST_F(RendererTest, AnInstanceIsTheRenderersOwnAndCutsItOffFromTheShared) {
    shared.color(kRed);
    Material* own = a->material();
    EXPECT_NE(own, &shared);
    EXPECT_EQ(own->color(), kRed);  // starts as a copy
    EXPECT_EQ(a->material(), own);  // made once
    own->color(kBlue);
    EXPECT_EQ(a->drawnMaterial()->color(), kBlue);
    EXPECT_EQ(b->drawnMaterial()->color(), kRed);
    EXPECT_EQ(shared.color(), kRed);
    // Changed after the copy was made, so the instance must stay blue while sharedMaterial() still
    // returns the original.
    shared.color(kGreen);
    EXPECT_EQ(a->drawnMaterial()->color(), kBlue);
    EXPECT_EQ(a->sharedMaterial(), &shared);

    // Setting a shared material (a dying enemy's) replaces the instance too.
    Material die;
    a->sharedMaterial(&die);
    EXPECT_EQ(a->drawnMaterial(), &die);
}

TEST_F(RendererTest, WithoutAnyMaterialTheInstanceIsADefaultOne) {
    MeshRenderer* bare = world.CreateObject("Bare")->AddComponent<MeshRenderer>();
    // Has to come before the call to material(), which creates the instance and so makes the drawn
    // material non-null.
    EXPECT_EQ(bare->drawnMaterial(), nullptr);
    EXPECT_EQ(bare->material()->color(), Color{});
    EXPECT_EQ(bare->drawnMaterial(), bare->material());
}

TEST_F(RendererTest, ActiveRenderersAreListedForDrawingAndDisabledOnesAreNotVisible) {
    EXPECT_TRUE(Listed(world, a));
    EXPECT_TRUE(a->visible());
    a->enabled(false);
    EXPECT_FALSE(a->visible());
    EXPECT_TRUE(Listed(world, a));
    b->sceneObject()->SetActive(false);
    EXPECT_FALSE(Listed(world, b));
    EXPECT_FALSE(b->visible());
    b->sceneObject()->SetActive(true);
    EXPECT_TRUE(Listed(world, b));
    world.Destroy(a->sceneObject());
    world.Frame(1.0f / 60);
    // With a destroyed, b is the one renderer left.
    EXPECT_EQ(world.System<FxWorld>().renderers().size(), 1u);
}

TEST_F(RendererTest, AMeshRendererDrawsTheMeshItsDescriptionNames) {
    EXPECT_EQ(a->mesh(), nullptr);
    MeshDescription box;
    box.shape = MeshShape::Box;
    box.size = {2, 2, 2};
    a->meshDescription(box);
    ASSERT_NE(a->mesh(), nullptr);
    // Four vertices for each of the six faces, as the faces do not share corners.
    EXPECT_EQ(a->mesh()->vertexCount(), 24);
}
