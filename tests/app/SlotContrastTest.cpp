// Every weapon slot of the battle screen, once chosen, rings its icon in a colour that stands out
// from that icon and from the slot's own dark face (contrast ratio of relative luminances, 3:1 or
// more), so that a chosen yellow bolt is never a yellow icon on a yellow ring.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "support/GameContentTest.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteDescription.h"
#include "engine/services/ServiceFolder.h"
#include "engine/ui/Image.h"
#include "framework/SharedLink.h"
#include "game/GameTypes.h"
#include "game/flow/ServicesInit.h"
#include "game/progression/SkillConfig.h"
#include "game/player/ChooseWidget.h"

namespace {

float Linear(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Engine::Color c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(Engine::Color a, Engine::Color b) {
    float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The colour that covers most of the icon: the one a player names it by.
Engine::Color DominantColour(const std::string& sprite) {
    auto* description = Engine::Content::LoadAsset<Engine::SpriteDescription>("assets/sprites/" + sprite + ".json");
    Engine::PixelImage image;
    description->Rasterize(image);
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (p[3] >= 128) ++counts[{p[0], p[1], p[2]}];
        }
    auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    auto [r, g, b] = most->first;
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

class SlotContrastTest : public GameContentTest {
protected:
    void SetUp() override {
        Client::RegisterGameTypes();
        Engine::RegisterRenderTypes();
        Engine::Log::StartCapture();
        Engine::Log::Echo(false);
        OpenGameContent("sk-slot-contrast");
    }
    void TearDown() override {
        CloseGameContent();
        Engine::Log::Echo(true);
        Engine::Log::StopCapture();
    }
};

TEST_F(SlotContrastTest, TheChosenRingStandsOutFromEachElementsIconAndFromTheSlot) {
    ASSERT_TRUE(world->LoadScene("level01"));
    world->Frame(1.0 / 60);
    auto* widget = SharedLink::GetLink<Client::Ui::ChooseWidget>();
    ASSERT_NE(widget, nullptr);
    Engine::SceneObject* slot = widget->sceneObject()->GetChild(0);
    const Engine::Color face = slot->GetComponent<Engine::Image>()->color();
    for (const char* element : {"ice", "fire", "earth", "lightning"}) {
        SCOPED_TRACE(element);
        auto* skill = Engine::Content::LoadAsset<Client::Playerr::Skills::SkillConfig>(std::string("assets/skills/") + element + ".json");
        widget->SetSprites({skill->sprite});
        widget->currentSlotId(0);
        const Engine::Color ring = slot->GetChild(0)->GetComponent<Engine::Image>()->color();
        const float withIcon = Contrast(ring, DominantColour(skill->sprite)), withFace = Contrast(ring, face);
        EXPECT_GE(withIcon, 3.0f);
        EXPECT_GE(withFace, 3.0f);
        std::printf("%s: ring against icon %.2f:1, against the slot %.2f:1\n", element, withIcon, withFace);
    }
}

}  // namespace
