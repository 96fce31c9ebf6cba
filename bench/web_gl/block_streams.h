// The GL streams of the three scenes that send the most glBegin/glEnd blocks, rebuilt with fixed
// positions: lattice sweep (27,000 textured billboard quads), field lines (6,561 line blocks under
// their own translation) and knot particles (4,000 quads, each after a modelview read-back). Only the
// show's GL names are used, so the same source runs on Mesa natively and on the WebGL layer.
#pragma once

namespace vesk::bench {

enum class BlockStream { LatticeSweep, FieldLines, KnotParticles };

constexpr int kLatticeBlocks = 27000;
constexpr int kFieldLineBlocks = 6561;
constexpr int kKnotBlocks = 4000;

// Sets the scene's camera and state for a width x height target (texture: a sprite texture or 0), and
// computes the stream's positions, as the scene's GL-free update would, so that sending is GL calls.
void beginStream(BlockStream stream, int width, int height, unsigned texture);

// Sends the stream's blocks.
void sendStream(BlockStream stream);

// A 128x128 glow sprite texture, made current.
unsigned makeSpriteTexture();

const char* streamName(BlockStream stream);

}  // namespace vesk::bench
