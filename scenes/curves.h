// Curves: scalar cubic Hermite interpolation, the Hermite segment, the multi-point Path built
// on it (forward-difference tangents), and the quadratic Bezier.
#pragma once

#include "state/vec3.h"

#include <cstdint>
#include <vector>

namespace vesk {

// Start value, start tangent, end tangent, end value, parameter.
float hermite(float p0, float t0, float t1, float p1, float t);

struct HermiteSegment {
    Vec3 p0, t0, t1, p1;  // start point, start tangent, end tangent, end point

    void set(const Vec3& start, const Vec3& startTangent, const Vec3& endTangent, const Vec3& end);
    Vec3 evaluate(float t) const;
};

// An ordered sequence of points, each stored as a copy. The tangent at a point is the forward
// difference to the next one and is zero at the last point.
class Path {
public:
    void addPoint(const Vec3& point);
    int32_t pointCount() const { return static_cast<int32_t>(points_.size()); }
    // u in 0..1; u = 1 gives the last point exactly. Needs at least one point.
    Vec3 evaluate(float u) const;

private:
    std::vector<Vec3> points_;
};

struct QuadBezier {
    Vec3 p0, p1, p2;

    QuadBezier() = default;
    QuadBezier(const Vec3& a, const Vec3& b, const Vec3& c) : p0(a), p1(b), p2(c) {}
    Vec3 evaluate(float t) const;
};

}  // namespace vesk
