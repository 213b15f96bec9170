#pragma once
// The game's publish/subscribe primitive: handlers of a small record T run in ascending order
// number, get the record and the dispatch options by reference, and can stop the dispatch.
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "framework/EventOptions.h"

namespace Tamsel::CustomEvent {

template <class T>
class OrderableEvent final {
public:
    // A handler: an operation on an object, or a free function. Two handlers are equal when they
    // call the same operation on the same object, so one made anew removes the one added earlier.
    class Action {
    public:
        template <class C, class M>
        static Action Make(C* object, void (M::*method)(T&, EventOptions&)) {
            static_assert(std::is_base_of_v<M, C>, "the method must belong to the object's class");
            static_assert(sizeof(method) <= sizeof(Action::_fn), "member pointer too large");
            Action a;
            a._target = static_cast<M*>(object);
            std::memcpy(a._fn, &method, sizeof(method));
            a._call = &CallMember<M>;
            return a;
        }
        // Identity is the function itself; a non-capturing lambda converts to it.
        static Action Make(void (*function)(T&, EventOptions&)) {
            Action a;
            std::memcpy(a._fn, &function, sizeof(function));
            a._call = &CallFree;
            return a;
        }

        void operator()(T& data, EventOptions& options) const { _call(*this, data, options); }
        bool operator==(const Action& o) const {
            return _target == o._target && _call == o._call && std::memcmp(_fn, o._fn, sizeof(_fn)) == 0;
        }

    private:
        using Call = void (*)(const Action&, T&, EventOptions&);
        template <class M>
        static void CallMember(const Action& a, T& data, EventOptions& options) {
            void (M::*method)(T&, EventOptions&);
            std::memcpy(&method, a._fn, sizeof(method));
            (static_cast<M*>(a._target)->*method)(data, options);
        }
        static void CallFree(const Action& a, T& data, EventOptions& options) {
            void (*function)(T&, EventOptions&);
            std::memcpy(&function, a._fn, sizeof(function));
            function(data, options);
        }

        void* _target = nullptr;
        alignas(void*) unsigned char _fn[2 * sizeof(void*)] = {};
        Call _call = nullptr;
    };

    // Lower orders run first; within one order, in the order added. Duplicates are allowed.
    void Add(Action handler, int order) {
        auto it = Find(order);
        if (it == _groups.end() || it->order != order) it = _groups.insert(it, Group{order, {}});
        it->list.push_back(handler);
    }

    // Removes the first equal handler under `order`, if any. Throws "Invalid order" when nothing was
    // ever added under `order`.
    void Del(const Action& action, int order) {
        auto it = Find(order);
        if (it == _groups.end() || it->order != order) throw std::invalid_argument("Invalid order");
        auto& list = it->list;
        for (auto h = list.begin(); h != list.end(); ++h)
            if (*h == action) {
                list.erase(h);
                return;
            }
    }

    // Handlers work on a copy: the caller's record is left as it was.
    void Invoke(T data) { InvokeRef(data); }

    // Handlers added to a list during the dispatch run if that list is reached; removing the
    // current handler skips the one after it. Adding under a new order while dispatching throws
    // std::logic_error once the walk moves on from the current list.
    void InvokeRef(T& data) {
        EventOptions options;
        const std::size_t orders = _groups.size();  // orders are never dropped: a new one shows here
        for (std::size_t g = 0; g < _groups.size(); ++g) {
            const int order = _groups[g].order;
            for (std::size_t i = 0; i < _groups[g].list.size();) {
                const Action handler = _groups[g].list[i];  // the list may grow and move while the handler runs
                handler(data, options);
                ++i;
                if (options.needBreak) return;
                // A new order may have moved the current list along: the walk stays with it.
                if (_groups.size() != orders) g = static_cast<std::size_t>(Find(order) - _groups.begin());
            }
            if (_groups.size() != orders) throw std::logic_error("collection was modified during enumeration");
        }
    }

private:
    // Sorted by order; an order once used keeps its (possibly empty) list. A plain array rather than
    // a tree: most events have one or two orders, and an enemy's own event a single handler.
    struct Group {
        int order;
        std::vector<Action> list;
    };
    typename std::vector<Group>::iterator Find(int order) {
        return std::lower_bound(_groups.begin(), _groups.end(), order,
                                [](const Group& g, int o) { return g.order < o; });
    }

    std::vector<Group> _groups;
};

}  // namespace Tamsel::CustomEvent
