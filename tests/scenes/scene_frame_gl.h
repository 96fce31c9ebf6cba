// For the scene tests on Mesa: the frame the main loop and director set up before a scene draws
// (45 degree perspective at aspect 4/3, identity modelview), cleared to black so additive drawing
// shows, and two readings of what the scene drew: GL feedback (every primitive in window
// coordinates with its colour, before fog and texturing) and the pixels.
#pragma once

#include "platform/gl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace vesk::test {

inline void beginSceneFrame(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, 4.0 / 3.0, 0.01, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

struct FedVertex {
    float x, y, z;     // window coordinates, depth 0..1
    float r, g, b, a;  // the vertex colour
    float s, t;        // texture coordinate
};

struct FedPrimitive {
    GLenum token;  // GL_POLYGON_TOKEN, GL_LINE_TOKEN or GL_LINE_RESET_TOKEN
    std::vector<FedVertex> vertices;

    // The mean of the vertices: the centre of a joined quad.
    float centreX() const {
        float sum = 0;
        for (const FedVertex& v : vertices) sum += v.x;
        return sum / static_cast<float>(vertices.size());
    }
    float centreY() const {
        float sum = 0;
        for (const FedVertex& v : vertices) sum += v.y;
        return sum / static_cast<float>(vertices.size());
    }
};

// Runs `draw` in feedback mode; `capacity` floats must hold everything it sends.
inline std::vector<FedPrimitive> feedback(const std::function<void()>& draw, size_t capacity = 1 << 20) {
    std::vector<GLfloat> buffer(capacity);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "the feedback buffer overflowed";
    std::vector<FedPrimitive> primitives;
    for (GLint i = 0; i < used;) {
        FedPrimitive p;
        p.token = static_cast<GLenum>(buffer[i++]);
        int count = 0;
        if (p.token == GL_POLYGON_TOKEN) count = static_cast<int>(buffer[i++]);
        else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN) count = 2;
        else if (p.token == GL_POINT_TOKEN) count = 1;
        else {
            ADD_FAILURE() << "unexpected feedback token " << p.token;
            break;
        }
        for (int k = 0; k < count; ++k, i += 11) {  // x y z, r g b a, s t r q
            const GLfloat* f = &buffer[i];
            p.vertices.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]});
        }
        primitives.push_back(std::move(p));
    }
    return primitives;
}

// Mesa feeds a quad back as two triangles: joins each pair back into one primitive holding the
// quad's distinct corners (found again by their texture coordinates).
inline std::vector<FedPrimitive> joinQuads(const std::vector<FedPrimitive>& triangles) {
    std::vector<FedPrimitive> quads;
    EXPECT_EQ(triangles.size() % 2, 0u) << "a quad fed back in other than two triangles";
    for (size_t i = 0; i + 1 < triangles.size(); i += 2) {
        FedPrimitive quad{GL_POLYGON_TOKEN, {}};
        for (size_t k = i; k <= i + 1; ++k)
            for (const FedVertex& v : triangles[k].vertices) {
                bool seen = false;
                for (const FedVertex& q : quad.vertices) seen |= q.s == v.s && q.t == v.t;
                if (!seen) quad.vertices.push_back(v);
            }
        quads.push_back(std::move(quad));
    }
    return quads;
}

// The corner of a joined quad with texture coordinate (s, t), or null.
inline const FedVertex* cornerAt(const FedPrimitive& quad, float s, float t) {
    for (const FedVertex& v : quad.vertices)
        if (v.s == s && v.t == t) return &v;
    return nullptr;
}

// The colour buffer as RGBA bytes, bottom row first.
struct FramePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline FramePixels readFrame(int width, int height) {
    FramePixels frame;
    frame.width = width;
    frame.height = height;
    frame.rgba.resize(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

}  // namespace vesk::test
