#pragma once
// The injector component of a compound scene object: its internal links and events, and the
// process-wide links and events.
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "framework/EventList.h"
#include "framework/IInjector.h"

class SharedObject : public Engine::Component, public IInjector {
public:
    int executionOrder() const override { return -100; }

    // Appends to the internal links; duplicates are kept and nothing is ever removed. The owner
    // registers before it binds its plain behaviours.
    void AddInterLink(Engine::Ref<Engine::Object> obj);
    // The same for several at once, in order, with room made for exactly these.
    void AddInterLinks(std::initializer_list<Engine::Ref<Engine::Object>> objs);
    void AddInterLinks(const std::vector<Engine::Object*>& objs);

protected:
    const std::vector<Engine::Ref<Engine::Object>>& internalLinks() const override {
        return _cachedRuntimeInternalLinks;
    }
    void AddOwnedLink(std::unique_ptr<Engine::Object> made) override;
    Tamsel::CustomEvent::EventList& internalEvents() override { return _cachedEvents; }
    Tamsel::CustomEvent::EventList& externalEvents() override;

private:
    std::vector<Engine::Ref<Engine::Object>> _cachedRuntimeInternalLinks;
    // Owns the links made on demand; made with the first (most objects never need one).
    std::unique_ptr<std::vector<std::unique_ptr<Engine::Object>>> _madeLinks;
    Tamsel::CustomEvent::EventList _cachedEvents;
};
