// The pages the servers serve: readable colours (the WCAG AA contrast ratios, computed here),
// an icon, and a result page that claims nothing about the child's score.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <set>
#include <string>

#include "server/account/SitePages.h"
#include "server/common/Favicon.h"
#include "server/score/Pages.h"

namespace tavora::server {
namespace {

// The relative luminance of an sRGB colour "#rrggbb", as WCAG 2 defines it.
double luminance(const std::string& colour) {
    const auto channel = [&](int at) {
        const double c =
            std::stoi(colour.substr(static_cast<std::size_t>(at), 2), nullptr, 16) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(1) + 0.7152 * channel(3) + 0.0722 * channel(5);
}

double contrast(const std::string& a, const std::string& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each text colour of a page on the background it is drawn on; together the pairs name every
// colour of the page's style sheet.
struct TextOn {
    const char* what;
    const char* text;
    const char* background;
};

struct Page {
    const char* name;
    std::string_view html;
    std::vector<TextOn> texts;
};

std::vector<Page> pages() {
    return {
        {"site home",
         account::site_home_page(),
         {{"body text", "#3b2f2f", "#fff8e7"},
          {"header", "#3b2f2f", "#ffb347"},
          {"headings", "#c0392b", "#fff8e7"},
          {"word tiles", "#3b2f2f", "#7ec8e3"},
          {"footer", "#7a6a5a", "#fff8e7"}}},
        {"news (home-screen page)",
         account::site_news_page(),
         {{"body text", "#23395d", "#eaf7ff"}, {"heading", "#a84a00", "#eaf7ff"}}},
        {"result-screen page",
         score::well_done_page(),
         {{"body text", "#4a3b00", "#fffbe6"}, {"heading", "#a84a00", "#fffbe6"}}},
    };
}

std::string style_sheet(std::string_view html) {
    const auto start = html.find("<style>"), end = html.find("</style>");
    if (start == std::string_view::npos || end == std::string_view::npos) return {};
    return std::string(html.substr(start, end - start));
}

TEST(SitePages, EveryTextMeetsTheAaContrastForNormalText) {
    for (const auto& page : pages()) {
        std::set<std::string> listed;
        for (const auto& t : page.texts) {
            const double ratio = contrast(t.text, t.background);
            EXPECT_GE(ratio, 4.5) << page.name << ", " << t.what << ": " << t.text << " on "
                                  << t.background << " is " << ratio << ":1";
            listed.insert(t.text);
            listed.insert(t.background);
        }
        const std::string css = style_sheet(page.html);
        ASSERT_FALSE(css.empty()) << page.name;
        const std::regex colour("#[0-9a-fA-F]{6}\\b");
        for (auto it = std::sregex_iterator(css.begin(), css.end(), colour);
             it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(listed.count(it->str()))
                << page.name << " uses " << it->str() << ", which no pair above checks";
    }
}

TEST(SitePages, TheRatiosAreThoseOfWcag) {
    EXPECT_NEAR(contrast("#000000", "#ffffff"), 21.0, 1e-9);
    EXPECT_NEAR(contrast("#ffffff", "#ffffff"), 1.0, 1e-9);
    EXPECT_NEAR(contrast("#767676", "#ffffff"), 4.54, 0.01);
    // The news heading's former orange, which fell short.
    EXPECT_LT(contrast("#e67e22", "#eaf7ff"), 3.0);
}

TEST(SitePages, EveryPageLinksTheIcon) {
    for (const auto& page : pages())
        EXPECT_NE(page.html.find(R"(<link rel="icon" href="/favicon.svg")"), std::string::npos)
            << page.name;
    EXPECT_NE(favicon_picture().find("<svg"), std::string_view::npos);
}

// The result-screen page opens whatever the child scored: no stars, no count of anything.
TEST(SitePages, TheResultPageClaimsNoScore) {
    const std::string page(score::well_done_page());
    for (const char* claim : {"star", "three", "every", "all "})
        EXPECT_EQ(page.find(claim), std::string::npos) << claim;
    const std::string body = page.substr(page.find("<body>"));
    const std::string words = std::regex_replace(body, std::regex("<[^>]*>"), " ");
    EXPECT_FALSE(std::regex_search(words, std::regex("[0-9]"))) << words;
}

}  // namespace
}  // namespace tavora::server
