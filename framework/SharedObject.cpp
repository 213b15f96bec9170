/*
 * Collects the links of one compound object in a single list, in the order they are registered.
 * Links added by reference stay owned elsewhere, while AddOwnedLink also keeps its object alive
 * here. The external events are one list shared by all instances.
 */
#include "framework/SharedObject.h"

void SharedObject::AddInterLink(Engine::Ref<Engine::Object> obj) { _cachedRuntimeInternalLinks.push_back(std::move(obj)); }

void SharedObject::AddInterLinks(std::initializer_list<Engine::Ref<Engine::Object>> objs) {
    _cachedRuntimeInternalLinks.reserve(_cachedRuntimeInternalLinks.size() + objs.size());
    _cachedRuntimeInternalLinks.insert(_cachedRuntimeInternalLinks.end(), objs.begin(), objs.end());
}

void SharedObject::AddOwnedLink(std::unique_ptr<Engine::Object> made) {
    // Must come before the move below, which leaves made empty.
    _cachedRuntimeInternalLinks.emplace_back(made.get());
    if (!_madeLinks) _madeLinks = std::make_unique<std::vector<std::unique_ptr<Engine::Object>>>();
    _madeLinks->push_back(std::move(made));
}

void SharedObject::AddInterLinks(const std::vector<Engine::Object*>& objs) {
    _cachedRuntimeInternalLinks.reserve(_cachedRuntimeInternalLinks.size() + objs.size());
    _cachedRuntimeInternalLinks.insert(_cachedRuntimeInternalLinks.end(), objs.begin(), objs.end());
}

Tamsel::CustomEvent::EventList& SharedObject::externalEvents() {
    // Process-wide: created on first use, kept across scene loads and worlds.
    static Tamsel::CustomEvent::EventList events;
    return events;
}
