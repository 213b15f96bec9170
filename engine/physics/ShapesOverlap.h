#pragma once
// Internal to engine/physics: whether a convex query shape overlaps one collision object's shape,
// touching included. It answers yes or no with a distance test instead of building contact points,
// which is what makes overlap queries cheaper than Bullet's contact test.
#include <btBulletCollisionCommon.h>

namespace Engine {

bool ShapesOverlap(const btConvexShape& query, const btTransform& queryPose, const btCollisionObject& object);

}  // namespace Engine
