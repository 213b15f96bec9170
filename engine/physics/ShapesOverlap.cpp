/*
 * Decides whether a convex query touches a collision object by choosing the cheapest test that
 * fits the two shapes. Pairs of spheres and capsules, and spheres against boxes, are settled by
 * squared distances; other convex pairs pass a bounding-sphere check and then Bullet's GJK
 * distance. Concave objects are walked triangle by triangle in their own frame, with GJK for each
 * triangle until one hits. Comparisons use <=, so shapes that just touch count as overlapping.
 */
#include "engine/physics/ShapesOverlap.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

namespace Engine {

namespace {

btScalar Squared(btScalar v) { return v * v; }
btScalar Clamp01(btScalar v) { return std::clamp(v, btScalar(0), btScalar(1)); }

// Spheres and capsules are a point or a segment with a radius around it.
struct Rounded {
    btVector3 a, b;
    btScalar radius;
};

bool AsRounded(const btConvexShape& s, const btTransform& pose, Rounded& out) {
    if (s.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        out = {pose.getOrigin(), pose.getOrigin(), static_cast<const btSphereShape&>(s).getRadius()};
        return true;
    }
    if (s.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& c = static_cast<const btCapsuleShape&>(s);
        // The half height covers the cylinder only, without the caps, so the segment ends at the
        // cap centres and the radius supplies the rest.
        btVector3 half = pose.getBasis().getColumn(c.getUpAxis()) * c.getHalfHeight();
        out = {pose.getOrigin() - half, pose.getOrigin() + half, c.getRadius()};
        return true;
    }
    return false;
}

// Closest distance between segments p1-q1 and p2-q2, squared (either may be a single point).
btScalar SegmentDistance2(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    // Below this squared length a segment is treated as a point, which keeps a and e out of the
    // divisions when they are almost zero.
    const btScalar eps = btScalar(1e-12);
    btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    if (a <= eps && e <= eps) return r.length2();
    if (a <= eps) {
        t = Clamp01(f / e);
    } else {
        btScalar c = d1.dot(r);
        if (e <= eps) {
            s = Clamp01(-c / a);
        } else {
            btScalar b = d1.dot(d2);
            btScalar denom = a * e - b * b;
            // Parallel segments have no single closest pair, so s starts at 0 and the next line
            // finds the matching t.
            s = denom > eps ? Clamp01((b * f - c * e) / denom) : 0;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s must be solved again for that
            // end. For (0,0)-(2,0) and (3,1)-(3,3), s clamps from 1.5 to 1 and t is -0.5; t
            // becomes 0, s stays 1, and the squared distance is 2.
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

btScalar PointBoxDistance2(const btVector3& p, const btBoxShape& box, const btTransform& pose) {
    // In the box's own frame only the excess over each half extent counts, and a point inside
    // gives 0. With half extents of 1, a local point (3, 0, 1.5) has excess (2, 0, 0.5) and
    // squared distance 4.25, so a sphere of radius 2 misses.
    btVector3 local = pose.invXform(p);
    btVector3 h = box.getHalfExtentsWithMargin();
    btVector3 out(std::max(btFabs(local.x()) - h.x(), btScalar(0)), std::max(btFabs(local.y()) - h.y(), btScalar(0)),
                  std::max(btFabs(local.z()) - h.z(), btScalar(0)));
    return out.length2();
}

btVector3 BoundingCentre(const btConvexShape& s, const btTransform& pose, btScalar& radius) {
    btVector3 centre;
    s.getBoundingSphere(centre, radius);
    return pose(centre);
}

// Bullet's distance test measures between the shapes' cores; each shape's margin lies around its core.
bool GjkOverlap(const btConvexShape& a, const btTransform& aPose, const btConvexShape& b, const btTransform& bPose) {
    btGjkEpaSolver2::sResults result;
    btVector3 guess = bPose.getOrigin() - aPose.getOrigin();
    // Coincident origins give no direction to start the search from, so the x axis stands in.
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    if (!btGjkEpaSolver2::Distance(&a, aPose, &b, bPose, guess, result)) return true;  // cores intersect
    // The margins put back what the core distance leaves out; for a sphere the core is its centre
    // and the margin its radius.
    return result.distance <= a.getMargin() + b.getMargin();
}

// Exact answers for spheres and capsules against each other and spheres against boxes; otherwise a
// bounding-sphere rejection before the general test, since most candidates are near misses.
bool ConvexOverlap(const btConvexShape& a, const btTransform& aPose, const btConvexShape& b, const btTransform& bPose) {
    Rounded ra, rb;
    bool roundA = AsRounded(a, aPose, ra);
    bool roundB = AsRounded(b, bPose, rb);
    if (roundA && roundB) return SegmentDistance2(ra.a, ra.b, rb.a, rb.b) <= Squared(ra.radius + rb.radius);
    if (roundA || roundB) {
        const Rounded& r = roundA ? ra : rb;
        const btConvexShape& other = roundA ? b : a;
        const btTransform& otherPose = roundA ? bPose : aPose;
        // Equal ends mean a sphere, or a capsule whose cylinder has no length.
        if (r.a == r.b && other.getShapeType() == BOX_SHAPE_PROXYTYPE)
            return PointBoxDistance2(r.a, static_cast<const btBoxShape&>(other), otherPose) <= Squared(r.radius);
        btScalar radius;
        btVector3 centre = BoundingCentre(other, otherPose, radius);
        // Passing the centre twice makes the second segment a point. The sphere encloses the whole
        // shape, so this rejection cannot lose a real overlap.
        if (SegmentDistance2(r.a, r.b, centre, centre) > Squared(r.radius + radius)) return false;
    } else {
        btScalar radiusA, radiusB;
        btVector3 centreA = BoundingCentre(a, aPose, radiusA);
        btVector3 centreB = BoundingCentre(b, bPose, radiusB);
        if ((centreA - centreB).length2() > Squared(radiusA + radiusB)) return false;
    }
    return GjkOverlap(a, aPose, b, bPose);
}

// Tests triangles in the mesh's own frame until one overlaps.
class TriangleTest : public btTriangleCallback {
public:
    TriangleTest(const btConvexShape& query, const btTransform& localPose) : _query(query), _pose(localPose) {}
    void processTriangle(btVector3* v, int, int) override {
        // The callback has no way to stop the walk, so later triangles are skipped here once one
        // has hit.
        if (hit) return;
        btTriangleShape triangle(v[0], v[1], v[2]);
        // Bullet gives a new triangle a default margin, which would thicken the mesh surface and
        // report hits short of it.
        triangle.setMargin(0);
        hit = GjkOverlap(_query, _pose, triangle, btTransform::getIdentity());
    }
    bool hit = false;

private:
    // Both are references, so the query and its local pose must outlive the callback.
    const btConvexShape& _query;
    const btTransform& _pose;
};

}  // namespace

bool ShapesOverlap(const btConvexShape& query, const btTransform& queryPose, const btCollisionObject& object) {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    if (shape->isConvex()) return ConvexOverlap(query, queryPose, *static_cast<const btConvexShape*>(shape), pose);
    // A shape that is neither convex nor concave, such as a compound, is reported as not
    // overlapping.
    if (!shape->isConcave()) return false;
    // Moving the query into the mesh's frame once saves transforming each triangle, and its bounds
    // there limit which triangles are visited.
    btTransform local = pose.inverseTimes(queryPose);
    btVector3 lo, hi;
    query.getAabb(local, lo, hi);
    TriangleTest test(query, local);
    static_cast<const btConcaveShape*>(shape)->processAllTriangles(&test, lo, hi);
    return test.hit;
}

}  // namespace Engine
