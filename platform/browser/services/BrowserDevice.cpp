/*
 * Answers the game's questions about its device from what the page can tell. The page's facts are
 * parsed once and shared, and they also supply the text of a properties file that exists only as
 * an answer here. The identifier is random, made on first request and then read back from its
 * store.
 */
#include "platform/browser/services/BrowserDevice.h"

#include <cstdio>

#include "platform/browser/services/JsText.h"

extern "C" {
int tavora_device_facts_size();
void tavora_device_facts_copy(char* into);
void tavora_device_random_bytes(unsigned char* into, int count);
int tavora_device_open_link(const char* url);
}

namespace tv::browser {

namespace {

constexpr const char* kPropertiesFile = "/system/build.prop";
constexpr const char* kIdentityStore = "device";
constexpr const char* kIdentityKey = "identifier";

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

const BrowserFacts& browserFacts() {
    static const BrowserFacts facts =
        parseFacts(takeJsText(tavora_device_facts_size, tavora_device_facts_copy));
    return facts;
}

bool isIdentifier(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::optional<std::string> BrowserNatives::call(const std::string&, const std::string& function) {
    if (function != kIdentifierFunction) return std::nullopt;
    StorePtr store = stores_.open(kIdentityStore);
    // A kept value that is not 32 lowercase hex digits counts as missing and is replaced.
    if (auto kept = store->readText(kIdentityKey); kept && isIdentifier(*kept)) return *kept;
    unsigned char bytes[16] = {};
    tavora_device_random_bytes(bytes, sizeof bytes);
    std::string id;
    for (unsigned char b : bytes) {
        char hex[3];
        // The zero padding matters: byte 10 must become "0a", or the identifier would fall short
        // of 32 characters and be rejected at the next read.
        std::snprintf(hex, sizeof hex, "%02x", b);
        id += hex;
    }
    store->write(kIdentityKey, id);
    store->commit();
    return id;
}

std::optional<std::string> PropertiesFiles::readText(const std::string& path) {
    if (path == kPropertiesFile) return browserBuildProperties(browserFacts());
    // Other paths go to the wrapped files, if there are some.
    return inner_ ? inner_->readText(path) : std::nullopt;
}

bool BrowserUrlOpener::open(const std::string& url) {
    // The scheme must match at the very start and in lower case; other text never reaches the
    // page.
    for (const char* scheme : {"http://", "https://", "mailto:", "market://"})
        if (startsWith(url, scheme)) return tavora_device_open_link(url.c_str()) != 0;
    std::printf("not a link the app opens: %.40s\n", url.c_str());
    return false;
}

}  // namespace tv::browser
