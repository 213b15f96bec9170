#pragma once
// Small hand-built interface scenes for the interface tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace UiTest {

constexpr float kDt = 1.0f / 60;

struct UiScene : ::testing::Test {
    Engine::World world;

    void SetUp() override {
        Engine::RegisterUiTypes();
        world.screenSize({1080, 1920});
    }

    Engine::Canvas* MakeCanvas(const std::string& name, int sortOrder = 0) {
        auto* c = world.CreateObject(name)->AddComponent<Engine::Canvas>();
        c->sortOrder(sortOrder);
        return c;
    }
    // A point-anchored element at `position` (of its centre, from the parent's centre), with an image
    // that takes pointer events unless told otherwise.
    Engine::RectTransform* MakeElement(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 position,
                                       Engine::Vec2 size, bool image = true) {
        Engine::SceneObject* o = world.CreateObject(name, parent->transform());
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->sizeDelta(size);
        rt->anchoredPosition(position);
        if (image) o->AddComponent<Engine::Image>();
        return rt;
    }
    void Press(Engine::Vec2 p) {
        Engine::InputFeed::PointerDown(p);
        world.Frame(kDt);
    }
    void Release() {
        Engine::InputFeed::PointerUp();
        world.Frame(kDt);
    }
    void Click(Engine::Vec2 p) {
        Press(p);
        Release();
    }
};

}  // namespace UiTest
