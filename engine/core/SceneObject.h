#pragma once
// A node of the scene tree: name, active flag, layer, transform, components and children.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/OwnedList.h"
#include "engine/core/Transform.h"

namespace Engine {

class World;

class SceneObject : public EngineObject {
public:
    explicit SceneObject(std::string name = "Object");
    // Named from the pool (PooledName): template copies share their names.
    explicit SceneObject(const std::string* pooledName);
    ~SceneObject() override;

    Transform* transform() { return &_transform; }
    const Transform* transform() const { return &_transform; }

    bool activeSelf() const { return _activeSelf; }
    // Kept up to date by SetActive and reparenting: a read, not a walk to the root.
    bool activeInHierarchy() const { return _activeInHierarchy; }
    // Runs the becomes-active or becomes-inactive steps below this object when that changes.
    void SetActive(bool value);

    int layer() const { return _layer; }
    void layer(int value) { _layer = value & 31; }

    SceneObject* parent() const { return _parent; }
    const OwnedList<SceneObject>& children() const { return _children; }
    int childCount() const { return static_cast<int>(_children.size()); }
    SceneObject* GetChild(int index) const;
    SceneObject* FindChild(const std::string& name) const;
    SceneObject* Find(const std::string& path) const;  // "a/b/c" below this object
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Hierarchy path from the root, "root/child/grandchild".
    std::string path() const;

    // Live: attached to the running world. Detached objects (templates being built) run no steps.
    World* world() const { return _world; }
    bool destroyRequested() const { return _destroyRequested; }
    // Its teardown has begun (its own destruction, an ancestor's, or its scene unloading): nothing
    // below it is created or activated any more.
    bool tearingDown() const { return _tearingDown; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const OwnedList<Component>& components() const { return _components; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = As<T>(c.get())) out.push_back(t);
    }
    // On this object and its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // On this object and its descendants, in pre-order (walked without recursion: chains may be deep).
    template <class T>
    T* GetComponentInChildren() const {
        T* found = nullptr;
        VisitPreOrder([&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        VisitPreOrder([&](const SceneObject& o) {
            o.GetComponents<T>(out);
            return true;
        });
    }
    // Visits this object and its descendants, parents first, siblings in order, until `visit`
    // returns false.
    template <class F>
    void VisitPreOrder(F&& visit) const {
        Walk(visit, true);
    }
    // The same order, but `visit` returning false passes over that object's descendants only.
    template <class F>
    void VisitPreOrderPruned(F&& visit) const {
        Walk(visit, false);
    }


    // Moves `child` (a root or another object's child) under this object at the end.
    void AdoptChild(std::unique_ptr<SceneObject> child, int index = -1);
    // Takes this object out of its parent (or the world's roots) without destroying it.
    std::unique_ptr<SceneObject> Release();
    // Sets the flag of a detached object being built, without running any step.
    void _activeSelfForBuild(bool value) {
        _activeSelf = value;
        RefreshActiveInHierarchy();
    }
    // Room for exactly this many components and children, for a builder that knows them ahead.
    void _reserveForBuild(std::size_t components, std::size_t children) {
        _components.reserve(components);
        _children.reserve(children);
    }

protected:
    NameWord* nameWord() override { return &_name; }

private:
    friend class World;
    friend class Transform;

    // Parents first, siblings in order. The pending objects sit on the call's own stack for the
    // usual small trees (walked every frame, so no allocation); only a wide tree spills onto the heap.
    template <class F>
    void Walk(F& visit, bool falseStops) const {
        constexpr std::size_t kOnStack = 64;
        const SceneObject* near[kOnStack];
        std::size_t count = 0;
        std::vector<const SceneObject*> spill;
        auto push = [&](const SceneObject* o) {
            if (count < kOnStack) near[count++] = o;
            else spill.push_back(o);
        };
        push(this);
        while (count > 0) {
            const SceneObject* o;
            if (!spill.empty()) {
                o = spill.back();
                spill.pop_back();
            } else {
                o = near[--count];
            }
            if (!visit(*o)) {
                if (falseStops) return;
                continue;
            }
            for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it) push(it->get());
        }
    }
    // Recomputes activeInHierarchy here from the parent and passes a change down (only as far as
    // it changes anything: an inactive child keeps its subtree inactive either way).
    void RefreshActiveInHierarchy();

    NameWord _name;  // scene objects nearly all have one: kept here, not aside
    Transform _transform;
    // The flags side by side before the pointers: 16 bytes fewer on every object.
    bool _activeSelf = true;
    bool _destroyRequested = false;
    bool _tearingDown = false;
    bool _freeing = false;  // leaves the world in this frame's destruction step
    bool _activeInHierarchy = true;  // _activeSelf here and in every ancestor
    int _layer = 0;
    SceneObject* _parent = nullptr;
    World* _world = nullptr;
    OwnedList<SceneObject> _children;
    OwnedList<Component> _components;
};

}  // namespace Engine
