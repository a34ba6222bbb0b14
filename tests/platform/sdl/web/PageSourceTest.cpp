// What the web view reads from a page's text: addresses, documents, refresh targets, nesting.
#include <gtest/gtest.h>

#include "platform/sdl/web/PageSource.h"

namespace {

TEST(PageSource, OnlyWebAddressesLoad) {
    for (const char* url : {"http://a/", "https://a/b", "HTTPS://A/"})
        EXPECT_TRUE(tv::isWebAddress(url)) << url;
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,<p>x",
                            "mailto:a@b", "ftp://a/", "about:blank", "/relative", "", " http://a/"})
        EXPECT_FALSE(tv::isWebAddress(url)) << url;
}

TEST(PageSource, RelativeAddressesResolveAgainstTheirPage) {
    struct Case {
        const char* base;
        const char* url;
        const char* expected;
    };
    const Case cases[] = {
        {"http://h:8/dir/page.html?q=1#top", "img.png", "http://h:8/dir/img.png"},
        {"http://h:8/dir/page.html", "/root.png", "http://h:8/root.png"},
        {"http://h:8/dir/page.html", "//cdn/x.png", "http://cdn/x.png"},
        {"https://h", "next", "https://h/next"},
        {"https://h?x=1", "next", "https://h/next"},
        {"http://h/dir/page.html?q=1", "?q=2", "http://h/dir/page.html?q=2"},
        {"http://h/dir/page.html", "#part", "http://h/dir/page.html#part"},
        {"http://h/dir/", "  spaced.png ", "http://h/dir/spaced.png"},
        {"http://h/dir/", "javascript:alert(1)", "javascript:alert(1)"},
        {"http://h/dir/", "FILE:///etc/passwd", "FILE:///etc/passwd"},
        // A page given as text has no web base: its relative addresses never load.
        {"", "img.png", "img.png"},
        {"file:///home/", "img.png", "img.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tv::resolveUrl(c.base, c.url), c.expected) << c.base << " + " << c.url;
}

TEST(PageSource, BinaryBodiesAreNoDocuments) {
    EXPECT_FALSE(tv::isUnreadableDocument(""));
    EXPECT_FALSE(tv::isUnreadableDocument("<p>caf\xC3\xA9 \xE9</p>"));
    EXPECT_TRUE(tv::isUnreadableDocument(std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)));
}

// How deep the tags of a page open, read the way boundNesting reads them.
int depthOf(const std::string& html) {
    int depth = 0, most = 0;
    for (std::size_t i = 0; (i = html.find('<', i)) != std::string::npos; ++i) {
        if (html.compare(i, 2, "</") == 0)
            --depth;
        else
            most = std::max(most, ++depth);
    }
    return most;
}

TEST(PageSource, HostileNestingIsCutAndTheTextKept) {
    std::string deep;
    for (int i = 0; i < 50000; ++i) deep += "<div>";
    deep += "bottom";
    std::string bounded = tv::boundNesting(deep, 100);
    EXPECT_EQ(depthOf(bounded), 100);
    EXPECT_NE(bounded.find("bottom"), std::string::npos);

    // Close tags of elements that are not open make no room for more.
    std::string stray;
    for (int i = 0; i < 5000; ++i) stray += "<span></b></i>";
    std::string kept = tv::boundNesting(stray, 100);
    std::size_t spans = 0;
    for (std::size_t i = 0; (i = kept.find("<span>", i)) != std::string::npos; ++i) ++spans;
    EXPECT_EQ(spans, 100u);
}

TEST(PageSource, OrdinaryPagesPassUnchanged) {
    std::string paragraphs;
    for (int i = 0; i < 400; ++i)
        paragraphs += "<p>line " + std::to_string(i) + "<br><img src=a.png>";
    const std::string pages[] = {
        paragraphs,
        "<ul><li>one<li>two<li>three</ul><table><tr><td>a<td>b<tr><td>c</table>",
        "<!DOCTYPE html><!-- <div><div> --><script>if (a < b) document.write('<div>')</script><p "
        "a=\"x>y\">z</p>",
        "<p title='unclosed>quote",
        "a < b and c <3 d",
    };
    for (const std::string& page : pages)
        EXPECT_EQ(tv::boundNesting(page, 8), page) << page.substr(0, 60);
}

}  // namespace
