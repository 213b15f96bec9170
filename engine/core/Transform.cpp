/*
 * Only local position, rotation and scale are stored; world placement is computed on each read by
 * folding the parent chain from the root down. Questions about the hierarchy go to the owning
 * SceneObject, which holds the tree. World setters convert into the parent's space and go through
 * the local setters, so each change ends in Touch, which bumps the counters and reports the move
 * to the world, if there is one.
 */
#include "engine/core/Transform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <vector>

namespace Engine {

void Transform::Touch() {
    ++_version;
    ++sChangeEpoch;
    if (World* w = _owner->world()) w->NoteMoved(*this);
}

Transform* Transform::parent() const {
    SceneObject* p = _owner->parent();
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* self = _owner;
    SceneObject* target = newParent ? newParent->sceneObject() : nullptr;
    if (target == self->parent()) return;
    if (!target && !self->world()) return;  // a detached tree keeps its shape until it is attached
    for (SceneObject* p = target; p; p = p->parent())
        if (p == self) return;  // would make a cycle
    // World placement is read before Release, because afterwards the parent chain it is computed
    // from has changed.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = self->activeInHierarchy();
    World* world = self->world();
    auto owned = self->Release();
    if (target) {
        target->AdoptChild(std::move(owned));
    } else {
        world->AttachRoot(std::move(owned));
    }
    if (worldPositionStays) {
        position(wp);
        rotation(wr);
        Vec3 ps = parent() ? parent()->lossyScale() : Vec3::one();
        // Division per axis undoes the parent's scale: world scale 6 under a parent of 2 gives 3
        // locally. A parent axis of 0 cannot be undone, so the world value is taken as it is.
        localScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    if (self->world()) {
        bool nowActive = self->activeInHierarchy();
        // wasActive was taken before the move, so steps run only when the new parent changes the
        // effective state.
        if (wasActive && !nowActive) self->world()->DeactivateTree(self);
        if (!wasActive && nowActive) self->world()->ActivateTree(self);
    }
    Touch();
}

int Transform::childCount() const { return _owner->childCount(); }

Transform* Transform::GetChild(int index) const {
    SceneObject* c = _owner->GetChild(index);
    return c ? c->transform() : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    SceneObject* c = _owner->Find(path);
    return c ? c->transform() : nullptr;
}

int Transform::GetSiblingIndex() const { return _owner->GetSiblingIndex(); }
void Transform::SetSiblingIndex(int index) { _owner->SetSiblingIndex(index); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent()) t = t->parent();
    return t;
}

// The world placement is folded from the root down over the parent chain, without recursion: chains
// of objects may be deep. Scenes are shallow, and this runs for every placement read each frame, so
// the chain sits on the stack unless it is deeper than that.
namespace {
template <class F>
void FromRootDown(const Transform* t, F&& apply) {
    constexpr int kOnStack = 32;
    const Transform* near[kOnStack];
    int n = 0;
    // With 40 transforms in the chain, near takes the lowest 32 and far the upper 8. Both are
    // filled from the bottom up, so far is applied backwards first, then near.
    for (; t && n < kOnStack; t = t->parent()) near[n++] = t;
    if (t) {
        std::vector<const Transform*> far;
        for (; t; t = t->parent()) far.push_back(t);
        for (auto it = far.rbegin(); it != far.rend(); ++it) apply(**it);
    }
    while (n > 0) apply(*near[--n]);
}
}  // namespace

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m;
    bool first = true;
    FromRootDown(this, [&](const Transform& t) {
        Mat4 local = Mat4::TRS(t._localPosition, t._localRotation, t._localScale);
        m = first ? local : m * local;
        first = false;
    });
    return m;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->localToWorldMatrix().MultiplyPoint3x4(_localPosition) : _localPosition;
}

void Transform::position(Vec3 world) {
    const Transform* p = parent();
    localPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    if (!parent()) return _localRotation;
    Quat q = Quat::identity();
    bool first = true;
    FromRootDown(this, [&](const Transform& t) {
        // Normalizing after each product keeps rounding errors from piling up along a deep chain.
        q = first ? t._localRotation : (q * t._localRotation).normalized();
        first = false;
    });
    return q;
}

void Transform::rotation(Quat world) {
    const Transform* p = parent();
    localRotation(p ? p->rotation().inverse() * world : world);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = Vec3::one();
    // Only the axis scales are multiplied; rotations between the levels are ignored, so this is
    // approximate when a rotated child sits under an uneven scale.
    FromRootDown(this, [&](const Transform& t) { s = Scale(s, t._localScale); });
    return s;
}

// A transform counts as its own child here, since the walk starts at this.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == other) return true;
    return false;
}

}  // namespace Engine
