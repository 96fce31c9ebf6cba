/*
 * Gathers the address of each scene's entry into one fixed table, which lookup by name walks from
 * the front.
 */
#include "scenes/scene_catalogue.h"

#include <cstring>

namespace vesk {

// The initialiser must fill all kSceneCount slots: a shorter list still compiles but leaves null
// pointers that findScene would dereference.
const SceneEntry* const kSceneCatalogue[kSceneCount] = {
    &PathSpritesScene::entry,
    &LatheScene::entry,
    &HermiteLatheScene::entry,
    &LatheWireScene::entry,
    &SolidsScene::entry,
    &ShakyGridScene::entry,
    &LatticeSweepScene::entry,
    &SpriteStreamScene::entry,
    &RingTunnelScene::entry,
    &KnotParticlesScene::entry,
    &CirclesScene::entry,
    &HexFieldScene::entry,
    &FieldLinesScene::entry,
    &FluidScene::entry,
    &TileGridScene::entry,
    &BackdropScene::entry,
    &ZoomScene::entry,
    &FlickerScene::entry,
    &CardsScene::entry,
    &DiscsScene::entry,
    &VoronoiCubesScene::entry,
};

const SceneEntry* findScene(const char* name) {
    for (const SceneEntry* scene : kSceneCatalogue) {
        // The match is exact and case-sensitive.
        if (std::strcmp(scene->name, name) == 0) return scene;
    }
    return nullptr;
}

}  // namespace vesk
