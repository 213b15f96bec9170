/*
 * Keeps the scene tree consistent: who owns a node, where it sits among its siblings and whether
 * it is effectively active. A parent owns its children, which point back with a raw pointer, so a
 * move takes the node out with Release and hands the result to AdoptChild. The effective active
 * flag is cached per node and has to be refreshed whenever a node's own flag or parent changes.
 * Becomes-active and becomes-inactive steps belong to the World; a detached tree changes its flags
 * only. Tree walks use explicit lists, so depth costs heap and not call stack.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(std::string n) : _transform(this) { _name.set(std::move(n)); }

SceneObject::SceneObject(const std::string* pooledName) : _transform(this) { _name.setPooled(pooledName); }

SceneObject::~SceneObject() {
    // Descendants first, then components, so references to them read empty in the same order they
    // die. The tree is flattened first: freeing a deep chain child by child would recurse as deep.
    std::vector<std::unique_ptr<SceneObject>> below;
    for (auto& c : _children) below.push_back(std::move(c));
    _children.clear();
    // Indexed because the list grows during the loop. With children B and C, and D under B, it
    // becomes B, C, D and is freed as D, C, B.
    for (std::size_t i = 0; i < below.size(); ++i) {
        auto kids = std::move(below[i]->_children);
        below[i]->_children.clear();
        for (auto& k : kids) below.push_back(std::move(k));
    }
    while (!below.empty()) below.pop_back();  // deepest last in the list, so children go before parents
    // Components go while the transform, a member, still exists; the world must drop its pointer
    // to that transform before the member dies too.
    _components.clear();
    if (_world) _world->ForgetMoved(_transform);
}

// Relies on the parent's cached flag being current already, so changes have to be applied from the
// top down.
void SceneObject::RefreshActiveInHierarchy() {
    const bool now = _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Without recursion: chains may be deep. Below an object whose value changed, a child's value
    // changes exactly when it is active itself.
    std::vector<SceneObject*> stack;
    // A child that is itself inactive was false before and stays false, so its whole subtree is
    // skipped.
    for (auto& c : _children)
        if (c->_activeSelf) stack.push_back(c.get());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->_activeInHierarchy = now;
        for (auto& c : o->_children)
            if (c->_activeSelf) stack.push_back(c.get());
    }
}

void SceneObject::SetActive(bool value) {
    if (value == _activeSelf) return;
    // Read before the flag changes: under an inactive parent both readings are false, and no steps
    // run.
    bool was = activeInHierarchy();
    _activeSelf = value;
    RefreshActiveInHierarchy();
    if (!_world) return;
    bool now = activeInHierarchy();
    if (was && !now) _world->DeactivateTree(this);
    if (!was && now) _world->ActivateTree(this);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)].get();
}

SceneObject* SceneObject::FindChild(const std::string& n) const {
    for (auto& c : _children)
        if (c->name() == n) return c.get();
    return nullptr;
}

// Empty parts are skipped, so "a//b" and "a/" work like "a/b" and "a". A path that names nothing
// gives null, not this object.
SceneObject* SceneObject::Find(const std::string& p) const {
    const SceneObject* cur = this;
    std::size_t start = 0;
    while (cur && start <= p.size()) {
        std::size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur == this ? nullptr : cur);
}

int SceneObject::GetSiblingIndex() const {
    if (!_parent && _world) {
        for (auto* roots : {&_world->roots(), &_world->persistentRoots()})
            for (std::size_t i = 0; i < roots->size(); ++i)
                if ((*roots)[i].get() == this) return static_cast<int>(i);
        return 0;
    }
    if (!_parent) return 0;
    const auto& list = _parent->_children;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index) {
    if (!_parent) return;  // roots keep their order
    auto& list = _parent->_children;
    int cur = GetSiblingIndex();
    // The index is the final position. In A, B, C, moving A to 9 clamps to 2; erasing leaves B, C,
    // and inserting at 2 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (cur == index) return;
    auto item = std::move(list[static_cast<std::size_t>(cur)]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(item));
}

std::string SceneObject::path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->_parent) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin()) out += '/';
        out += (*it)->name();
    }
    return out;
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->_owner = this;
    _components.push_back(std::move(component));
    // Comes last, so the component already has its owner and its place in the list when it
    // activates. The pointer passed in must not be null.
    if (_world && !_tearingDown && activeInHierarchy()) _world->ActivateComponent(raw);
    return raw;
}

void SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
    SceneObject* raw = child.get();
    raw->_parent = this;
    // A negative or too large index appends; an index equal to the count does the same.
    if (index < 0 || index > childCount()) index = childCount();
    _children.insert(_children.begin() + index, std::move(child));
    raw->RefreshActiveInHierarchy();
    if (_world != raw->_world || (_tearingDown && !raw->_tearingDown)) {
        // Keeps the world pointer consistent below; steps are run by whoever attached. What joins
        // a tree being torn down goes down with it.
        std::vector<SceneObject*> stack{raw};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // Has to precede the assignment below, which overwrites the only link to the old
            // world.
            if (o->_world && o->_world != _world) o->_world->ForgetMoved(o->_transform);
            o->_world = _world;
            o->_tearingDown = o->_tearingDown || _tearingDown;
            for (auto& c : o->_children) stack.push_back(c.get());
        }
    }
}

std::unique_ptr<SceneObject> SceneObject::Release() {
    std::unique_ptr<SceneObject> out;
    auto take = [&](OwnedList<SceneObject>& list) {
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == this) {
                // Ownership moves out before the erase, which would otherwise destroy this object.
                out = std::move(*it);
                list.erase(it);
                return true;
            }
        return false;
    };
    if (_parent) {
        take(_parent->_children);
        _parent = nullptr;
        // Without a parent the cached flag falls back to the object's own flag. No steps run here,
        // and the world pointer stays as it was.
        RefreshActiveInHierarchy();
    } else if (_world) {
        _world->ReleaseRoot(this, out);
    }
    // Null when the object had neither parent nor world, since its owner is then elsewhere.
    return out;
}

}  // namespace Engine
