// CardsScene: not built yet; its slot draws nothing and its preparation does nothing.
#include "scenes/flat/cards_scene.h"

namespace vesk::CardsScene {

void draw(float) {}

const SceneEntry entry{"cards", SceneArgs::Progress, nullptr};

}  // namespace vesk::CardsScene
