#pragma once
// The hosts a page may send the web view to: a link, a refresh or a redirect that leads
// anywhere else is not followed, so a child cannot wander off the maker's site.
#include <string>
#include <string_view>
#include <vector>

namespace tv {

// "host:port" of a web address, in lower case, with the scheme's port when it names none
// ("http://Example.org/a" -> "example.org:80"); empty for anything but an http(s) address.
std::string hostAndPort(std::string_view url);

class AllowedHosts {
  public:
    // Entries "host:port" or "host" (the scheme's own port), separated by spaces or commas.
    explicit AllowedHosts(std::string_view list = {});
    // The list the build was made with (TAVORA_ALLOWED_HOSTS).
    static AllowedHosts ofBuild();

    bool allows(std::string_view url) const;
    const std::vector<std::string>& entries() const { return entries_; }

  private:
    std::vector<std::string> entries_;
};

}  // namespace tv
