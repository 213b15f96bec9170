#pragma once
// Holds at most one OrderableEvent per record type, made on first request; the events live as
// long as the list.
#include <memory>

#include "framework/OrderableEvent.h"

namespace Tamsel::CustomEvent {

class EventList {
public:
    EventList() = default;
    EventList(const EventList&) = delete;
    EventList& operator=(const EventList&) = delete;
    ~EventList() {
        while (_first) _first = std::move(_first->next);  // one by one: no recursion down the chain
    }

    // The event of exactly this record type, made and appended when there is none yet.
    template <class T>
    OrderableEvent<T>& Get() {
        std::unique_ptr<SlotBase>* end = &_first;
        for (; *end; end = &(*end)->next)
            if (auto* held = dynamic_cast<Slot<T>*>(end->get())) return held->event;
        auto made = std::make_unique<Slot<T>>();
        OrderableEvent<T>& event = made->event;
        *end = std::move(made);
        return event;
    }

private:
    // A chain rather than a vector: an enemy's own list holds one event, and a chain of one is a
    // single block.
    struct SlotBase {
        virtual ~SlotBase() = default;
        std::unique_ptr<SlotBase> next;
    };
    template <class T>
    struct Slot final : SlotBase {
        OrderableEvent<T> event;
    };
    std::unique_ptr<SlotBase> _first;
};

}  // namespace Tamsel::CustomEvent
