// The list of texts on screen: what a player can read, at the height it is drawn, and nothing a
// screen on top hides behind its opaque backdrop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/ShownTexts.h"
#include "engine/ui/Text.h"

using namespace Engine;
using UiTest::UiScene;

namespace {

struct ShownTextsTest : UiScene {
    Text* MakeText(const std::string& name, SceneObject* parent, Vec2 at, int size, std::string text = "words") {
        RectTransform* rt = MakeElement(name, parent, at, {400, 100}, false);
        auto* t = rt->sceneObject()->AddComponent<Text>();
        t->text(std::move(text));
        t->fontSize(size);
        return t;
    }
    // A backdrop over the whole canvas.
    Image* MakeBackdrop(SceneObject* parent, Color color) {
        RectTransform* rt = MakeElement("Dim", parent, {0, 0}, {0, 0});
        rt->anchorMin({0, 0});
        rt->anchorMax({1, 1});
        auto* image = rt->sceneObject()->GetComponent<Image>();
        image->color(color);
        return image;
    }
    std::vector<std::string> Paths() {
        world.Frame(UiTest::kDt);
        std::vector<ShownText> shown;
        CollectShownTexts(world, shown);
        std::vector<std::string> paths;
        for (auto& s : shown) paths.push_back(s.path);
        return paths;
    }
};

TEST_F(ShownTextsTest, OnlyTextsAPlayerCanSeeAreListedWithTheirDrawnHeight) {
    world.screenSize({540, 960});  // half the reference: 48 units draw 24 pixels
    Canvas* canvas = MakeCanvas("screen");
    MakeText("Title", canvas->sceneObject(), {0, 300}, 48);
    MakeText("Empty", canvas->sceneObject(), {0, 100}, 48, "");
    MakeText("Clear", canvas->sceneObject(), {0, 0}, 48)->color({1, 1, 1, 0});
    MakeText("Hidden", canvas->sceneObject(), {0, -200}, 48)->sceneObject()->SetActive(false);
    Canvas* closed = MakeCanvas("closed");
    MakeText("Title", closed->sceneObject(), {0, 0}, 48);
    closed->sceneObject()->SetActive(false);

    EXPECT_EQ(Paths(), (std::vector<std::string>{"screen/Title"}));
    std::vector<ShownText> shown;
    CollectShownTexts(world, shown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0].px, 24);
    EXPECT_FLOAT_EQ(shown[0].screenRect.width, 200);
    EXPECT_FLOAT_EQ(shown[0].screenRect.height, 50);
    EXPECT_FLOAT_EQ(shown[0].screenRect.center().y, 480 + 150);
}

TEST_F(ShownTextsTest, AnOpaqueBackdropHidesWhatIsDrawnBeforeItAndASeeThroughOneDoesNot) {
    Canvas* lobby = MakeCanvas("lobby", 0);
    MakeText("Title", lobby->sceneObject(), {0, 300}, 48);
    Canvas* popup = MakeCanvas("popup", 10);
    Image* dim = MakeBackdrop(popup->sceneObject(), {0, 0, 0, 0.6f});
    MakeText("Title", popup->sceneObject(), {0, 0}, 48);
    // Made last but drawn first: sort order decides what lies on top.
    Canvas* under = MakeCanvas("under", -5);
    MakeText("Label", under->sceneObject(), {0, -300}, 48);

    EXPECT_EQ(Paths(), (std::vector<std::string>{"under/Label", "lobby/Title", "popup/Title"}));
    dim->color({0, 0, 0, 1});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"popup/Title"}));
    // A backdrop that leaves part of the screen free hides nothing.
    dim->rectTransform()->anchorMax({1, 0.5f});
    EXPECT_EQ(Paths(), (std::vector<std::string>{"under/Label", "lobby/Title", "popup/Title"}));
}

}  // namespace
