// Device identity: the identifier extension and the system properties.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void readDeviceIdentifier(AppRoot&, tv::Container&) {}
void readDeviceProperties(AppRoot&, tv::Container&) {}

}  // namespace tavora
