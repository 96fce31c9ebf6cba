// The CPU vertex stage and primitive assembly: quads, polygons, fans and strips become triangles with
// their winding kept, polygons in line mode become their edges, and lines wider than one pixel or
// smoothed become screen-space quads.
#include "platform/web/gl/vertex_stage.h"

#include "platform/web/gl/legacy_enums.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

namespace vesk::webgl {
namespace {

constexpr unsigned kPoints = 0x0000, kLines = 0x0001, kLineLoop = 0x0002, kLineStrip = 0x0003;
constexpr unsigned kTriangles = 0x0004, kTriangleStrip = 0x0005, kTriangleFan = 0x0006;
constexpr unsigned kFront = 0x0404, kFrontAndBack = 0x0408, kClockwise = 0x0900;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Texture coordinates of the sphere map: the eye-space reflection of the view direction about the
// normal, as the fixed-function pipeline defines it. The normal is used as transformed, not
// renormalised, since GL_NORMALIZE stays off.
void sphereMap(const VertexStage& stage, const std::array<float, 4>& eye, float& s, float& t) {
    float u[3] = {eye[0], eye[1], eye[2]};
    const float length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (length > 0.0f)
        for (float& c : u) c /= length;
    const auto& m = stage.normalTransform;
    const float n[3] = {m[0] * stage.normal[0] + m[3] * stage.normal[1] + m[6] * stage.normal[2],
                        m[1] * stage.normal[0] + m[4] * stage.normal[1] + m[7] * stage.normal[2],
                        m[2] * stage.normal[0] + m[5] * stage.normal[1] + m[8] * stage.normal[2]};
    const float nDotU = n[0] * u[0] + n[1] * u[1] + n[2] * u[2];
    const float r[3] = {u[0] - 2.0f * n[0] * nDotU, u[1] - 2.0f * n[1] * nDotU, u[2] - 2.0f * n[2] * nDotU};
    const float m2 = 2.0f * std::sqrt(r[0] * r[0] + r[1] * r[1] + (r[2] + 1.0f) * (r[2] + 1.0f));
    if (stage.sphereMapS) s = m2 > 0.0f ? r[0] / m2 + 0.5f : 0.5f;
    if (stage.sphereMapT) t = m2 > 0.0f ? r[1] / m2 + 0.5f : 0.5f;
}

// Fog factor from the eye distance, taken as |z| in eye space as GL permits and Mesa does.
float fogFactor(const VertexStage& stage, float eyeZ) {
    const float distance = std::fabs(eyeZ);
    switch (stage.fogMode) {
    case legacy::EXP: return clamp01(std::exp(-stage.fogDensity * distance));
    case legacy::EXP2: {
        const float d = stage.fogDensity * distance;
        return clamp01(std::exp(-d * d));
    }
    default:
        if (stage.fogEnd == stage.fogStart) return 1.0f;
        return clamp01((stage.fogEnd - distance) / (stage.fogEnd - stage.fogStart));
    }
}

BatchVertex lerp(const BatchVertex& a, const BatchVertex& b, float t) {
    BatchVertex out;
    const float* pa = &a.position[0];
    const float* pb = &b.position[0];
    float* po = &out.position[0];
    for (int i = 0; i < 13; ++i) po[i] = pa[i] + (pb[i] - pa[i]) * t;
    return out;
}

// The block's vertex i and its index in the batch. The block's place is read afresh each time: a
// change of primitive kind in the middle of a block draws what came before and moves the block.
const BatchVertex& blockVertex(const Batch& batch, int i) { return batch.vertices[batch.blockStart + size_t(i)]; }
uint32_t blockIndex(const Batch& batch, int i) { return uint32_t(batch.blockStart + size_t(i)); }

// A wide or smoothed segment as two triangles in clip space. Aliased wide lines widen along the minor
// axis, as GL rasterises them; smoothed ones widen across the line by half a pixel more on each side
// and fade to zero coverage over that fringe.
void emitWideSegment(const VertexStage& stage, BatchVertex a, BatchVertex b, Batch& batch) {
    // Clip against the near plane first: the expansion divides by w.
    const float da = a.position[2] + a.position[3];
    const float db = b.position[2] + b.position[3];
    if (da < 0.0f && db < 0.0f) return;
    if (da < 0.0f) a = lerp(a, b, da / (da - db));
    if (db < 0.0f) b = lerp(b, a, db / (db - da));
    if (a.position[3] <= 0.0f || b.position[3] <= 0.0f) return;

    const float halfWidthPx = 0.5f * float(stage.viewport[2]);
    const float halfHeightPx = 0.5f * float(stage.viewport[3]);
    const float dx = (b.position[0] / b.position[3] - a.position[0] / a.position[3]) * halfWidthPx;
    const float dy = (b.position[1] / b.position[3] - a.position[1] / a.position[3]) * halfHeightPx;
    if (dx == 0.0f && dy == 0.0f) return;

    float nx, ny, half, edge, range;
    if (stage.lineSmooth) {
        const float length = std::sqrt(dx * dx + dy * dy);
        nx = -dy / length;
        ny = dx / length;
        half = 0.5f * std::max(stage.lineWidth, 1.0f) + 0.5f;
        edge = half;
        range = half;
    } else {
        const bool xMajor = std::fabs(dx) >= std::fabs(dy);
        nx = xMajor ? 0.0f : 1.0f;
        ny = xMajor ? 1.0f : 0.0f;
        half = 0.5f * std::max(1.0f, std::round(stage.lineWidth));
        edge = 0.0f;
        range = 1.0f;
    }
    const float offsetX = nx * half / halfWidthPx;  // in normalised device units
    const float offsetY = ny * half / halfHeightPx;
    auto side = [&](const BatchVertex& v, float sign) {
        BatchVertex out = v;
        out.position[0] += sign * offsetX * v.position[3];
        out.position[1] += sign * offsetY * v.position[3];
        out.edge = sign * edge;
        out.edgeRange = range;
        return out;
    };
    batch.use(DrawKind::Triangles);
    const uint32_t first = uint32_t(batch.vertices.size());
    BatchVertex* corners = batch.vertices.appendMany(4);
    corners[0] = side(a, -1.0f);
    corners[1] = side(a, 1.0f);
    corners[2] = side(b, -1.0f);
    corners[3] = side(b, 1.0f);
    const uint32_t order[6] = {0, 2, 3, 0, 3, 1};  // a0 b0 b1, a0 b1 a1
    uint32_t* out = batch.indices.appendMany(6);
    for (int i = 0; i < 6; ++i) out[i] = first + order[i];
}

// The segment from the block's vertex i to its vertex j.
void emitSegment(const VertexStage& stage, Batch& batch, int i, int j) {
    if (stage.lineWidth <= 1.0f && !stage.lineSmooth) {
        batch.use(DrawKind::Lines);
        uint32_t* out = batch.indices.appendMany(2);
        out[0] = blockIndex(batch, i);
        out[1] = blockIndex(batch, j);
        return;
    }
    emitWideSegment(stage, blockVertex(batch, i), blockVertex(batch, j), batch);
}

// Twice the signed window-space area of a face; positive when its vertices turn counter-clockwise.
float signedArea(const Batch& batch, const int* face, int count) {
    float area = 0.0f;
    for (int i = 0; i < count; ++i) {
        const BatchVertex& p = blockVertex(batch, face[i]);
        const BatchVertex& q = blockVertex(batch, face[(i + 1) % count]);
        const float px = p.position[0] / p.position[3], py = p.position[1] / p.position[3];
        const float qx = q.position[0] / q.position[3], qy = q.position[1] / q.position[3];
        area += px * qy - qx * py;
    }
    return area;
}

// Whether faces must be told front from back on the CPU: when the two sides are drawn differently, or
// culled faces are drawn as edges or points (WebGL culls only filled triangles).
bool needsFacing(const VertexStage& stage) {
    return stage.polygonModeFront != stage.polygonModeBack ||
           (stage.cullEnabled && stage.polygonModeFront != legacy::FILL);
}

// Filled faces that WebGL culls itself: their triangles go straight to the batch's indices.
bool fillsDirectly(const VertexStage& stage) { return stage.polygonModeFront == legacy::FILL && !needsFacing(stage); }

// One face of the block (its vertices named by their place in the block) as triangles, edges or points.
void emitFace(const VertexStage& stage, Batch& batch, const int* face, int count) {
    unsigned mode = stage.polygonModeFront;
    if (needsFacing(stage)) {
        const bool counterClockwise = signedArea(batch, face, count) > 0.0f;
        const bool front = (stage.frontFace == kClockwise) ? !counterClockwise : counterClockwise;
        mode = front ? stage.polygonModeFront : stage.polygonModeBack;
        // Filled faces are culled by WebGL itself; edges and points must be culled here.
        if (stage.cullEnabled && mode != legacy::FILL &&
            (stage.cullFace == kFrontAndBack || (stage.cullFace == kFront) == front))
            return;
    }
    if (mode == legacy::LINE) {
        for (int i = 0; i < count; ++i) emitSegment(stage, batch, face[i], face[(i + 1) % count]);
    } else if (mode == legacy::POINT) {
        batch.use(DrawKind::Points);
        uint32_t* out = batch.indices.appendMany(size_t(count));
        for (int i = 0; i < count; ++i) out[i] = blockIndex(batch, face[i]);
    } else {
        batch.use(DrawKind::Triangles);
        uint32_t* out = batch.indices.appendMany(size_t(3 * (count - 2)));
        for (int i = 1; i + 1 < count; ++i) {
            *out++ = blockIndex(batch, face[0]);
            *out++ = blockIndex(batch, face[i]);
            *out++ = blockIndex(batch, face[i + 1]);
        }
    }
}

// Filled quads of four vertices each, as two triangles (0 1 2, 0 2 3) apiece.
void emitFilledQuads(Batch& batch, int quads) {
    batch.use(DrawKind::Triangles);
    uint32_t* out = batch.indices.appendMany(size_t(6 * quads));
    uint32_t first = blockIndex(batch, 0);
    for (int q = 0; q < quads; ++q, first += 4, out += 6) {
        out[0] = first;
        out[1] = first + 1;
        out[2] = first + 2;
        out[3] = first;
        out[4] = first + 2;
        out[5] = first + 3;
    }
}

// The eye-space parts of a vertex: sphere-map texture coordinates and the fog factor.
void addEyeAttributes(VertexStage& stage, BatchVertex& v, float x, float y, float z, float w) {
    const std::array<float, 4> eye = transformPoint(stage.modelview, x, y, z, w);
    if (stage.sphereMapS || stage.sphereMapT) {
        if (!stage.normalTransformValid) {
            stage.normalTransform = normalMatrix(stage.modelview);
            stage.normalTransformValid = true;
        }
        sphereMap(stage, eye, v.texCoord[0], v.texCoord[1]);
    }
    if (stage.fogEnabled) v.fog = fogFactor(stage, eye[2]);
}

}  // namespace

bool isPrimitiveMode(unsigned mode) { return mode <= legacy::POLYGON; }

void matricesChanged(VertexStage& stage) {
    stage.modelviewProjection = multiply(stage.projection, stage.modelview);
    stage.normalTransformValid = false;
}

void setColour(VertexStage& stage, float r, float g, float b, float a) {
    const float given[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i) {
        stage.colour[i] = given[i];
        stage.attributes.colour[i] = clamp01(given[i]);
    }
}

void setTexCoord(VertexStage& stage, float s, float t) {
    stage.attributes.texCoord[0] = s;
    stage.attributes.texCoord[1] = t;
}

void beginBlock(VertexStage& stage, Batch& batch, unsigned mode) {
    stage.inBlock = true;
    stage.blockMode = mode;
    batch.blockStart = batch.vertices.size();
}

void addVertex(VertexStage& stage, Batch& batch, float x, float y, float z, float w) {
    BatchVertex& v = batch.vertices.append();
    const float* m = stage.modelviewProjection.data();
#ifdef __wasm_simd128__
    // The four rows at once, summed in the same order as transformPoint, so the result is the same.
    v128_t clip = wasm_f32x4_mul(wasm_v128_load(m), wasm_f32x4_splat(x));
    clip = wasm_f32x4_add(clip, wasm_f32x4_mul(wasm_v128_load(m + 4), wasm_f32x4_splat(y)));
    clip = wasm_f32x4_add(clip, wasm_f32x4_mul(wasm_v128_load(m + 8), wasm_f32x4_splat(z)));
    clip = wasm_f32x4_add(clip, wasm_f32x4_mul(wasm_v128_load(m + 12), wasm_f32x4_splat(w)));
    wasm_v128_store(v.position, clip);
#else
    for (int r = 0; r < 4; ++r) v.position[r] = m[r] * x + m[4 + r] * y + m[8 + r] * z + m[12 + r] * w;
#endif
    std::memcpy(v.colour, &stage.attributes, sizeof(VertexAttributes));
    if (stage.sphereMapS || stage.sphereMapT || stage.fogEnabled) addEyeAttributes(stage, v, x, y, z, w);
}

bool assembleBlock(VertexStage& stage, Batch& batch) {
    const int n = int(batch.vertices.size() - batch.blockStart);
    bool known = true;
    switch (stage.blockMode) {
    case kPoints: {
        batch.use(DrawKind::Points);
        uint32_t* out = batch.indices.appendMany(size_t(n));
        for (int i = 0; i < n; ++i) out[i] = blockIndex(batch, i);
        break;
    }
    case kLines:
        for (int i = 0; i + 1 < n; i += 2) emitSegment(stage, batch, i, i + 1);
        break;
    case kLineStrip:
    case kLineLoop:
        for (int i = 0; i + 1 < n; ++i) emitSegment(stage, batch, i, i + 1);
        if (stage.blockMode == kLineLoop && n >= 2) emitSegment(stage, batch, n - 1, 0);
        break;
    case kTriangles:
        for (int i = 0; i + 2 < n; i += 3) {
            const int face[3] = {i, i + 1, i + 2};
            emitFace(stage, batch, face, 3);
        }
        break;
    case kTriangleStrip:
        for (int i = 0; i + 2 < n; ++i) {
            // Every second triangle is taken in the other order so that all keep the strip's winding.
            const int face[3] = {(i % 2) ? i + 1 : i, (i % 2) ? i : i + 1, i + 2};
            emitFace(stage, batch, face, 3);
        }
        break;
    case kTriangleFan:
        for (int i = 1; i + 1 < n; ++i) {
            const int face[3] = {0, i, i + 1};
            emitFace(stage, batch, face, 3);
        }
        break;
    case legacy::QUADS:
        if (fillsDirectly(stage)) {
            if (n >= 4) emitFilledQuads(batch, n / 4);
            break;
        }
        for (int i = 0; i + 3 < n; i += 4) {
            const int face[4] = {i, i + 1, i + 2, i + 3};
            emitFace(stage, batch, face, 4);
        }
        break;
    case legacy::QUAD_STRIP:
        for (int i = 0; i + 3 < n; i += 2) {
            const int face[4] = {i, i + 1, i + 3, i + 2};
            emitFace(stage, batch, face, 4);
        }
        break;
    case legacy::POLYGON:
        if (n >= 3) {
            std::vector<int> face(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) face[size_t(i)] = i;
            emitFace(stage, batch, face.data(), n);
        }
        break;
    default: known = false;
    }
    stage.inBlock = false;
    batch.blockStart = batch.vertices.size();
    return known;
}

}  // namespace vesk::webgl
