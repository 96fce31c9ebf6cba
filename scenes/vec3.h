// Vec3: three 32-bit floats, the scenes' point, direction and colour.
#pragma once

namespace vesk {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

}  // namespace vesk
