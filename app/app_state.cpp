// The one AppState of the run.
#include "app/app_state.h"

namespace vesk {

AppState appState;

}  // namespace vesk
