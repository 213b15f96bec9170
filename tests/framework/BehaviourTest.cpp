/*
 * Checks how a Behaviour's on/off flag drives its steps. Watcher logs Enter, Exit and Tick, and
 * keeps a handler on the Alarm event while it is on. Two tests drive a Watcher alone; the last one
 * puts it in Owner, which ties the flag to the object's active state and calls Run from its
 * update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "framework/Behaviour.h"
#include "framework/SharedObject.h"

namespace {

using Tamsel::CustomEvent::EventOptions;
using Tamsel::CustomEvent::OrderableEvent;

struct Alarm {};

// Logs its steps with the flag it saw; joins the external Alarm event while on.
struct Watcher : Tamsel::Behaviour {
    std::vector<std::string> log;
    // Stays null in a Watcher that was never bound, so Enter and Exit then only log.
    OrderableEvent<Alarm>* alarm = nullptr;
    int alarms = 0;

    void Bind(IInjector& injector) override { alarm = &injector.GetExternalEvent<Alarm>(); }
    void OnAlarm(Alarm&, EventOptions&) { ++alarms; }
    // Made anew for Add and Del alike; Del still finds the entry, because actions for the same
    // object and method compare equal.
    OrderableEvent<Alarm>::Action handler() { return OrderableEvent<Alarm>::Action::Make(this, &Watcher::OnAlarm); }

protected:
    void Enter() override {
        log.push_back(std::string("Enter:") + (enabled() ? "on" : "off"));
        if (alarm) alarm->Add(handler(), 100);
    }
    void Exit() override {
        log.push_back(std::string("Exit:") + (enabled() ? "on" : "off"));
        // Must repeat the order given to Add, since handlers are kept by order.
        if (alarm) alarm->Del(handler(), 100);
    }
    void Tick() override { log.push_back("Tick"); }
};

// The owner's side of the contract: bind on creation, on while active, Run every frame.
struct Owner : Engine::Component {
    Watcher watcher;
    void OnCreate() override {
        // SharedObject must sit on the same object. Binding here means the event is known before
        // OnActivate turns the watcher on.
        auto* injector = sceneObject()->GetComponent<SharedObject>();
        injector->AddInterLink(this);
        watcher.Bind(*injector);
    }
    void OnActivate() override { watcher.enabled(true); }
    void OnDeactivate() override { watcher.enabled(false); }
    void OnUpdate() override { watcher.Run(); }
};

using Log = std::vector<std::string>;

TEST(BehaviourTest, EnterAndExitAlternateAndSeeTheFlagBeforeItChanges) {
    struct Case {
        std::vector<bool> writes;
        Log expected;
    };
    const Case cases[] = {
        {{false}, {}},
        {{true, true}, {"Enter:off"}},
        {{true, false, false}, {"Enter:off", "Exit:on"}},
        {{true, false, true}, {"Enter:off", "Exit:on", "Enter:off"}},
    };
    for (const auto& c : cases) {
        Watcher w;
        // Writing the value the flag already has logs nothing: {true, false, false} gives one
        // Enter and one Exit.
        for (bool v : c.writes) w.enabled(v);
        EXPECT_EQ(w.log, c.expected) << "after " << c.writes.size() << " writes";
        EXPECT_EQ(w.enabled(), c.writes.back());
    }
}

TEST(BehaviourTest, RunTicksOnlyWhileOn) {
    Watcher w;
    w.Run();
    EXPECT_EQ(w.log, Log{});
    w.enabled(true);
    w.Run();
    w.enabled(false);
    w.Run();
    EXPECT_EQ(w.log, (Log{"Enter:off", "Tick", "Exit:on"}));
}

TEST(BehaviourTest, AnOwnerGoingInactiveTakesItsBehavioursHandlersOffTheirEvents) {
    Engine::World world;
    Engine::SceneObject* object = world.CreateObject("Player");
    object->SetActive(false);
    auto* injector = object->AddComponent<SharedObject>();
    auto* owner = object->AddComponent<Owner>();
    object->SetActive(true);
    auto& alarm = injector->GetExternalEvent<Alarm>();

    EXPECT_EQ(injector->GetInternalLink<Owner>(), owner);
    // Invoked before the first frame, so it counts only if activation itself added the handler.
    alarm.Invoke(Alarm{});
    world.Frame(1.0f / 60);
    EXPECT_EQ(owner->watcher.alarms, 1);
    EXPECT_EQ(owner->watcher.log, (Log{"Enter:off", "Tick"}));

    object->SetActive(false);
    alarm.Invoke(Alarm{});
    world.Frame(1.0f / 60);
    EXPECT_EQ(owner->watcher.alarms, 1);
    EXPECT_EQ(owner->watcher.log, (Log{"Enter:off", "Tick", "Exit:on"}));
}

}  // namespace
