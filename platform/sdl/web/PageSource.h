#pragma once
// What the web view reads from a page's text before it is laid out: whether it is a document
// at all, where it sends the viewer on, and a copy whose nesting the layout can bear. Plain
// text functions, linear in the page's length, whatever the page holds.
#include <optional>
#include <string>
#include <string_view>

namespace tv {

// Only these load in the view, as pages, images or links: no file, data or script addresses.
bool isWebAddress(std::string_view url);

// `url` as written on a page at `base`: absolute addresses are kept, relative ones resolved.
// Without a web base a relative address stays as written (and so never loads).
std::string resolveUrl(const std::string& base, const std::string& url);

// A page body that cannot be a text document (it holds NUL bytes: an image, an archive...).
bool isUnreadableDocument(std::string_view body);

struct PageRedirect {
    int seconds = 0;
    std::string url;  // as written on the page
    bool operator==(const PageRedirect&) const = default;
};
// A refresh meta tag's target. Scripts never count: the view runs none.
std::optional<PageRedirect> pageRedirect(std::string_view html);

// The page with every element that would open more than `maxDepth` levels deep left out (its
// text stays), so that hostile nesting cannot exhaust the layout's stack or time.
constexpr int kMaxNesting = 256;
std::string boundNesting(std::string_view html, int maxDepth = kMaxNesting);

}  // namespace tv
