// The knot particles' rebirth, update and camera: plain arithmetic on the pool.
#include "scenes/knot_particle_pool.h"

#include "platform/crand.h"
#include "state/run_checks.h"

#include <cmath>

namespace vesk {
namespace {

// (draw mod 10000 - 5000) * 0.0001: -0.5 up to 0.4999.
float velocityComponent(int32_t draw) { return static_cast<float>(draw % 10000 - 5000) * 0.0001f; }

}  // namespace

Vec3 knotPoint(float s) {
    const float s2 = 2.0f * s, s3 = 3.0f * s, s4 = 4.0f * s;
    return {-22.0f * std::cos(s) - 128.0f * std::sin(s) - 44.0f * std::cos(s3) - 78.0f * std::sin(s3),
            46.0f * std::sin(s4) - (10.0f * std::cos(s2) + 27.0f * std::sin(s2)) + 38.0f * std::cos(s4),
            70.0f * std::cos(s3) - 40.0f * std::sin(s3)};
}

KnotBirthDraws drawKnotBirth() {
    // Separate statements: the draws land in the fields in this order.
    KnotBirthDraws draws;
    draws.life = crand();
    draws.curve = crand();
    draws.velocityX = crand();
    draws.velocityY = crand();
    draws.velocityZ = crand();
    return draws;
}

void rebirth(KnotParticle& particle, const KnotBirthDraws& draws) {
    particle.life = 0.1f * static_cast<float>(draws.life % 1000);
    // Two turns of the curve (12.566 is 4 pi to three decimals) in 1000 steps.
    const float s = 0.001f * 12.566f * static_cast<float>(draws.curve % 1000);
    particle.position = knotPoint(s) * 0.5f;
    particle.velocity.set(velocityComponent(draws.velocityX), velocityComponent(draws.velocityY),
                          velocityComponent(draws.velocityZ));
    particle.velocity.normalize();  // in place; a zero velocity stays zero
}

void updateParticles(KnotParticlePool& pool, float dl) {
    for (KnotParticle& particle : pool) {
        particle.position += particle.velocity * dl;
        particle.life -= dl;
        if (!(particle.life > 0.0f)) rebirth(particle, drawKnotBirth());
    }
    checkFiniteEach("particle position", pool, [](const KnotParticle& p) { return p.position; });
}

KnotCamera knotCamera(int32_t seed1, int32_t seed2, int32_t seed3, float progress) {
    const float distance = static_cast<float>(seed2 % 200 + 200);
    const float a = 0.0001f * static_cast<float>(seed1 % 62830) + 0.01f * static_cast<float>(seed3 % 100) * progress;
    const float b = 0.0001f * static_cast<float>(seed3 % 62830);
    KnotCamera camera;
    camera.eye.set(distance * std::sin(a), 0.0f, distance * std::cos(a));
    camera.up.set(std::sin(b), std::cos(b), 0.0f);
    checkFinite("camera eye", camera.eye);
    checkFinite("camera up", camera.up);
    return camera;
}

}  // namespace vesk
