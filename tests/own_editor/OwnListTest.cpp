// "Our sentences" behind the sum question: the list, its rows and asking before a delete.
#include <gtest/gtest.h>

#include "OwnScreens.h"

namespace tavora::testing {
namespace {

class OwnList : public OwnScreens {};

TEST_F(OwnList, OnlyTheRightSumOpensTheList) {
    openList(false);
    EXPECT_FALSE(g.h.find("ownList"));
    EXPECT_EQ(g.h.text("popupmc/lblMsg"), "That sum is not right, so our sentences stay closed.");
    ASSERT_TRUE(ok(g.h.tap("popupmc/popup_close")));
    openList();
    ASSERT_TRUE(g.h.find("ownList"));
    EXPECT_EQ(g.h.text("ownEmpty"), "No sentences of your own yet. Tap Add to make the first one.");
    EXPECT_FALSE(g.h.find("ownChangeBtn"));  // nothing to act on yet
    ASSERT_TRUE(ok(g.h.tap("ownCloseBtn")));
    EXPECT_FALSE(g.h.find("ownList"));
    EXPECT_TRUE(g.shown("settingSaveBtn"));  // back on the settings panel
}

}  // namespace
}  // namespace tavora::testing
