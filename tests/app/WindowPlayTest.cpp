// The real level in a real window: a mouse click sent as an SDL event starts the battle.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cstdlib>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/IScreenElement.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

TEST(WindowPlayTest, AMouseClickOnTheStartButtonStartsTheBattle) {
    Spellkeep::RegisterAllTypes();
    Engine::Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Engine::Window window;
    std::string error;
    if (!window.Open(540, 960, "spellkeep test", error)) GTEST_SKIP() << "no OpenGL window here: " << error;
    {
        Engine::World world;
        world.screenSize(window.drawableSize());
        Engine::Content::Install(world);
        auto& render = world.System<Engine::RenderSystem>();
        ASSERT_TRUE(world.LoadScene("level01"));
        auto frame = [&] {
            window.PollEvents(world);
            world.Frame(1.0 / 60);
            window.SwapBuffers();
        };
        for (int i = 0; i < 5; ++i) frame();
        Engine::SceneObject* button = world.Find("lobby-screen/StartButton");
        ASSERT_NE(button, nullptr);
        Engine::Vec2 center;
        bool found = false;
        for (auto& c : button->components())
            if (auto* e = dynamic_cast<Engine::IScreenElement*>(c.get())) found = e->ScreenCenter(center);
        ASSERT_TRUE(found);
        // SDL counts window pixels from the top; the game from the bottom.
        auto push = [&](Uint32 type) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(center.x);
            e.button.y = static_cast<int>(world.screenSize().y - center.y);
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            SDL_PushEvent(&e);
        };
        Engine::SceneObject* run = world.Find("GameStates/Run");
        ASSERT_NE(run, nullptr);
        EXPECT_FALSE(run->activeSelf());
        push(SDL_MOUSEBUTTONDOWN);
        frame();
        push(SDL_MOUSEBUTTONUP);
        frame();
        frame();
        EXPECT_TRUE(run->activeSelf());
        EXPECT_TRUE(world.Find("game-screen")->activeInHierarchy());
        render.Shutdown();
    }
    window.Close();
}

}  // namespace
