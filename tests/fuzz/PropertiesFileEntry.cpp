/*
 * Feeds any bytes to the system properties reader and tests its values by rules that need no known
 * right answer, such as a repeated parse giving the same. The values sit in the shared
 * DEVICE_PROPERTIES entries, so parsedValues copies them out before the next parse can change
 * them. The key matcher is then compared with std::regex line by line.
 */
#include <regex>

#include "device/NativeDeviceInfo.h"
#include "device/NativeDeviceProperties.h"
#include "device/PropertiesParser.h"
#include "platform/services/Device.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

namespace {

class OneFile : public tv::Files {
  public:
    explicit OneFile(std::string bytes) : bytes_(std::move(bytes)) {}
    // Any path gets the same bytes, so it does not matter which file the reader asks for.
    std::optional<std::string> readText(const std::string&) override { return bytes_; }

  private:
    std::string bytes_;
};

// The values a parse gives, or nullopt when its listeners were not told within parse().
std::optional<std::vector<std::optional<std::string>>> parsedValues(const std::string& file) {
    OneFile files(file);
    NativeDeviceInfo reader(&files);
    bool told = false;
    reader.addEventListener(NativeDeviceInfoEvent::PROPERTIES_PARSED, &told,
                            [&told](const NativeDeviceInfoEvent&) { told = true; });
    reader.parse();
    std::vector<std::optional<std::string>> values;
    for (auto* entry : NativeDeviceProperties::DEVICE_PROPERTIES)
        values.push_back(told ? entry->value : "<untold>");
    return values;
}

bool ascii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string propertiesFile(std::string_view input) {
    const std::string file(input);
    // Values are looked up in this decoded text, not in the raw bytes, which may not be valid
    // UTF-8.
    const std::string text = utf8Text(file);
    if (utf8Text(text) != text) return "the UTF-8 reading is not stable";
    const auto values = parsedValues(file);
    if (!values) return "the listeners were not told within parse()";
    for (const auto& value : *values) {
        if (!value) continue;
        if (value->find_first_of("=#\n") != std::string::npos)
            return "a value holds =, # or a line feed";
        if (text.find(*value) == std::string::npos) return "a value is not a piece of the file";
    }
    if (parsedValues(file) != values) return "a second parse gives other values";
    if (file.find('\r') == std::string::npos) {
        std::string crlf;
        // "a=1\nb=2" becomes "a=1\r\nb=2". Inputs that already hold a CR are left out, as theirs
        // would double up.
        for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        if (parsedValues(crlf) != values) return "CR LF line ends give other values than LF";
    }
    // On short ASCII lines the hand-written matcher agrees with the regular expression it stands
    // for.
    for (std::string_view line : propertyLines(text)) {
        // std::regex works char by char, so a multi-byte character would count as several, and its
        // search can get very deep on long lines.
        if (line.size() > 200 || !ascii(line)) continue;
        for (auto* entry : NativeDeviceProperties::DEVICE_PROPERTIES) {
            const bool expected =
                std::regex_search(std::string(line), std::regex(entry->configKey));
            if (keyMatchesLine(entry->configKey, line) != expected)
                return "the key matcher disagrees with the pattern";
        }
    }
    return {};
}

}  // namespace tavora::fuzz
