#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/SkinnedMeshRenderer.h"

using namespace Engine;

namespace {

// Model
//   Body   a 4 x 1 x 1 box; its -x end follows Left, its +x end follows Right
//   Left   at (-1, 0, 0)
//   Right  at (1, 0, 0)
class SkinnedMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFxTypes();
        Random::Seed(7);
        auto model = std::make_unique<SceneObject>("Model");
        auto body = std::make_unique<SceneObject>("Body");
        auto left = std::make_unique<SceneObject>("Left");
        auto right = std::make_unique<SceneObject>("Right");
        left->transform()->localPosition({-1, 0, 0});
        right->transform()->localPosition({1, 0, 0});
        skin = body->AddComponent<SkinnedMeshRenderer>();
        MeshDescription box;
        box.shape = MeshShape::Box;
        box.size = {4, 1, 1};
        skin->meshDescription(box);
        skin->bones({"Left", "Right"});
        model->AdoptChild(std::move(body));
        model->AdoptChild(std::move(left));
        model->AdoptChild(std::move(right));
        model->transform()->position({0, 0, 10});
        root = world.Attach(std::move(model));
        rightBone = root->FindChild("Right")->transform();
        leftBone = root->FindChild("Left")->transform();
    }

    World world;
    SceneObject* root = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
    Transform* leftBone = nullptr;
    Transform* rightBone = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(SkinnedMeshTest, EachVertexFollowsItsNearestBoneRigidly) {
    const Mesh* mesh = skin->mesh();
    ASSERT_EQ(skin->vertexCount(), 24);
    Vec3 rightAtBind = rightBone->position();
    rightBone->localPosition({1, 5, 0});
    rightBone->localRotation(Quat::Euler(0, 0, 90));
    root->transform()->position({0, 0, 20});

    const auto& deformed = skin->deformedVertices();
    ASSERT_EQ(deformed.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        Vec3 rest = mesh->vertices()[i] + Vec3{0, 0, 10};  // world position at bind time
        if (rest.x > 0) {
            EXPECT_EQ(skin->VertexBone(i), rightBone);
            ExpectNear(deformed[i], rightBone->position() + rightBone->rotation() * (rest - rightAtBind));
        } else {
            EXPECT_EQ(skin->VertexBone(i), leftBone);
            ExpectNear(deformed[i], rest + Vec3{0, 0, 10});  // only the model moved
        }
        ExpectNear(skin->DeformedVertex(i), deformed[i]);
    }
    // Normals turn with their bone: the +x face of the right end now faces +y.
    for (int i = 0; i < 24; ++i)
        if (mesh->normals()[i] == Vec3::right()) ExpectNear(skin->DeformedNormal(i), rightBone->rotation() * Vec3::right());
}

TEST_F(SkinnedMeshTest, BonesNamedByTheMeshOverrideTheNearestOne) {
    Mesh strip;
    strip.vertices({{-2, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    strip.indices({0, 1, 2});
    strip.boneIndices({1, 1, 0});
    MeshDescription d;
    d.mesh.reset(&strip);
    skin->meshDescription(d);
    EXPECT_EQ(skin->VertexBone(0), rightBone);
    EXPECT_EQ(skin->VertexBone(2), leftBone);
}

// Without bones the renderer keeps no per-vertex bone list, yet every vertex still follows its transform.
TEST_F(SkinnedMeshTest, WithoutBonesEveryVertexFollowsTheRenderersOwnTransform) {
    skin->bones({});
    const int count = static_cast<int>(skin->mesh()->vertices().size());
    ASSERT_GT(count, 0);
    EXPECT_EQ(skin->vertexCount(), count);
    Transform* own = skin->transform();
    own->localPosition({0, 3, 0});
    const Vec3 first = skin->mesh()->vertices()[0];
    ExpectNear(skin->DeformedVertex(0), first + Vec3{0, 3, 10});
    const auto& all = skin->deformedVertices();
    ASSERT_EQ(static_cast<int>(all.size()), count);
    ExpectNear(all[count - 1], skin->mesh()->vertices()[count - 1] + Vec3{0, 3, 10});
    EXPECT_EQ(skin->VertexBone(count - 1), own);
}

TEST_F(SkinnedMeshTest, ParticlesStartOnTheDeformedVerticesOfTheMeshGivenAfterCreation) {
    rightBone->localPosition({1, 5, 0});
    auto* fx = world.CreateObject("Shatter")->AddComponent<ParticleEffect>();
    fx->looping(false);
    fx->duration(1);
    fx->rateOverTime(0);
    fx->bursts({{0, 200}});
    fx->startSpeed(0);
    fx->startLifetime(10);
    fx->simulationSpace(ParticleSimulationSpace::World);
    fx->shape().type = EmissionShapeType::SkinnedMeshRenderer;
    // As a dying enemy does: the copy plays on creation, gets the mesh, then the model is hidden.
    fx->shape().skinnedMeshRenderer = skin;
    root->SetActive(false);
    world.Frame(1.0f / 60);

    ASSERT_EQ(fx->particleCount(), 200);
    const auto& deformed = skin->deformedVertices();
    std::set<std::tuple<float, float, float>> used;
    int onMovedEnd = 0;
    for (Vec3 p : fx->positions()) {
        float best = 1e9f;
        for (Vec3 v : deformed) best = std::min(best, Distance(p, v));
        EXPECT_LT(best, 1e-4f);
        used.insert({p.x, p.y, p.z});
        if (p.y > 4) ++onMovedEnd;
    }
    EXPECT_EQ(used.size(), 8u);  // every corner of the box, not one of them
    EXPECT_GT(onMovedEnd, 0);
    EXPECT_LT(onMovedEnd, 200);
}

TEST_F(SkinnedMeshTest, WithoutAMeshParticlesStartAtTheEffectsOrigin) {
    auto* fx = world.CreateObject("Shatter")->AddComponent<ParticleEffect>();
    fx->Stop();
    fx->transform()->position({3, 0, 0});
    fx->bursts({{0, 20}});
    fx->rateOverTime(0);
    fx->startSpeed(0);
    fx->simulationSpace(ParticleSimulationSpace::World);
    fx->shape().type = EmissionShapeType::SkinnedMeshRenderer;
    fx->shape().skinnedMeshRenderer = skin;
    world.Destroy(root);
    world.Frame(1.0f / 60);
    ASSERT_FALSE(fx->shape().skinnedMeshRenderer);

    fx->Play();
    world.Frame(1.0f / 60);
    ASSERT_EQ(fx->particleCount(), 20);
    for (Vec3 p : fx->positions()) ExpectNear(p, {3, 0, 0});
}
