// CardsScene: textured rectangles with white outlines on an 800 x 600 flat space. Placement and
// drift come from the seeds; the sizes jitter every frame through two crand draws per card.
#include "scenes/flat/cards_scene.h"

#include "platform/crand.h"
#include "platform/gl.h"
#include "render/render_targets.h"
#include "state/app_state.h"
#include "texgen/texture.h"
#include "state/run_checks.h"

namespace vesk::CardsScene {

ShapeTexture chooseTexture(int32_t orderSeed3) {
    switch (orderSeed3 % 6) {
    case 0: return {false, 4};
    case 1: return {false, 7};
    case 2: return {false, 3 + crand() % 2};
    case 3: return {false, 1 + crand() % 2};
    default: return {true, 0};
    }
}

Card layoutCard(int32_t i, float p, const ShapeSeeds& seeds) {
    const ShapePlace place = placeShape(i, seeds);
    Card card;
    card.x = place.x;
    card.y = place.y;
    // Two draws in this order; orderSeed * i stays below 32767 * 39 = 1,277,913.
    card.halfWidth = crand() % 6 + (seeds.order3 * i) % 30 + 10;
    card.halfHeight = crand() % 7 + (seeds.order2 * i) % 30 + 15;
    const int32_t w = card.halfWidth;
    // The integer factors are multiplied first (at most 364 * 44 = 16,016) and exact as floats;
    // only the products with p round.
    switch (i % 3) {
    case 0: card.x += static_cast<float>(driftSign(seeds.order1 + i) * w) * p * 60.0f; break;
    case 1: card.y += static_cast<float>(driftSign(seeds.order2 + i) * (seeds.order3 % 285 + 80) * w) * p; break;
    default: card.y += static_cast<float>(driftSign(seeds.order3 + i) * (seeds.order3 % 185 + 34) * w) * p; break;
    }
    const float k = static_cast<float>(i % 10);
    const float sigma = static_cast<float>(driftSign(i));
    card.texA = sigma * (0.05f * k + 0.35f);
    card.texB = sigma * (0.5f * k + 0.35f);
    const float values[4] = {card.x, card.y, card.texA, card.texB};
    checkFinite("card corner", values, 4);
    return card;
}

void draw(float progress) {
    beginOrtho(800.0f, 600.0f);
    glDisable(GL_BLEND);
    const ShapeTexture choice = chooseTexture(appState.orderSeed3);
    glBindTexture(GL_TEXTURE_2D,
                  choice.sceneTarget ? appState.sceneTexture : appState.textureSets[2]->textures[choice.index].glName);
    const ShapeSeeds seeds = currentShapeSeeds();
    for (int32_t i = 0; i < kShapeCount; ++i) {
        const Card card = layoutCard(i, progress, seeds);
        const float left = card.x - static_cast<float>(card.halfWidth);
        const float right = card.x + static_cast<float>(card.halfWidth);
        const float bottom = card.y - static_cast<float>(card.halfHeight);
        const float top = card.y + static_cast<float>(card.halfHeight);
        glEnable(GL_TEXTURE_2D);
        glColor3f(1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glTexCoord2f(card.texA, card.texA);
        glVertex3f(left, bottom, 0.0f);
        glTexCoord2f(0.0f, card.texB);
        glVertex3f(right, bottom, 0.0f);
        glTexCoord2f(0.0f, 0.0f);
        glVertex3f(right, top, 0.0f);
        glTexCoord2f(card.texA, 0.0f);
        glVertex3f(left, top, 0.0f);
        glEnd();
        // The outline in the white just set.
        glDisable(GL_TEXTURE_2D);
        glBegin(GL_LINE_STRIP);
        glVertex2f(left, bottom);
        glVertex2f(right, bottom);
        glVertex2f(right, top);
        glVertex2f(left, top);
        glVertex2f(left, bottom);
        glEnd();
    }
    glEnable(GL_TEXTURE_2D);
    endOrtho();
}

const SceneEntry entry{"cards", SceneArgs::Progress, [](float p, int32_t) { draw(p); }};

}  // namespace vesk::CardsScene
