#pragma once
// The network interfaces of `device interfaces JSON`: a JSON list of
// {"name": text, "mac": text, "addresses": [text, ...]}, in list order.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Device.h"

namespace tavora::sim {

// nullopt, with `error` saying why, when the text is not such a list.
std::optional<std::vector<tv::NetworkInterface>> parseInterfaceList(const std::string& json,
                                                                    std::string& error);

}  // namespace tavora::sim
