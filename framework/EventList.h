#pragma once
// Holds at most one OrderableEvent per record type, made on first request; the events live as
// long as the list.
#include <memory>
#include <vector>

#include "framework/OrderableEvent.h"

namespace Tamsel::CustomEvent {

class EventList {
public:
    explicit EventList(std::size_t capacity = 0) { _events.reserve(capacity); }

    // The event of exactly this record type, made and appended when there is none yet.
    template <class T>
    OrderableEvent<T>& Get() {
        for (auto& slot : _events)
            if (auto* held = dynamic_cast<Slot<T>*>(slot.get())) return held->event;
        auto made = std::make_unique<Slot<T>>();
        OrderableEvent<T>& event = made->event;
        _events.push_back(std::move(made));
        return event;
    }

private:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot final : SlotBase {
        OrderableEvent<T> event;
    };
    std::vector<std::unique_ptr<SlotBase>> _events;
};

}  // namespace Tamsel::CustomEvent
