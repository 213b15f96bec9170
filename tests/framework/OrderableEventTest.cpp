/*
 * Checks the order in which an OrderableEvent calls its handlers, and what happens when handlers
 * change the event while it runs. Listener logs its name with the ping's value and then raises the
 * value, so the numbers in a log count the handlers reached so far. Dispatch() starts from a fresh
 * Ping and an empty log, which lets tests compare whole dispatches as lists of strings. Several
 * tests use Listener::during to add, remove, throw or dispatch again from inside a handler.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/OrderableEvent.h"

namespace {

using Tamsel::CustomEvent::EventOptions;
using Tamsel::CustomEvent::OrderableEvent;

struct Ping {
    int value = 0;
};
using PingEvent = OrderableEvent<Ping>;

// A subscriber that logs its calls and can be told to act from inside its handler.
struct Listener {
    std::string name;
    std::vector<std::string>* log;
    bool setBreak = false;
    std::function<void()> during;

    void On(Ping& ping, EventOptions& options) {
        // The "!" marks a needBreak that was already set on entry, which would mean the flag was
        // carried over from an earlier call.
        log->push_back(name + (options.needBreak ? "!" : "") + "=" + std::to_string(ping.value));
        ++ping.value;
        if (auto act = during) act();  // a copy: the action may reset `during`
        // Looked at after the action has run, so the action can still change setBreak for this
        // call.
        if (setBreak) options.needBreak = true;
    }
    void Other(Ping&, EventOptions&) { log->push_back(name + ".Other"); }
    // The action refers to this listener by address, so the listener must not move while it is
    // subscribed.
    PingEvent::Action action() { return PingEvent::Action::Make(this, &Listener::On); }
};

class OrderableEventTest : public ::testing::Test {
protected:
    Listener& Make(const std::string& name) { return listeners.emplace_back(Listener{name, &log, false, nullptr}); }
    std::vector<std::string> Dispatch() {
        log.clear();
        Ping ping;
        event.InvokeRef(ping);
        return log;
    }
    PingEvent event;
    std::vector<std::string> log;
    std::deque<Listener> listeners;  // stable addresses
};

using Log = std::vector<std::string>;

TEST_F(OrderableEventTest, LowerOrdersRunFirstAndEqualOrdersKeepTheirAddingOrder) {
    // Only -5 changes place, moving to the front; the two handlers at 100 stay as they were added.
    event.Add(Make("first100").action(), 100);
    event.Add(Make("minus5").action(), -5);
    event.Add(Make("second100").action(), 100);
    EXPECT_EQ(Dispatch(), (Log{"minus5=0", "first100=1", "second100=2"}));
}

TEST_F(OrderableEventTest, NeedBreakSkipsTheRestOfTheListAndLaterOrdersForThisDispatchOnly) {
    Listener& stopper = Make("stopper");
    stopper.setBreak = true;
    event.Add(Make("early").action(), 0);
    event.Add(stopper.action(), 1);
    // Shares order 1 with the stopper, so the break has to end the current list as well as the
    // orders after it.
    event.Add(Make("sameOrder").action(), 1);
    event.Add(Make("later").action(), 2);
    EXPECT_EQ(Dispatch(), (Log{"early=0", "stopper=1"}));
    // A new dispatch starts with needBreak false (no "!" in the log).
    EXPECT_EQ(Dispatch(), (Log{"early=0", "stopper=1"}));
}

TEST_F(OrderableEventTest, InvokeWorksOnACopyAndInvokeRefHandsTheChangesBack) {
    event.Add(Make("a").action(), 100);
    event.Add(Make("b").action(), 100);

    Ping byValue;
    event.Invoke(byValue);
    // The caller's Ping stays at 0 although the two handlers raised the copy to 2.
    EXPECT_EQ(byValue.value, 0);
    EXPECT_EQ(log, (Log{"a=0", "b=1"}));  // later handlers still see the earlier changes

    Ping byRef;
    event.InvokeRef(byRef);
    EXPECT_EQ(byRef.value, 2);
}

TEST_F(OrderableEventTest, AHandlerMadeAnewIsEqualAndTwiceAddedRunsTwice) {
    Listener& a = Make("a");
    Listener& b = Make("b");
    EXPECT_TRUE(a.action() == PingEvent::Action::Make(&a, &Listener::On));
    EXPECT_FALSE(a.action() == b.action());
    EXPECT_FALSE(a.action() == PingEvent::Action::Make(&a, &Listener::Other));

    event.Add(a.action(), 100);
    event.Add(a.action(), 100);
    EXPECT_EQ(Dispatch(), (Log{"a=0", "a=1"}));
    // Takes away one of the two equal entries, so the handler still runs once.
    event.Del(PingEvent::Action::Make(&a, &Listener::On), 100);
    EXPECT_EQ(Dispatch(), (Log{"a=0"}));
}

TEST_F(OrderableEventTest, FreeFunctionsAreHandlersByTheirIdentity) {
    // The unary plus turns the lambda into a plain function pointer, so both Make calls below get
    // the same one to compare.
    auto bump = +[](Ping& p, EventOptions&) { p.value += 10; };
    event.Add(PingEvent::Action::Make(bump), 0);
    Ping ping;
    event.InvokeRef(ping);
    EXPECT_EQ(ping.value, 10);
    event.Del(PingEvent::Action::Make(bump), 0);
    event.InvokeRef(ping);
    // Still 10: the same Ping went through a second dispatch with no handler left to add another
    // 10.
    EXPECT_EQ(ping.value, 10);
}

TEST_F(OrderableEventTest, DelOfAMissingHandlerDoesNothingAndOfAMissingOrderThrowsInvalidOrder) {
    Listener& a = Make("a");
    event.Add(a.action(), 100);
    event.Del(Make("stranger").action(), 100);
    EXPECT_EQ(Dispatch(), (Log{"a=0"}));

    try {
        // No handler was ever added under order 7, which is an error, while an unknown handler
        // under the existing order 100 is ignored.
        event.Del(a.action(), 7);
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid order");
    }
    EXPECT_EQ(Dispatch(), (Log{"a=0"}));

    // A list emptied by Del stays, so its order remains valid.
    event.Del(a.action(), 100);
    EXPECT_NO_THROW(event.Del(a.action(), 100));
    EXPECT_EQ(Dispatch(), Log{});
}

TEST_F(OrderableEventTest, AHandlerRemovingItselfSkipsTheNextHandlerInThatDispatchOnly) {
    Listener& leaver = Make("leaver");
    event.Add(leaver.action(), 100);
    event.Add(Make("skipped").action(), 100);
    event.Add(Make("third").action(), 100);
    event.Add(Make("later").action(), 200);
    // The walk goes by position: removing entry 0 moves "skipped" into its place, and the walk
    // goes on to entry 1, which is now "third".
    leaver.during = [&] { event.Del(leaver.action(), 100); };

    EXPECT_EQ(Dispatch(), (Log{"leaver=0", "third=1", "later=2"}));
    EXPECT_EQ(Dispatch(), (Log{"skipped=0", "third=1", "later=2"}));
}

TEST_F(OrderableEventTest, RemovingALaterHandlerMeansItIsNotCalled) {
    Listener& remover = Make("remover");
    Listener& victim = Make("victim");
    event.Add(remover.action(), 1);
    event.Add(Make("kept").action(), 1);
    event.Add(victim.action(), 1);
    // The victim stands at position 2 while the walk is at 0, so the shortened list ends before
    // reaching it.
    remover.during = [&] { event.Del(victim.action(), 1); };
    EXPECT_EQ(Dispatch(), (Log{"remover=0", "kept=1"}));
}

TEST_F(OrderableEventTest, HandlersAddedUnderAnExistingOrderRunInTheSameDispatch) {
    Listener& adder = Make("adder");
    Listener& latecomer = Make("latecomer");
    Listener& laterList = Make("laterList");
    event.Add(adder.action(), 1);
    event.Add(Make("later").action(), 2);
    adder.during = [&] {
        adder.during = nullptr;
        // The running list grows from one entry to two and the list of order 2 has not been
        // entered yet, so both additions are reached.
        event.Add(latecomer.action(), 1);
        event.Add(laterList.action(), 2);
    };
    EXPECT_EQ(Dispatch(), (Log{"adder=0", "latecomer=1", "later=2", "laterList=3"}));
}

TEST_F(OrderableEventTest, AddingUnderANewOrderWhileDispatchingIsAnError) {
    Listener& adder = Make("adder");
    event.Add(adder.action(), 1);
    event.Add(Make("later").action(), 2);
    adder.during = [&] {
        // Cleared first, so the second dispatch below neither adds again nor throws.
        adder.during = nullptr;
        // Make grows the deque while the adder's handler is running; adding at the end of a deque
        // keeps references to its elements valid.
        event.Add(Make("newOrder").action(), 5);
    };
    Ping ping;
    // The error comes before order 2 is entered, so "later" is missing from the log.
    EXPECT_THROW(event.InvokeRef(ping), std::logic_error);
    EXPECT_EQ(log, (Log{"adder=0"}));
    // The handler was added; the next dispatch reaches it.
    EXPECT_EQ(Dispatch(), (Log{"adder=0", "later=1", "newOrder=2"}));
}

// A new order below the current one: the current list still runs to its end before the error, and
// nothing of the new or later lists runs.
TEST_F(OrderableEventTest, ANewLowerOrderWhileDispatchingLetsTheCurrentListFinishFirst) {
    Listener& adder = Make("adder");
    event.Add(Make("first").action(), 1);
    event.Add(adder.action(), 3);
    event.Add(Make("sameList").action(), 3);
    event.Add(Make("later").action(), 4);
    adder.during = [&] {
        adder.during = nullptr;
        // Orders 2 and 0 both sort before the running order 3, yet adding them still ends the
        // dispatch before order 4.
        event.Add(Make("newLower").action(), 2);
        event.Add(Make("newLowest").action(), 0);
    };
    Ping ping;
    EXPECT_THROW(event.InvokeRef(ping), std::logic_error);
    EXPECT_EQ(log, (Log{"first=0", "adder=1", "sameList=2"}));
    EXPECT_EQ(Dispatch(), (Log{"newLowest=0", "first=1", "newLower=2", "adder=3", "sameList=4", "later=5"}));
}

TEST_F(OrderableEventTest, AnErrorFromAHandlerStopsTheDispatchAndLeavesTheEventUsable) {
    Listener& thrower = Make("thrower");
    event.Add(thrower.action(), 1);
    event.Add(Make("after").action(), 1);
    thrower.during = [] { throw std::runtime_error("boom"); };
    Ping ping;
    // The handler's own exception reaches the caller. "thrower=0" is in the log because On writes
    // its entry before it acts.
    EXPECT_THROW(event.InvokeRef(ping), std::runtime_error);
    EXPECT_EQ(log, (Log{"thrower=0"}));

    thrower.during = nullptr;
    EXPECT_EQ(Dispatch(), (Log{"thrower=0", "after=1"}));
}

TEST_F(OrderableEventTest, ADispatchFromInsideAHandlerHasItsOwnOptions) {
    Listener& outer = Make("outer");
    Listener& stopper = Make("stopper");
    event.Add(outer.action(), 1);
    event.Add(stopper.action(), 2);
    event.Add(Make("last").action(), 3);
    outer.during = [&] {
        // Without this reset the inner dispatch would run the same action again and recurse
        // without end.
        outer.during = nullptr;
        stopper.setBreak = true;
        Ping inner{100};
        event.InvokeRef(inner);  // stopped by `stopper`, which must not stop the outer walk
        stopper.setBreak = false;
    };
    // Values from 100 up belong to the inner ping. The outer walk goes on from 1 with its own
    // Ping, and "last" runs only there.
    EXPECT_EQ(Dispatch(), (Log{"outer=0", "outer=100", "stopper=101", "stopper=1", "last=2"}));
}

}  // namespace
