// A shared check for the scene tests: a Vec3 near (x, y, z), component by component.
#pragma once

#include "state/vec3.h"

#include <gtest/gtest.h>

namespace vesk::test {

inline void expectVec(const Vec3& v, float x, float y, float z, float tolerance = 1e-5f) {
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

}  // namespace vesk::test
