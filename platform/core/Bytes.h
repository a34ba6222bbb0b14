#pragma once
// Raw bytes of a file or an encoded picture or sound, as they are stored and passed around.
#include <cstdint>
#include <vector>

namespace tv {

using Bytes = std::vector<std::uint8_t>;

}  // namespace tv
