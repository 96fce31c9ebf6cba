// The scenes' pi. They write it as 3.141592 and 2 pi as 6.283184 (not the full-precision constant);
// the slightly short value is part of every angle they compute.
#pragma once

namespace vesk {

constexpr float kScenePi = 3.141592f;
constexpr float kSceneTwoPi = 6.283184f;

}  // namespace vesk
