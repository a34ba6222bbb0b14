#pragma once
// What the web view reads from a page's text before it is laid out: whether it is a document
// at all, where it sends the viewer on, and a copy whose nesting the layout can bear. Plain
// text functions, linear in the page's length, whatever the page holds.
#include <cstdint>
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

// What laying a page out would cost, counted from its text: the layout makes a box of every
// element and every word, and places each box against every float beside it.
struct PageCost {
    std::size_t elements = 0;       // start tags
    std::size_t cells = 0;          // table cells among them (each is laid out twice over)
    std::size_t words = 0;          // runs of text between spaces and tags
    std::size_t longWordBytes = 0;  // letters of long words beyond their first 32 (measured)
    std::size_t floats = 0;      // elements that may float: every element once a style sheet floats
    std::size_t styleBytes = 0;  // of <style> elements and style attributes
    std::size_t sheetBytes = 0;  // of <style> elements alone
};
// Counting stops (what is counted so far returned) once there are more elements than
// `stopAfterElements`: a page that long is too costly whatever else it holds.
PageCost pageCost(std::string_view html, std::size_t stopAfterElements = SIZE_MAX);

// The page with every element that would open more than `maxDepth` levels deep left out (its
// text stays), so that hostile nesting cannot exhaust the layout's stack or time.
constexpr int kMaxNesting = 256;
std::string boundNesting(std::string_view html, int maxDepth = kMaxNesting);
// The same, or nothing as soon as more than `maxElements` elements would stay: a page that long
// is refused without reading it to its end.
std::optional<std::string> boundNestingWithin(std::string_view html, std::size_t maxElements,
                                              int maxDepth = kMaxNesting);

}  // namespace tv
