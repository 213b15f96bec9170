// Every enemy's body is one skinned mesh on its own skeleton: the clips swing its bones, its parts
// keep their colours, and the die material turns all of it grey.
#include <gtest/gtest.h>

#include "support/GameContentTest.h"
#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/SkinnedMeshRenderer.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/IEnemyModel.h"

namespace {

class EnemyBodyTest : public QuietGameContentTest {
protected:
    EnemyBodyTest() : QuietGameContentTest("sk-enemy-body") {}
};

// The skinned bodies below the model, each the Body child of the model or of one character in it.
std::vector<Engine::SkinnedMeshRenderer*> Bodies(Engine::SceneObject& model) {
    std::vector<Engine::SkinnedMeshRenderer*> out;
    // Looks exactly two levels down. A single enemy's body is found among the direct children, and
    // a group's bodies one level further, below each character.
    for (auto& child : model.children()) {
        if (auto* skin = child->GetComponent<Engine::SkinnedMeshRenderer>()) out.push_back(skin);
        for (auto& part : child->children())
            if (auto* skin = part->GetComponent<Engine::SkinnedMeshRenderer>()) out.push_back(skin);
    }
    return out;
}

}  // namespace

TEST_F(EnemyBodyTest, EachEnemyIsOneColouredSkinnedBodyPerCharacterWhoseBonesTheClipsMove) {
    struct Case {
        const char* kind;
        std::size_t characters;
    };
    // Only impcrown is a group, with three characters and so three bodies. Each other kind has
    // one.
    for (Case c : {Case{"runner", 1}, Case{"brute", 1}, Case{"bomber", 1}, Case{"knight", 1}, Case{"impcrown", 3},
                   Case{"warlord", 1}, Case{"harpy", 1}, Case{"shaman", 1}}) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(world->LoadScene("level01"));
        world->Frame(1.0 / 60);
        Engine::TemplateRef templ(Engine::Content::LoadTemplate(std::string("templates/enemies/") + c.kind + ".json"));
        Engine::SceneObject* enemy = Engine::Instantiate(templ, {0, 0, 60}, Engine::Quat::identity());
        ASSERT_NE(enemy, nullptr);
        Engine::SceneObject* model = enemy->FindChild("Model");
        ASSERT_NE(model, nullptr);
        // Looks for plain mesh renderers anywhere below the model. One would mean that a part is
        // still drawn as an object of its own.
        EXPECT_EQ(model->GetComponentInChildren<Engine::MeshRenderer>(), nullptr) << "parts are bones, not objects";
        const auto bodies = Bodies(*model);
        ASSERT_EQ(bodies.size(), c.characters);
        std::vector<std::vector<Engine::Quat>> rest;
        for (auto* body : bodies) {
            const Engine::Mesh* mesh = body->mesh();
            ASSERT_NE(mesh, nullptr);
            EXPECT_GE(mesh->bones().size(), 6u);
            // Colours and bone indices are stored per vertex, so each list must be exactly as long
            // as the vertex list.
            EXPECT_EQ(mesh->colors().size(), mesh->vertices().size());
            EXPECT_EQ(mesh->boneIndices().size(), mesh->vertices().size());
            EXPECT_TRUE(body->sceneObject()->children().empty());
            std::vector<Engine::Quat> r;
            // Keeps every bone's rotation before the walk begins. rest[k][b] belongs to bone b of
            // bodies[k], so both lists must stay in the same order.
            for (int b = 0; b < body->boneCount(); ++b) r.push_back(body->bonePose(b).rotation);
            rest.push_back(r);
        }

        auto* enemyModel = model->GetComponent<Client::Game::IEnemyModel>();
        ASSERT_NE(enemyModel, nullptr);
        enemyModel->isWalk(true);
        // Twenty frames are a third of a second, enough for the walk clip to move the bones away
        // from their first pose.
        for (int i = 0; i < 20; ++i) world->Frame(1.0 / 60);
        for (std::size_t k = 0; k < bodies.size(); ++k) {
            bool moved = false;
            // One changed bone is enough. The comparison is exact, and |= keeps an earlier find
            // while the other bones are checked.
            for (int b = 0; b < bodies[k]->boneCount(); ++b) moved |= !(bodies[k]->bonePose(b).rotation == rest[k][b]);
            EXPECT_TRUE(moved) << "character " << k << " walks";
        }

        enemyModel->isDie(true);
        // No frame runs in between: the material must change within the isDie call itself.
        for (auto* body : bodies) {
            ASSERT_NE(body->drawnMaterial(), nullptr);
            EXPECT_TRUE(body->drawnMaterial()->ignoreVertexColors()) << "a dying body is grey all over";
        }
        // Removes the enemy and lets a frame pass before the next kind loads the scene again. The
        // body pointers must not be used after this.
        world->Destroy(enemy);
        world->Frame(1.0 / 60);
    }
}
