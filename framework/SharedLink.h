#pragma once
// The process-wide registry through which the game's pieces find each other by type or by name;
// as a component it publishes its authored entries from its creation until its destruction.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Reflector;
}

class SharedLink : public Engine::Component {
public:
    struct NamedLink {
        std::string name;
        Engine::Ref<Engine::Object> link;
        void Reflect(Engine::Reflector& r);
    };

    // Runs before everything else of a scene load, so other components find what it publishes.
    int executionOrder() const override { return -10000; }
    void Reflect(Engine::Reflector& r) override;

    // Authored entries; changes after creation are neither published nor withdrawn.
    const std::vector<Engine::Ref<Engine::Object>>& list() const { return _list; }
    void list(std::vector<Engine::Ref<Engine::Object>> value) { _list = std::move(value); }
    const std::vector<NamedLink>& namedLinks() const { return _namedLinks; }
    void namedLinks(std::vector<NamedLink> value) { _namedLinks = std::move(value); }

    // The first registered object that is a T, in registration order; null when none is. Destroyed
    // objects read empty and are passed over.
    template <class T>
    static T* GetLink() {
        for (auto& entry : SharedDependencies())
            if (auto* t = Engine::As<T>(entry.get())) return t;
        return nullptr;
    }
    // The same object may be added more than once; each DelLink removes one occurrence.
    static void AddLink(Engine::Ref<Engine::Object> value);
    static void DelLink(const Engine::Ref<Engine::Object>& value);

    // Throws std::out_of_range for a name that is not registered; null when the object is not a T.
    template <class T>
    static T* GetNamedLink(const std::string& name) {
        return Engine::As<T>(FindNamed(name));
    }
    // Throws std::invalid_argument when the name is taken; the registry is then unchanged.
    static void AddNamedLink(const std::string& name, Engine::Ref<Engine::Object> link);
    static void DelNamedLink(const std::string& name);

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static std::vector<Engine::Ref<Engine::Object>>& SharedDependencies();
    static std::unordered_map<std::string, Engine::Ref<Engine::Object>>& SharedNamedLinks();
    static Engine::Object* FindNamed(const std::string& name);

    std::vector<Engine::Ref<Engine::Object>> _list;
    std::vector<NamedLink> _namedLinks;
};
