// The icon of the element that hurts a resistant enemy reads at a glance: it keeps a readable
// height on a phone screen wherever the enemy walks, from its spawn point to the door, and tells the
// element by outline shape, colour and initial, not by colour alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/services/ServiceFolder.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/SharedLink.h"
#include "game/battlefield/Castle.h"
#include "game/battlefield/Enemy.h"
#include "game/battlefield/EnemyWavePoint.h"
#include "game/flow/LevelLoopSystemConfig.h"
#include "game/flow/ServicesInit.h"
#include "game/progression/SkillConfig.h"
#include "game/battlefield/CharacterIconsList.h"
#include "game/battlefield/WeaknessCard.h"

namespace {

// These tests load real levels, place real enemies in them, ask each for weakness icons through
// CharactersIconsList_AddIcon and inspect what the enemy's CharacterIconsList then holds: its size
// as the camera sees it, and the sprite and letter of each badge. The test of the card's wording
// needs no world and stands outside the fixture.
class WeaknessIconTest : public QuietGameContentTest {
protected:
    WeaknessIconTest() : QuietGameContentTest("sk-weakness-icon") {}
};

// The icon's height on screen: its four world corners projected by the camera.
float ProjectedHeight(const Engine::Camera& camera, const Engine::SceneObject& icon) {
    // The height is the spread between the lowest and the highest corner, so it does not depend on
    // the corners' order or on the icon standing upright. The starting values lie far outside any
    // screen, so the first corner replaces both.
    Engine::Vec3 corners[4];
    icon.GetComponent<Engine::RectTransform>()->GetWorldCorners(corners);
    float low = 1e9f, high = -1e9f;
    for (const auto& c : corners) {
        Engine::Vec3 s = camera.WorldToScreenPoint(c);
        low = std::min(low, s.y);
        high = std::max(high, s.y);
    }
    return high - low;
}

TEST_F(WeaknessIconTest, OnAPhoneScreenTheIconIsAtLeast28PixelsTallFromEachSpawnPointToTheDoor) {
    constexpr float kMinPixels = 28;
    // The 28 pixel floor is meant for this portrait screen, so the size is set before the first
    // level is loaded.
    world->screenSize({540, 960});
    // The levels come from the game's own list, so a level added there is measured without a
    // change here.
    auto* config = Engine::Content::LoadAsset<Client::LevelLoopSystem::LevelLoopSystemConfig>("assets/levels.json");
    for (const auto& level : config->levelsName()) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(world->LoadScene(level));
        world->Frame(1.0 / 60);
        // Fetched again after every load, because the camera and the castle belong to the scene
        // just loaded.
        auto* camera = Engine::Camera::main();
        auto* castle = SharedLink::GetLink<Client::Game::Castle>();
        ASSERT_TRUE(camera && castle);
        const Engine::Vec3 door = castle->transform()->position();

        std::vector<std::pair<Engine::Vec3, Engine::TemplateRef>> spawns;
        // The key joins the point's name and the template's path, so a template that comes back in
        // many waves of one point is measured once there. Points are told apart by name alone.
        std::set<std::string> seen;
        for (auto& root : world->roots())
            if (auto* point = root->GetComponent<Client::Game::EnemyWavePoint>())
                for (const auto& wave : point->waves())
                    if (wave.template_ && seen.insert(root->name() + wave.template_.path()).second)
                        spawns.emplace_back(root->transform()->position(), wave.template_);
        ASSERT_FALSE(spawns.empty());

        float smallest = 1e9f, largest = 0;
        for (const auto& [spawn, enemyTemplate] : spawns) {
            SCOPED_TRACE(enemyTemplate.path());
            // From the spawn point to a step in front of the door, every metre and a half.
            const float length = (spawn - door).magnitude();
            // For a spawn point 20 m from the door the samples run 0, 1.5 and so on up to 18,
            // which makes 13 of them.
            for (float walked = 0; walked <= length - 2; walked += 1.5f) {
                Engine::Vec3 at = spawn + (door - spawn).normalized() * walked;
                // Each sample gets a fresh enemy with a single icon, so child 0 of the list is the
                // icon just added. It is measured after one frame, and a second frame then takes
                // the copy away before the next sample.
                auto* copy = Engine::Instantiate(enemyTemplate, at, Engine::Quat::identity());
                auto* enemy = copy->GetComponent<Client::Game::Enemy>();
                enemy->CharactersIconsList_AddIcon("icons/fire", "fire");
                world->Frame(1.0 / 60);
                auto* icons = copy->GetComponentInChildren<Client::Ui::CharacterIconsList>();
                ASSERT_NE(icons, nullptr);
                const float px = ProjectedHeight(*camera, *icons->sceneObject()->GetChild(0));
                EXPECT_GE(px, kMinPixels) << "at " << walked << " m from the spawn point";
                smallest = std::min(smallest, px);
                largest = std::max(largest, px);
                Engine::Destroy(copy);
                world->Frame(1.0 / 60);
            }
        }
        // Printed on passing runs as well, so it can be seen how close a level comes to the limit.
        std::printf("%s: icon %.1f to %.1f px tall at 540x960\n", level.c_str(), smallest, largest);
    }
}

TEST_F(WeaknessIconTest, EachElementsIconHasItsOwnOutlineShapeColourAndInitial) {
    ASSERT_TRUE(world->LoadScene("level04"));
    world->Frame(1.0 / 60);
    // The order matters: the list must report the elements as they were added, and the loop below
    // pairs child i with element i.
    const std::vector<std::string> elements{"ice", "fire", "earth", "lightning"};
    auto* copy = Engine::Instantiate(Engine::TemplateRef(Engine::Content::LoadTemplate("templates/enemies/knight.json")),
                                     {0, 0, 30}, Engine::Quat::identity());
    auto* enemy = copy->GetComponent<Client::Game::Enemy>();
    for (const auto& e : elements) {
        auto* skill = Engine::Content::LoadAsset<Client::Playerr::Skills::SkillConfig>("assets/skills/" + e + ".json");
        enemy->CharactersIconsList_AddIcon(skill->sprite, e);
    }
    auto* icons = copy->GetComponentInChildren<Client::Ui::CharacterIconsList>();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->elements(), elements);

    std::set<std::string> outlines, colours;
    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        SCOPED_TRACE(elements[i]);
        Engine::SceneObject* icon = icons->sceneObject()->GetChild(i);
        const std::string badge = icon->GetComponent<Engine::Image>()->sprite();
        // The image must show the badge drawn for the element, such as icons/ice_badge for ice.
        EXPECT_EQ(badge, "icons/" + elements[i] + "_badge");
        // The first shape is the outline: its points and its colour.
        const std::string text = Engine::Content::ReadFile("assets/sprites/" + badge + ".json");
        // The first match of each key belongs to the first shape. The slice below needs "points"
        // to stand before "color" in the file; the other way round its length would wrap and it
        // would run on to the end of the text.
        const auto points = text.find("\"points\""), colour = text.find("\"color\"");
        ASSERT_TRUE(points != std::string::npos && colour != std::string::npos) << text;
        // A set drops repeats, so two elements sharing an outline would leave three entries for
        // four elements and fail the size check after the loop; the colours work the same way.
        outlines.insert(text.substr(points, colour - points));
        colours.insert(text.substr(colour, text.find('}', colour) - colour));
        // The initial sits under the icon's second child, so a change in the order of the icon's
        // children breaks this lookup.
        auto* letter = icon->GetChild(1)->GetComponentInChildren<Engine::Text>();
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->text(), std::string(1, static_cast<char>(std::toupper(elements[i][0]))));
    }
    EXPECT_EQ(outlines.size(), elements.size()) << "every element has an outline of its own";
    EXPECT_EQ(colours.size(), elements.size()) << "and a colour of its own";
}

TEST(WeaknessCardText, NamesTheElementAndTheEnemysKind) {
    struct Case {
        const char* element;
        const char* enemy;
        const char* text;
    };
    // The rows cover the name's clean-up: the element goes to capitals and the enemy to small
    // letters, a copy number such as (3) is dropped together with its space, and a capital inside
    // a name starts a new word, so ImpCrown becomes imp crown.
    for (const Case& c : {Case{"fire", "Knight", "Only FIRE hurts this knight"},
                          Case{"lightning", "Brute (3)", "Only LIGHTNING hurts this brute"},
                          Case{"ice", "ImpCrown", "Only ICE hurts this imp crown"}})
        EXPECT_EQ(Client::Ui::WeaknessCard::Explanation(c.element, c.enemy), c.text);
}

}  // namespace
