#pragma once
// Internal to engine/physics: the one place where engine maths types become Bullet's and back.
// Both sides use the same quaternion and cross-product conventions, so no axis changes here.
#include <LinearMath/btTransform.h>

#include "engine/core/Math.h"

namespace Engine {

inline btVector3 ToBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform ToBullet(Vec3 position, Quat rotation) { return btTransform(ToBullet(rotation), ToBullet(position)); }
inline Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace Engine
