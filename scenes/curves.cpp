// Hermite, Path and quadratic Bezier evaluation.
#include "scenes/curves.h"

#include <algorithm>
#include <cmath>

namespace vesk {

float hermite(float p0, float t0, float t1, float p1, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2.0f * t3 - 3.0f * t2 + 1.0f) * p0 + (t3 - 2.0f * t2 + t) * t0 + (t3 - t2) * t1 +
           (3.0f * t2 - 2.0f * t3) * p1;
}

void HermiteSegment::set(const Vec3& start, const Vec3& startTangent, const Vec3& endTangent, const Vec3& end) {
    p0 = start;
    t0 = startTangent;
    t1 = endTangent;
    p1 = end;
}

Vec3 HermiteSegment::evaluate(float t) const {
    return {hermite(p0.x, t0.x, t1.x, p1.x, t), hermite(p0.y, t0.y, t1.y, p1.y, t),
            hermite(p0.z, t0.z, t1.z, p1.z, t)};
}

void Path::addPoint(const Vec3& point) { points_.push_back(point); }

Vec3 Path::evaluate(float u) const {
    const int32_t n = pointCount();
    const float scaled = static_cast<float>(n - 1) * u;
    const int32_t i = static_cast<int32_t>(std::floor(scaled));
    // Walking a list forward i times from the first point: a negative i takes no step, and a
    // step past the last point is refused, so the position stays there (PathTest pins both).
    const int32_t last = n - 1;
    const int32_t a = std::clamp(i, 0, last);
    const int32_t b = std::min(a + 1, last);
    const int32_t c = std::min(b + 1, last);
    HermiteSegment segment;
    segment.set(points_[a], points_[b] - points_[a], points_[c] - points_[b], points_[b]);
    return segment.evaluate(scaled - static_cast<float>(i));
}

Vec3 QuadBezier::evaluate(float t) const {
    const float s = 1.0f - t;
    return p0 * (s * s) + p1 * (2.0f * s * t) + p2 * (t * t);
}

}  // namespace vesk
