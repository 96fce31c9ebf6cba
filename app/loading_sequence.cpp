// The loading sequence. The bar values are exactly these, including those above 1 and the drop
// back to 0.98 before the final 1.0 (the bar spans the whole width for 1 or more).
#include "app/loading_sequence.h"

#include "app/app_state.h"
#include "app/loading_bar.h"
#include "platform/gl.h"
#include "render/extension_loader.h"
#include "render/shader_programs.h"

namespace vesk {

void runLoadingSequence() {
    // Step 0: drawn with the viewport the new context started with.
    drawLoadingBar(0.0f);

    glViewport(0, 0, appState.screenWidth, appState.screenHeight);
    drawLoadingBar(0.05f);

    // Base textures, GL extensions and render targets, shader programs.
    loadGLExtensions();
    buildShaderPrograms();
    drawLoadingBar(0.1f);

    // The layer set and the five texture sets.
    drawLoadingBar(0.2f);

    // The four texture programs into sets 0, 1, 2 and 4.
    drawLoadingBar(0.3f);
    drawLoadingBar(0.4f);
    drawLoadingBar(0.5f);
    drawLoadingBar(0.7f);

    // The scenes' preparations, in this order.
    drawLoadingBar(0.7f);    // knot particles
    drawLoadingBar(0.735f);
    drawLoadingBar(0.77f);   // Voronoi cubes
    drawLoadingBar(0.805f);  // field lines
    drawLoadingBar(0.84f);
    drawLoadingBar(0.875f);  // path sprites
    drawLoadingBar(0.91f);   // shaky grid
    drawLoadingBar(0.945f);  // circles
    drawLoadingBar(0.98f);   // lattice sweep
    drawLoadingBar(1.015f);  // solids
    drawLoadingBar(1.05f);   // lathe (and the lathe wire mesh)
    drawLoadingBar(1.085f);
    drawLoadingBar(1.12f);
    drawLoadingBar(1.155f);  // sprite stream
    drawLoadingBar(1.19f);
    drawLoadingBar(1.225f);  // ring tunnel
    drawLoadingBar(0.98f);   // fluid
    drawLoadingBar(1.0f);
}

}  // namespace vesk
