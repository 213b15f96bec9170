#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/fx/FxTypes.h"
#include "engine/fx/MeshBuilder.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "support/MeshBones.h"

using namespace Engine;

namespace {

using TestSupport::Bone;

// Model at (0, 0, 10)
//   Body   a skinned 4 x 1 x 1 box whose mesh has three bones: Left at (-1, 0, 0) holds the -x end,
//          Right at (1, 0, 0) the +x end, and Tip (a child of Right, 1 further out) nothing.
class SkinnedMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFxTypes();
        Random::Seed(7);
        box = MeshBuilder::Box({4, 1, 1});
        std::vector<int> boneOf;
        for (Vec3 v : box->vertices()) boneOf.push_back(v.x > 0 ? 1 : 0);
        box->boneIndices(boneOf);
        box->bones({Bone("Left", -1, {-1, 0, 0}), Bone("Right", -1, {1, 0, 0}), Bone("Tip", 1, {1, 0, 0})});
        auto model = std::make_unique<SceneObject>("Model");
        auto body = std::make_unique<SceneObject>("Body");
        skin = body->AddComponent<SkinnedMeshRenderer>();
        MeshDescription d;
        d.mesh.reset(box.get());
        skin->meshDescription(d);
        model->AdoptChild(std::move(body));
        model->transform()->position({0, 0, 10});
        root = world.Attach(std::move(model));
    }

    void Pose(int bone, Vec3 position, Quat rotation = Quat::identity()) { skin->bonePose(bone, {position, rotation}); }

    std::unique_ptr<Mesh> box;
    World world;
    SceneObject* root = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(SkinnedMeshTest, EachVertexFollowsItsBoneRigidlyAndTheCpuCopyFollowsLaterPoses) {
    ASSERT_EQ(skin->vertexCount(), 24);
    ASSERT_EQ(skin->boneCount(), 3);
    EXPECT_EQ(skin->FindBone("Right"), 1);
    EXPECT_EQ(skin->FindBone("Arm"), -1);
    // At rest the mesh stands where the model puts it.
    for (int i = 0; i < 24; ++i) ExpectNear(skin->DeformedVertex(i), box->vertices()[i] + Vec3{0, 0, 10});

    const std::vector<Vec3>& before = skin->deformedVertices();
    const Vec3 firstBefore = before[0];
    const Quat turn = Quat::Euler(0, 0, 90);
    Pose(1, {1, 5, 0}, turn);
    root->transform()->position({0, 0, 20});
    const std::vector<Vec3>& deformed = skin->deformedVertices();
    ASSERT_EQ(deformed.size(), 24u);
    EXPECT_FALSE(deformed[0] == firstBefore);  // the kept copy was made again
    for (int i = 0; i < 24; ++i) {
        const Vec3 rest = box->vertices()[i];
        if (rest.x > 0) {
            EXPECT_EQ(skin->VertexBone(i), 1);
            ExpectNear(deformed[i], Vec3{1, 5, 20} + turn * (rest - Vec3{1, 0, 0}));
        } else {
            EXPECT_EQ(skin->VertexBone(i), 0);
            ExpectNear(deformed[i], rest + Vec3{0, 0, 20});  // only the model moved
        }
        ExpectNear(skin->DeformedVertex(i), deformed[i]);
    }
    // Normals turn with their bone: the +x face of the right end now faces +y.
    for (int i = 0; i < 24; ++i)
        if (box->normals()[i] == Vec3::right()) ExpectNear(skin->DeformedNormal(i), Vec3::up());

    // The matrices drawing uses put every vertex where the CPU copy has it.
    std::vector<Mat4> matrices;
    skin->SkinMatrices(matrices);
    ASSERT_EQ(matrices.size(), 3u);
    for (int i = 0; i < 24; ++i) ExpectNear(matrices[skin->VertexBone(i)].MultiplyPoint3x4(box->vertices()[i]), deformed[i]);
}

TEST_F(SkinnedMeshTest, AChildBoneMovesWithItsParentAndEachCopyPosesOnItsOwn) {
    // Tip's rest is (2, 0, 0) in mesh space; Right turned a quarter about z carries it up.
    Pose(1, {1, 0, 0}, Quat::Euler(0, 0, 90));
    std::vector<Mat4> matrices;
    skin->SkinMatrices(matrices);
    ExpectNear(matrices[2].MultiplyPoint3x4({2, 0, 0}), {1, 1, 10});

    // A second renderer of the same mesh starts at rest and shares the inverse bind poses.
    auto* other = world.CreateObject("Other")->AddComponent<SkinnedMeshRenderer>();
    MeshDescription d;
    d.mesh.reset(box.get());
    other->meshDescription(d);
    ExpectNear(other->bonePose(1).position, {1, 0, 0});
    EXPECT_EQ(other->bonePose(1).rotation, Quat::identity());
    EXPECT_EQ(&other->mesh()->inverseBindPoses(), &skin->mesh()->inverseBindPoses());

    // Giving the mesh again puts the bones back at rest.
    skin->meshDescription(d);
    EXPECT_EQ(skin->bonePose(1).rotation, Quat::identity());
}

TEST_F(SkinnedMeshTest, WithoutASkeletonEveryVertexFollowsTheRenderersOwnTransform) {
    MeshDescription plain;
    plain.shape = MeshShape::Box;
    plain.size = {4, 1, 1};
    skin->meshDescription(plain);
    const int count = skin->vertexCount();
    ASSERT_EQ(count, 24);
    EXPECT_EQ(skin->boneCount(), 0);
    skin->transform()->localPosition({0, 3, 0});
    ExpectNear(skin->DeformedVertex(0), skin->mesh()->vertices()[0] + Vec3{0, 3, 10});
    const auto& all = skin->deformedVertices();
    ASSERT_EQ(static_cast<int>(all.size()), count);
    ExpectNear(all[count - 1], skin->mesh()->vertices()[count - 1] + Vec3{0, 3, 10});
    EXPECT_EQ(skin->VertexBone(count - 1), 0);
}

TEST_F(SkinnedMeshTest, ParticlesStartOnTheDeformedVerticesOfTheMeshGivenAfterCreation) {
    Pose(1, {1, 5, 0});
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
