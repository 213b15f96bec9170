/*
 * Checks the components that turn pointer input into game events or values. Click relays sit below
 * an object with a SharedObject and raise their events there, where a listener records what
 * arrives; the touch component needs no hub and is read directly. Pointer callbacks are called by
 * hand, so clicks need no frame, while drag values are published by the frame that follows. The
 * world and the listener are members of the fixture, so both outlive the handlers that join them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEventData.h"
#include "framework/ClickAction.h"
#include "framework/ClickSlotAction.h"
#include "framework/SharedObject.h"
#include "framework/TouchInput.h"

using Tamsel::ClickEvent;
using Tamsel::ClickSlotEvent;
using Tamsel::CustomEvent::EventOptions;

namespace {

// Both kinds of event add to the names in order of arrival, while slot events also add their
// index.
struct Listener {
    std::vector<std::string> names;
    std::vector<int> ids;
    void OnClick(ClickEvent& e, EventOptions&) { names.push_back(e.name); }
    void OnSlot(ClickSlotEvent& e, EventOptions&) {
        names.push_back(e.name);
        ids.push_back(e.id);
    }
};

class InputRelaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = world.CreateObject("screen");
        injector = root->AddComponent<SharedObject>();
        // The handler is made of the listener's address and a member function. TearDown builds an
        // equal one to remove it, with the same order of 100.
        injector->GetExternalEvent<ClickEvent>().Add(ClickHandler::Make(&listener, &Listener::OnClick), 100);
        injector->GetExternalEvent<ClickSlotEvent>().Add(SlotHandler::Make(&listener, &Listener::OnSlot), 100);
    }
    void TearDown() override {
        injector->GetExternalEvent<ClickEvent>().Del(ClickHandler::Make(&listener, &Listener::OnClick), 100);
        injector->GetExternalEvent<ClickSlotEvent>().Del(SlotHandler::Make(&listener, &Listener::OnSlot), 100);
    }
    static Engine::PointerEventData Drag(float x, float y) {
        Engine::PointerEventData d;
        d.delta = {x, y};
        return d;
    }
    using ClickHandler = Tamsel::CustomEvent::OrderableEvent<ClickEvent>::Action;
    using SlotHandler = Tamsel::CustomEvent::OrderableEvent<ClickSlotEvent>::Action;

    Engine::World world;
    Engine::SceneObject* root = nullptr;
    SharedObject* injector = nullptr;
    Listener listener;
};

}  // namespace

TEST_F(InputRelaysTest, EveryClickRaisesItsNameEvenTwiceInOneFrame) {
    // Created below the injector, found through the parent.
    Engine::SceneObject* button = world.CreateObject("Retry", root->transform());
    // The button is switched off while it is set up, so when it becomes active its name is already
    // in place.
    button->SetActive(false);
    auto* click = button->AddComponent<Tamsel::ClickAction>();
    click->name("fail.retry");
    button->SetActive(true);
    click->OnPointerClick({});
    click->OnPointerClick({});
    EXPECT_EQ(listener.names, (std::vector<std::string>{"fail.retry", "fail.retry"}));
}

TEST_F(InputRelaysTest, SlotClickSendsTheSlotsCurrentIndexAmongItsSiblings) {
    std::vector<Engine::SceneObject*> slots;
    for (const char* n : {"0", "1", "2"}) slots.push_back(world.CreateObject(n, root->transform()));
    // The button lies inside slot 2, but its own index among siblings would be 0; the index sent
    // is that of the transform given below.
    Engine::SceneObject* button = world.CreateObject("Button", slots[2]->transform());
    button->SetActive(false);
    auto* click = button->AddComponent<Tamsel::ClickSlotAction>();
    click->name("skill-slot.upgrade");
    click->indexedTransform(slots[2]->transform());
    button->SetActive(true);
    click->OnPointerClick({});
    // Moving the slot to the front changes the next click from 2 to 0, so the index is read at
    // each click and not kept from the setup.
    slots[2]->SetSiblingIndex(0);
    click->OnPointerClick({});
    EXPECT_EQ(listener.ids, (std::vector<int>{2, 0}));
    EXPECT_EQ(listener.names[0], "skill-slot.upgrade");
}

TEST_F(InputRelaysTest, DragIsPublishedForOneFrameAsAFractionOfTheShorterSide) {
    // The shorter side is 1080 in both cases, so equal drags must give equal fractions in either
    // orientation.
    struct Case {
        Engine::Vec2 screen;
    } cases[] = {{{1080, 1920}}, {{1920, 1080}}};  // portrait divides by width, landscape by height
    for (const auto& c : cases) {
        world.screenSize(c.screen);
        auto* touch = world.CreateObject("touch")->AddComponent<Tamsel::TouchInput>();
        world.Frame(1.0 / 60);
        // Two drags within one frame add up: 10 + 20 = 30 across and 0 + 5 = 5 up, which makes
        // about 0.028 and 0.005 of the shorter side.
        touch->OnDrag(Drag(10, 0));
        touch->OnDrag(Drag(20, 5));
        world.Frame(1.0 / 60);
        EXPECT_FLOAT_EQ(touch->percentSwipeDelta().x, 30.0f / 1080);
        EXPECT_FLOAT_EQ(touch->percentSwipeDelta().y, 5.0f / 1080);
        // No drag came in since the last frame, so the value falls back to zero and one swipe is
        // not applied twice.
        world.Frame(1.0 / 60);
        EXPECT_FLOAT_EQ(touch->percentSwipeDelta().x, 0.0f);
        EXPECT_FLOAT_EQ(touch->percentSwipeDelta().y, 0.0f);
    }
}
