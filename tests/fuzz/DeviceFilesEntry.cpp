#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/sdl/DeviceInfo.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/ScratchDir.h"

namespace tavora::fuzz {

std::string machineIdFile(std::string_view input) {
    ScratchFolder dir;
    if (!dir.ok()) return {};
    const std::string path = dir.file("machine-id");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
    tv::NativeExtensionsDesktop natives({dir.file("absent"), path});
    const auto id = natives.call("device", tv::NativeExtensionsDesktop::kIdentifierFunction);

    std::istringstream words{std::string(input)};
    std::string first;
    const bool hasWord = bool(words >> first);
    if (id.has_value() != hasWord) return "an identifier without a machine id, or none with one";
    if (!id) return {};
    if (id->size() != 32) return "the identifier is not 32 digits long";
    for (char c : *id)
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c)))
            return "the identifier is not lower-case hex";
    if (id->find(first) != std::string::npos && first.size() >= 12)
        return "the raw machine id shows in the identifier";
    if (*id != tv::deviceIdentifierFor(first))
        return "the identifier is not the one for the id's first word";
    return {};
}

std::string hardwareAddressFile(std::string_view input) {
    const std::string address = tv::hardwareAddressFrom(std::string(input));
    if (address.empty()) return {};
    if (address.size() % 3 != 2) return "an address of a broken length";
    bool zeros = true;
    for (std::size_t i = 0; i < address.size(); ++i) {
        char c = address[i];
        bool ok = i % 3 == 2
                      ? c == ':'
                      : (std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'));
        if (!ok) return "an address that is not upper-case hex pairs joined by colons";
        zeros = zeros && (c == '0' || c == ':');
    }
    if (zeros) return "an all-zero address taken as one";
    if (tv::hardwareAddressFrom(address) != address)
        return "an address does not read back as itself";
    return {};
}

}  // namespace tavora::fuzz
