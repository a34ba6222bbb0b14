// The asset library: clips made by class name, sounds checked by name, bitmaps at their size.
#include <gtest/gtest.h>

#include "platform/core/AssetLibrary.h"
#include "platform/core/Canvas.h"
#include "platform/core/Clip.h"
#include "platform/core/TextBox.h"

namespace {

// Knows the size of a single image, so a bitmap that is 200 by 40 must have asked for it by the
// right name.
class FakeGraphics : public tv::Graphics {
  public:
    tv::Size imageSize(const std::string& image) override {
        return image == "stars_full" ? tv::Size{200, 40} : tv::Size{};
    }
};

class AssetLibraryTest : public ::testing::Test {
  protected:
    tv::AssetLibrary library;
    // Counts the runs of the QUS7 factory, which shows whether the library built something or
    // handed out an old instance.
    int made = 0;
    void SetUp() override {
        // This clip is made without a name and the one for "Named" brings its own, so the tests
        // can see that the library fills in the class name only where there is none.
        library.registerClass("QUS7", [this] {
            ++made;
            return std::make_shared<tv::Clip>("", 3);
        });
        library.registerClass("Named", [] { return std::make_shared<tv::Clip>("ownName", 1); });
        library.registerSound("Velcro");
    }
};

TEST_F(AssetLibraryTest, MakesANewInstanceByClassNameNamedAfterTheClass) {
    auto first = library.makeAs<tv::Clip>("QUS7");
    auto second = library.make("QUS7");
    ASSERT_NE(first, nullptr);
    // Two requests give two objects, through makeAs and make alike; a clip shared between two
    // places would have one parent and one play head.
    EXPECT_NE(first, second);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(first->name, "QUS7");
    EXPECT_EQ(first->totalFrames(), 3);
    EXPECT_EQ(library.make("Named")->name, "ownName");
    // The class exists but makes a clip, so asking for a text box gives null instead of a badly
    // cast pointer.
    EXPECT_EQ(library.makeAs<tv::TextBox>("QUS7"), nullptr);  // the wrong kind
}

TEST_F(AssetLibraryTest, AnUnknownNameAddsNothingAndSaysSo) {
    ::testing::internal::CaptureStderr();
    // Nothing is thrown: a missing class gives null and a missing sound an empty name. The message
    // on stderr is the one trace of the mistake, so it must name what was asked for.
    EXPECT_EQ(library.make("QUS99"), nullptr);
    EXPECT_EQ(library.sound("Velcr0"), "");
    // This call also ends the capture, so both lookups have to come before it.
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("QUS99"), std::string::npos);
    EXPECT_NE(said.find("Velcr0"), std::string::npos);
    EXPECT_FALSE(library.hasClass("QUS99"));
    EXPECT_EQ(made, 0);
}

TEST_F(AssetLibraryTest, KnownSoundsAndBitmaps) {
    EXPECT_TRUE(library.hasSound("Velcro"));
    EXPECT_EQ(library.sound("Velcro"), "Velcro");
    FakeGraphics graphics;
    // Has to be set before a bitmap is made, as the size comes from the graphics object.
    library.setGraphics(&graphics);
    auto stars = library.bitmap("stars_full", "stars");
    EXPECT_EQ(stars->name, "stars");
    EXPECT_EQ(stars->image, "stars_full");
    EXPECT_EQ(stars->size.w, 200);
    EXPECT_EQ(stars->size.h, 40);
    // Without a second argument the bitmap is named after its image.
    EXPECT_EQ(library.bitmap("stars_full")->name, "stars_full");
}

}  // namespace
