// The one AppState of the run.
#include "state/app_state.h"

namespace vesk {

AppState appState;

}  // namespace vesk
