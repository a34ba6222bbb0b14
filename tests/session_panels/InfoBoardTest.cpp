// The info board: opened from the home screen or from the settings panel, closed by its button.
#include <gtest/gtest.h>

#include "HomeGame.h"
#include "platform/core/TextBox.h"
#include "session/SettingsPanel.h"

namespace tavora::testing {
namespace {

class InfoBoardTest : public ::testing::Test {
  protected:
    void SetUp() override { g.toHome(); }
    HomeGame g;
};

TEST_F(InfoBoardTest, OpensFromTheHomeScreenAndCloses) {
    EXPECT_FALSE(g.shown("info_board"));
    ASSERT_TRUE(ok(g.h.tap("infoBtn")));
    EXPECT_TRUE(g.shown("info_board"));
    // The board keeps taps off the home screen below it.
    EXPECT_FALSE(g.h.tap("playBtn"));
    ASSERT_TRUE(ok(g.h.tap("closebt1")));
    EXPECT_FALSE(g.shown("info_board"));
    EXPECT_TRUE(ok(g.h.tap("infoBtn")));
}

TEST_F(InfoBoardTest, LinkTextIsUnderlinedAndSmooth) {
    auto* link = g.item<tv::TextBox>("txtinfolink");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->format.underline);
    EXPECT_TRUE(link->format.smooth);
    EXPECT_FALSE(link->text().empty());
}

// The site opens inside the app (tests/web has the panel itself): nothing goes to the system.
TEST_F(InfoBoardTest, LinkOpensTheSiteInsideTheApp) {
    ASSERT_TRUE(ok(g.h.tap("infoBtn")));
    ASSERT_TRUE(ok(g.h.tap("urlbtn1")));
    for (auto& e : g.h.events()) EXPECT_NE(e.kind, tv::Event::Kind::Url) << e.url;
    ASSERT_TRUE(g.root().webView);
    EXPECT_TRUE(g.root().webView->attached());
}

TEST_F(InfoBoardTest, OpensOverTheSettingsPanel) {
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    ASSERT_TRUE(ok(g.h.tap("infoDisplayMc")));
    EXPECT_TRUE(g.shown("info_board"));
    EXPECT_TRUE(g.shown("settingsMc"));
    // Drawn above the panel: a tap on its close button reaches it, and the panel stays open.
    ASSERT_TRUE(ok(g.h.tap("closebt1")));
    EXPECT_FALSE(g.shown("info_board"));
    EXPECT_TRUE(g.shown("settingsMc"));
    EXPECT_TRUE(ok(g.h.tap("settingSaveBtn")));
}

// Save, and opening the panel, both put the board away.
TEST_F(InfoBoardTest, PanelStepsHideTheBoard) {
    auto* panel = g.item<SettingsPanel>("settingsMc");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(ok(g.h.tap("SettingsBtn")));
    ASSERT_TRUE(ok(g.h.tap("infoDisplayMc")));
    panel->save();
    EXPECT_FALSE(g.shown("info_board"));
    EXPECT_FALSE(g.shown("settingsMc"));
    ASSERT_TRUE(ok(g.h.tap("infoBtn")));
    panel->open();
    EXPECT_FALSE(g.shown("info_board"));
    EXPECT_TRUE(g.shown("settingsMc"));
}

}  // namespace
}  // namespace tavora::testing
