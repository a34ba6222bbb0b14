#include <sys/stat.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/UrlCoding.h"
#include "platform/sdl/store/Credentials.h"
#include "tests/fuzz/FuzzEntries.h"
#include "tests/fuzz/ScratchDir.h"

namespace tavora::fuzz {

namespace {

// What the file says, read line by line as the format is written: the last line for a key wins.
std::map<std::string, std::string> linesOf(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t eq = line.find('=');
        if (eq != std::string::npos && eq > 0)
            out[tv::percentDecode(line.substr(0, eq))] = tv::percentDecode(line.substr(eq + 1));
    }
    return out;
}

}  // namespace

std::string credentialsFile(std::string_view input) {
    ScratchFolder dir;
    if (!dir.ok()) return {};
    const std::string path = dir.file("credentials");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
    ::chmod(path.c_str(), 0644);

    const auto expected = linesOf(std::string(input));
    {
        tv::FileCredentials credentials(path);
        for (const auto& [key, secret] : expected)
            if (credentials.get(key) != secret) return "a secret in the file was not read";
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 0077) != 0)
            return "the file stays readable by others";
        // Any bytes at all survive a save: the input itself as a secret.
        if (!credentials.set("probe", std::string(input))) return {};
    }
    tv::FileCredentials again(path);
    if (again.get("probe") != std::string(input)) return "a saved secret did not read back";
    for (const auto& [key, secret] : expected)
        if (key != "probe" && again.get(key) != secret)
            return "a saved file lost a secret it was given";
    return {};
}

}  // namespace tavora::fuzz
