// The link to the maker's site on the info board.
// Not built yet: these are the calls the application shell makes, left empty.
#include "app/Modules.h"

namespace tavora {

void wireSiteLink(AppRoot&, tv::Container&) {}

}  // namespace tavora
