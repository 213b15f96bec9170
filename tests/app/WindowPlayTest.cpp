// The real level in a real window: a mouse click sent as an SDL event starts the battle.
#include <gtest/gtest.h>

#include <SDL.h>
#include <cmath>
#include <cstdlib>

#include "app/TypeRegistration.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/input/IScreenElement.h"
#include "engine/render/PixelImage.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

namespace {

// The game's types and real content, and a phone-shaped window (offscreen where there is no display).
bool OpenGameWindow(Engine::Window& window, std::string& error) {
    Spellkeep::RegisterAllTypes();
    Engine::Content::SetRoot(SPELLKEEP_SOURCE_DIR "/content");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return window.Open(540, 960, "spellkeep test", error);
}

TEST(WindowPlayTest, AMouseClickOnTheStartButtonStartsTheBattle) {
    Engine::Window window;
    std::string error;
    if (!OpenGameWindow(window, error)) GTEST_SKIP() << "no OpenGL window here: " << error;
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

// Whether every pixel of a rectangle (pixels, y down from the top) has the same colour, so that
// nothing of a screen below shows through there.
bool Uniform(const Engine::PixelImage& image, int x0, int y0, int x1, int y1) {
    const Engine::Color first = image.At(x0, y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Engine::Color c = image.At(x, y);
            if (std::abs(c.r - first.r) > 0.01f || std::abs(c.g - first.g) > 0.01f || std::abs(c.b - first.b) > 0.01f)
                return false;
        }
    return true;
}

TEST(WindowPlayTest, TheUpgradePopupAndTheSettingsHideTheLobbyBelowThem) {
    Engine::Window window;
    std::string error;
    if (!OpenGameWindow(window, error)) GTEST_SKIP() << "no OpenGL window here: " << error;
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
        auto click = [&](const char* path) {
            Engine::SceneObject* o = world.Find(path);
            ASSERT_NE(o, nullptr) << path;
            Engine::Vec2 center;
            for (auto& c : o->components())
                if (auto* e = dynamic_cast<Engine::IScreenElement*>(c.get())) e->ScreenCenter(center);
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(center.x);
                e.button.y = static_cast<int>(world.screenSize().y - center.y);
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                SDL_PushEvent(&e);
                frame();
            }
            for (int i = 0; i < 30; ++i) frame();  // any opening animation is over
        };
        auto shot = [&] {
            Engine::PixelImage image;
            window.ReadPixels(image);
            return image;
        };
        for (int i = 0; i < 5; ++i) frame();
        // The window shows the 1080x1920 layout at half size. Where the lobby has its level label
        // the popup has nothing of its own, nor have the settings where the lobby has its settings button.
        ASSERT_FALSE(Uniform(shot(), 130, 205, 410, 245)) << "the lobby's level label is there";
        click("lobby-screen/UpgradeButton");
        ASSERT_TRUE(world.Find("upgrade-popup")->activeInHierarchy());
        EXPECT_TRUE(Uniform(shot(), 130, 205, 410, 245)) << "the lobby's level label shows through the popup";
        click("upgrade-popup/CloseButton");
        ASSERT_FALSE(Uniform(shot(), 25, 40, 145, 70)) << "the lobby's settings button is there";
        click("lobby-screen/SettingsButton");
        ASSERT_TRUE(world.Find("settings-screen")->activeInHierarchy());
        EXPECT_TRUE(Uniform(shot(), 25, 40, 145, 70)) << "the lobby's settings button shows through the settings";
        render.Shutdown();
    }
    window.Close();
}

}  // namespace
