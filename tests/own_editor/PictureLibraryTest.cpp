// The grown-ups' picture grid: what it offers, and every box inside its picture.
#include <gtest/gtest.h>

#include <set>

#include "OwnScreens.h"
#include "own/PictureLibrary.h"

namespace tavora::testing {
namespace {

// Checks each entry's data alone, without drawing anything; the PictureGrid test below covers the
// art.
TEST(PictureLibrary, OffersTheThirtyScenesAndAtLeastFortySubjectsEachWithABox) {
    const auto& pictures = pictureLibrary();
    std::set<std::string> names;
    int scenes = 0, subjects = 0;
    for (const LibraryPicture& p : pictures) {
        SCOPED_TRACE(p.image);
        // insert reports false for a name already in the set, which is how a repeated picture is
        // caught.
        EXPECT_TRUE(names.insert(p.image).second) << "twice in the grid";
        (p.image.starts_with("scene") ? scenes : subjects)++;
        EXPECT_FALSE(p.words.empty());
        EXPECT_GT(p.subject.width, 0);
        EXPECT_GT(p.subject.height, 0);
        EXPECT_GE(p.subject.x, 0);
        EXPECT_GE(p.subject.y, 0);
        // Together with the checks that x and y are not negative, this keeps the whole box inside
        // the frame and not just its corner.
        EXPECT_LE(p.subject.x + p.subject.width, kPictureFrame.width);
        EXPECT_LE(p.subject.y + p.subject.height, kPictureFrame.height);
    }
    EXPECT_EQ(scenes, 30);
    EXPECT_GE(subjects, 40);
    EXPECT_EQ(pictures.front().words, "The sun is hot.");  // a scene reads as its question
    EXPECT_EQ(libraryPicture("pic_dog")->words, "a dog");
    EXPECT_EQ(libraryPicture("scene31"), nullptr);  // the tutorial's boards are not offered
}

// Separate from the plain tests above because the grid needs the running game.
class PictureGrid : public OwnScreens {};

TEST_F(PictureGrid, EveryPictureIsDrawnFromTheBuiltArt) {
    openList();
    ASSERT_TRUE(ok(g.h.tap("ownAddBtn")));
    ASSERT_TRUE(ok(g.h.type("A cat naps.")));
    ASSERT_TRUE(ok(g.h.tap("ownNextBtn")));
    std::set<std::string> seen;
    // Ten pages is an upper bound that ends the loop even if the button for the next page never
    // goes away; normally the break below ends it on the last page.
    for (int page = 0; page < 10; ++page) {
        // Only the cards of the current page can be found, so the whole library is looked up on
        // every page and the cards found are collected in seen.
        for (const LibraryPicture& p : pictureLibrary())
            if (auto* card = g.item<tv::Container>("ownPicture_" + p.image)) {
                seen.insert(p.image);
                auto* art = card->child<tv::Bitmap>("picture");
                ASSERT_TRUE(art) << p.image;
                // The size is asked of the graphics service for the image the card really uses, so
                // art that was not built, or built at another size, fails here.
                const tv::Size drawn = g.h.runtime().assets().graphics()->imageSize(art->image);
                EXPECT_EQ(drawn.w, kPictureFrame.width) << p.image;
                EXPECT_EQ(drawn.h, kPictureFrame.height) << p.image;
            }
        if (!g.h.find("ownPicturesOn")) break;
        ASSERT_TRUE(ok(g.h.tap("ownPicturesOn")));
    }
    // Image names are unique, so equal counts mean that every picture turned up on some page.
    EXPECT_EQ(seen.size(), pictureLibrary().size());
}

}  // namespace
}  // namespace tavora::testing
