/*
 * Keeps two process-wide containers, a list searched by type and a map searched by name, both
 * built on first use. A component copies its authored entries into them on creation through the
 * same static calls that other code can use. On destruction it takes them out again, matching by
 * life cell because the objects may already be dead.
 */
#include "framework/SharedLink.h"

#include <algorithm>
#include <stdexcept>

#include "engine/content/Reflector.h"

namespace {
// Identity by the object's life cell, so an entry can still be withdrawn after its object died.
bool SameObject(const Engine::Ref<Engine::Object>& a, const Engine::Ref<Engine::Object>& b) {
    return a.cell() == b.cell();
}
}  // namespace

void SharedLink::NamedLink::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "name", name);
    Engine::Field(r, "link", link);
}

void SharedLink::Reflect(Engine::Reflector& r) {
    Engine::Field(r, "_list", _list);
    Engine::Field(r, "_namedLinks", _namedLinks);
}

// The 16 reserved slots only put off regrowth; the list can go beyond them.
std::vector<Engine::Ref<Engine::Object>>& SharedLink::SharedDependencies() {
    static std::vector<Engine::Ref<Engine::Object>> list = [] {
        std::vector<Engine::Ref<Engine::Object>> l;
        l.reserve(16);
        return l;
    }();
    return list;
}

std::unordered_map<std::string, Engine::Ref<Engine::Object>>& SharedLink::SharedNamedLinks() {
    static std::unordered_map<std::string, Engine::Ref<Engine::Object>> map = [] {
        std::unordered_map<std::string, Engine::Ref<Engine::Object>> m;
        m.reserve(4);
        return m;
    }();
    return map;
}

void SharedLink::AddLink(Engine::Ref<Engine::Object> value) { SharedDependencies().push_back(std::move(value)); }

// Takes out the first match only, so an object registered twice stays findable after one call. No
// match is silently ignored.
void SharedLink::DelLink(const Engine::Ref<Engine::Object>& value) {
    auto& list = SharedDependencies();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return SameObject(e, value); });
    if (it != list.end()) list.erase(it);
}

// A registered name whose object has died gives null; only an absent name throws.
Engine::Object* SharedLink::FindNamed(const std::string& name) {
    auto& map = SharedNamedLinks();
    auto it = map.find(name);
    if (it == map.end()) throw std::out_of_range("SharedLink: no link is registered under the name \"" + name + "\"");
    return it->second.get();
}

void SharedLink::AddNamedLink(const std::string& name, Engine::Ref<Engine::Object> link) {
    // try_emplace leaves an existing entry as it is and reports false, which becomes the
    // exception.
    if (!SharedNamedLinks().try_emplace(name, std::move(link)).second)
        throw std::invalid_argument("SharedLink: a link is already registered under the name \"" + name + "\"");
}

void SharedLink::DelNamedLink(const std::string& name) { SharedNamedLinks().erase(name); }

void SharedLink::OnCreate() {
    for (auto& entry : _list) AddLink(entry);
    // A taken name throws here, leaving the later named entries unpublished.
    for (auto& named : _namedLinks) AddNamedLink(named.name, named.link);
}

// The names are not withdrawn through DelNamedLink, since that erases a name whichever object it
// points at.
void SharedLink::OnDestroyed() {
    for (auto& entry : _list) DelLink(entry);
    // Only names that still point at our entry: one that failed to publish belongs to someone else.
    auto& map = SharedNamedLinks();
    for (auto& named : _namedLinks) {
        auto it = map.find(named.name);
        if (it != map.end() && SameObject(it->second, named.link)) map.erase(it);
    }
}
