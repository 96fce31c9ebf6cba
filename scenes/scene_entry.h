// SceneEntry: how the director, the loading sequence's neighbours and the scene lab reach a scene's
// frame. Each scene defines its own entry beside its draw; the catalogue lists them all.
#pragma once

#include <cstdint>

namespace vesk {

// Which of the director's values a scene's draw takes, besides nothing at all.
enum class SceneArgs {
    None,              // draw()
    Progress,          // draw(progress)
    ProgressRow,       // draw(progress, row)
    ProgressOrderRow,  // draw(progress, order + row)
};

struct SceneEntry {
    const char* name;  // the scene lab's name, e.g. "path-sprites"
    SceneArgs args;
    // One frame of the scene. `count` is the row or order + row, as `args` says, and is ignored by
    // scenes that do not take it. Null while the scene is not built: its slot then draws nothing.
    void (*draw)(float progress, int32_t count);
};

// The argument the director hands a scene besides progress: the row, order + row, or 0.
constexpr int32_t sceneDrawArgument(SceneArgs args, int32_t order, int32_t row) {
    switch (args) {
    case SceneArgs::ProgressRow: return row;
    case SceneArgs::ProgressOrderRow: return order + row;
    case SceneArgs::None:
    case SceneArgs::Progress: return 0;
    }
    return 0;
}

}  // namespace vesk
