/*
 * Writes any bytes as a machine-id file, asks the desktop extension for the device identifier and
 * checks it against the file's first word. That word decides both whether there is an identifier
 * and what it is.
 */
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
    // The first path is never created here, so the checks hold only if the lookup goes on to the
    // second.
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
    // A short word can turn up among 32 hex digits by chance, so only words of 12 characters or
    // more count.
    if (id->find(first) != std::string::npos && first.size() >= 12)
        return "the raw machine id shows in the identifier";
    if (*id != tv::deviceIdentifierFor(first))
        return "the identifier is not the one for the id's first word";
    return {};
}

}  // namespace tavora::fuzz
