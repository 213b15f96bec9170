#pragma once
// How a compound object's components and plain behaviours obtain their collaborators: links and
// events of their own object (internal) and of the whole process (external).
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "framework/EventList.h"
#include "framework/OrderableEvent.h"
#include "framework/SharedLink.h"

class IInjector {
public:
    // Null when nothing registered is a T.
    template <class T>
    T* GetExternalLink() const {
        return SharedLink::GetLink<T>();
    }
    // Throws std::out_of_range for a name that is not registered; null when it is not a T.
    template <class T>
    T* GetExternalLink(const std::string& name) const {
        return SharedLink::GetNamedLink<T>(name);
    }

    // The first internal link that is a T; never null. A plain object type nobody registered is made
    // by its default constructor, kept here, and shared by every later request. Engine objects
    // (components, transforms...) and types that cannot be made throw the NotFindLink error.
    template <class T>
    T* GetInternalLink() {
        for (auto& link : internalLinks())
            if (auto* t = Engine::As<T>(link.get())) return t;
        if constexpr (std::is_base_of_v<Engine::Object, T> && !std::is_base_of_v<Engine::EngineObject, T> &&
                      !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            auto made = std::make_unique<T>();
            T* raw = made.get();
            AddOwnedLink(std::move(made));
            return raw;
        } else {
            throw std::runtime_error("SharedObject.GetInternalLink(NotFindLink " + Engine::TypeName<T>() + ")");
        }
    }

    // One event per record type for the whole process; it survives scene loads.
    template <class T>
    Tamsel::CustomEvent::OrderableEvent<T>& GetExternalEvent() {
        return externalEvents().Get<T>();
    }
    // One event per record type, private to this injector's object.
    template <class T>
    Tamsel::CustomEvent::OrderableEvent<T>& GetInternalEvent() {
        return internalEvents().Get<T>();
    }

protected:
    virtual ~IInjector() = default;
    virtual const std::vector<Engine::Ref<Engine::Object>>& internalLinks() const = 0;
    // Appends an object made on demand to the internal links; the injector owns it.
    virtual void AddOwnedLink(std::unique_ptr<Engine::Object> made) = 0;
    virtual Tamsel::CustomEvent::EventList& internalEvents() = 0;
    virtual Tamsel::CustomEvent::EventList& externalEvents() = 0;
};
