// The sum gate between sign-in and the home screen.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void enterSumGateSetUp(AppRoot&) {}
void enterSumGate(AppRoot&) {}

}  // namespace tavora
