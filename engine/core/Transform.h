#pragma once
// Placement of a scene object relative to its parent: local position, rotation and scale, and the
// world placement derived from them.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class SceneObject;

class Transform : public EngineObject {
public:
    explicit Transform(SceneObject* owner) : _owner(owner) {}

    SceneObject* sceneObject() const { return _owner; }
    Transform* parent() const;
    // Keeps the world placement unless told otherwise.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(const std::string& path) const;  // "a/b/c" below this transform
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform* root();

    Vec3 localPosition() const { return _localPosition; }
    void localPosition(Vec3 v) { _localPosition = v; Touch(); }
    Quat localRotation() const { return _localRotation; }
    void localRotation(Quat q) { _localRotation = q.normalized(); Touch(); }
    Vec3 localScale() const { return _localScale; }
    void localScale(Vec3 v) { _localScale = v; Touch(); }
    Vec3 localEulerAngles() const { return _localRotation.eulerAngles(); }
    void localEulerAngles(Vec3 e) { localRotation(Quat::Euler(e)); }

    Vec3 position() const;
    void position(Vec3 world);
    Quat rotation() const;
    void rotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void eulerAngles(Vec3 e) { rotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;
    void SetPositionAndRotation(Vec3 p, Quat r) { position(p); rotation(r); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    void forward(Vec3 dir) { rotation(Quat::LookRotation(dir)); }
    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up()) { rotation(Quat::LookRotation(worldPoint - position(), worldUp)); }
    void Rotate(Vec3 eulerDegrees) { localRotation(_localRotation * Quat::Euler(eulerDegrees)); }
    void Translate(Vec3 worldDelta) { position(position() + worldDelta); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint3x4(world); }
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    Vec3 TransformVector(Vec3 local) const { return localToWorldMatrix().MultiplyVector(local); }

    bool IsChildOf(const Transform* other) const;

    // Bumped whenever this transform's own local placement changes (not its parent's); physics and
    // navigation use it to see which colliders moved since they last looked.
    // 32 bits: equality is all that is asked of it, and one transform moving every frame takes years
    // to come round.
    std::uint32_t version() const { return _version; }
    // Bumped by every change to any transform in the process: when it has not moved, nothing has.
    static std::uint64_t changeEpoch() { return sChangeEpoch; }

private:
    friend class SceneObject;
    friend class World;
    void Touch();

    static inline std::uint64_t sChangeEpoch = 1;

    SceneObject* _owner;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::one();
    std::uint32_t _version = 1;
    std::uint32_t _movedSlot = 0;  // 1 + its place in the world's moved list; checked there, so a stale one is harmless
};

}  // namespace Engine
