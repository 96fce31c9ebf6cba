// The OpenGL 1.1 enum values the show passes that WebGL's headers do not define.
#pragma once

namespace vesk::webgl::legacy {

// Primitives beyond WebGL's.
constexpr unsigned QUADS = 0x0007;
constexpr unsigned QUAD_STRIP = 0x0008;
constexpr unsigned POLYGON = 0x0009;

// Matrices.
constexpr unsigned MODELVIEW = 0x1700;
constexpr unsigned PROJECTION = 0x1701;
constexpr unsigned TEXTURE = 0x1702;
constexpr unsigned MATRIX_MODE = 0x0BA0;
constexpr unsigned MODELVIEW_STACK_DEPTH = 0x0BA3;
constexpr unsigned PROJECTION_STACK_DEPTH = 0x0BA4;
constexpr unsigned MODELVIEW_MATRIX = 0x0BA6;
constexpr unsigned PROJECTION_MATRIX = 0x0BA7;
constexpr unsigned CURRENT_COLOR = 0x0B00;
constexpr unsigned CURRENT_NORMAL = 0x0B02;
constexpr unsigned CURRENT_TEXTURE_COORDS = 0x0B03;

// Fog.
constexpr unsigned FOG = 0x0B60;
constexpr unsigned FOG_DENSITY = 0x0B62;
constexpr unsigned FOG_START = 0x0B63;
constexpr unsigned FOG_END = 0x0B64;
constexpr unsigned FOG_MODE = 0x0B65;
constexpr unsigned FOG_COLOR = 0x0B66;
constexpr unsigned EXP = 0x0800;
constexpr unsigned EXP2 = 0x0801;

// Lines, polygons and hints.
constexpr unsigned LINE_SMOOTH = 0x0B20;
constexpr unsigned POINT = 0x1B00;
constexpr unsigned LINE = 0x1B01;
constexpr unsigned FILL = 0x1B02;
constexpr unsigned POLYGON_MODE = 0x0B40;
constexpr unsigned PERSPECTIVE_CORRECTION_HINT = 0x0C50;
constexpr unsigned POINT_SMOOTH_HINT = 0x0C51;
constexpr unsigned LINE_SMOOTH_HINT = 0x0C52;
constexpr unsigned POLYGON_SMOOTH_HINT = 0x0C53;
constexpr unsigned FOG_HINT = 0x0C54;

// Texture coordinate generation and the old wrap mode.
constexpr unsigned TEXTURE_GEN_S = 0x0C60;
constexpr unsigned TEXTURE_GEN_T = 0x0C61;
constexpr unsigned S = 0x2000;
constexpr unsigned T = 0x2001;
constexpr unsigned TEXTURE_GEN_MODE = 0x2500;
constexpr unsigned SPHERE_MAP = 0x2402;
constexpr unsigned CLAMP = 0x2900;

// Errors of the matrix stacks.
constexpr unsigned STACK_OVERFLOW = 0x0503;
constexpr unsigned STACK_UNDERFLOW = 0x0504;

}  // namespace vesk::webgl::legacy
