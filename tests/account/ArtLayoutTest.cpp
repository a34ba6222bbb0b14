// The account screens as a finger and an eye meet them: message texts with room to wrap, and
// every control large enough to hit.
#include <functional>

#include "AccountFixture.h"

namespace tavora::testing {
namespace {

// A wrapped line takes about 1.6 times the font size.
constexpr double kLineSkip = 1.6;
// The smallest control a child's or a parent's finger hits reliably, in stage units.
constexpr double kMinTarget = 48;

class ArtLayoutTest : public AccountTest {
  protected:
    // Every object under `top` that answers a tap, with its stage bounds.
    std::vector<std::pair<std::string, tv::Rect>> tappable(const std::string& top) {
        std::vector<std::pair<std::string, tv::Rect>> found;
        std::function<void(const tv::DisplayObject&)> walk = [&](const tv::DisplayObject& o) {
            if (o.visible && o.listensTo(tv::PointerEventType::Click) && o.name != "shade")
                found.emplace_back(o.name, o.boundsIn(nullptr));
            if (auto* c = dynamic_cast<const tv::Container*>(&o))
                for (auto& child : c->children()) walk(*child);
        };
        if (auto* o = h.find(top)) walk(*o);
        return found;
    }
    void expectLargeEnough(const std::string& top) {
        auto controls = tappable(top);
        EXPECT_FALSE(controls.empty()) << top;
        for (auto& [name, bounds] : controls) {
            EXPECT_GE(bounds.w, kMinTarget) << top << ": " << name;
            EXPECT_GE(bounds.h, kMinTarget) << top << ": " << name;
        }
    }
};

TEST_F(ArtLayoutTest, MessageTextsHoldThreeLinesAboveTheirButtons) {
    struct Case {
        const char* className;
        const char* textName;
        std::vector<const char*> buttons;
    };
    ASSERT_TRUE(h.start());
    for (const Case& c : {Case{"popup_mc", "lblMsg", {"popup_close"}},
                          Case{"signout_mc", "signout_txt", {"btnYes", "btnNo"}}}) {
        SCOPED_TRACE(c.className);
        auto made =
            std::dynamic_pointer_cast<tv::Container>(root().runtime.assets().make(c.className));
        ASSERT_TRUE(made);
        auto* message = made->child<tv::TextBox>(c.textName);
        ASSERT_TRUE(message);
        EXPECT_GE(message->size.h, 3 * kLineSkip * message->format.size)
            << "room for three wrapped lines";
        for (const char* name : c.buttons) {
            auto* button = made->getChildByName(name);
            ASSERT_TRUE(button) << name;
            EXPECT_LE(message->y + message->size.h, button->boundsIn(made.get()).y)
                << "the text ends above " << name;
        }
    }
}

TEST_F(ArtLayoutTest, EveryControlOfTheAccountScreensIsLargeEnoughToHit) {
    startToLogin();
    expectLargeEnough("mcLogin");
    ASSERT_TRUE(h.tap("mcLogin/mc_Submit"));
    expectLargeEnough("mcLogin/popupmc");
    closePopup("mcLogin");
    ASSERT_TRUE(h.tap("mcLogin/forgot"));
    expectLargeEnough("mcLogin/forgetpass_mc");
    ASSERT_TRUE(h.tap("mcLogin/forgetpass_mc/forgotclose"));
    ASSERT_TRUE(h.tap("mcLogin/mc_Register"));
    expectLargeEnough("mcRegister");
    ASSERT_TRUE(h.tap("mcRegister/whysignup"));
    expectLargeEnough("mcRegister/whysignupscr_mc");
    ASSERT_TRUE(h.tap("mcRegister/whysignupscr_mc/whysignup_close"));
    ASSERT_TRUE(h.tap("mcRegister/mc_Close"));
    signIn();
    expectLargeEnough("SumGateScreen");
    passGate();
    ASSERT_TRUE(h.tap("signout"));
    expectLargeEnough("signout_mc");
}

}  // namespace
}  // namespace tavora::testing
