// The face normal rule of the solids.
#include "scenes/solids.h"

namespace vesk {

Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) { return (c - a).cross(b - a).normalize(); }

}  // namespace vesk
