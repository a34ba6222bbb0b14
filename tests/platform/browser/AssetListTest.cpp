// The site's asset list as the page reads it: what the first screens' package is and in what
// order it is fetched, the image sizes the layout asks for, and lists it cannot read.
#include <gtest/gtest.h>

#include "platform/browser/AssetList.h"

namespace {

// The files are deliberately not in package order, and each sound is listed as both .ogg and .mp3,
// so the tests can see the sorting and the choice of format.
const char* kList = R"({
  "font": {"unitsPerEm": 1000, "ascender": 900, "descender": -300, "lineGap": 10},
  "files": [
    {"path": "img/Qus11.png", "bytes": 50, "width": 120, "height": 60},
    {"path": "img/bg_login.png", "bytes": 300, "width": 1024, "height": 768},
    {"path": "img/loader_bar_fill.png", "bytes": 20, "width": 500, "height": 30},
    {"path": "img/scene3.png", "bytes": 900, "width": 640, "height": 400},
    {"path": "img/bg_loading.png", "bytes": 400, "width": 1024, "height": 768},
    {"path": "snd/intro.ogg", "bytes": 70},
    {"path": "snd/intro.mp3", "bytes": 90},
    {"path": "snd/Velcro.ogg", "bytes": 30},
    {"path": "snd/Velcro.mp3", "bytes": 40},
    {"path": "questions.xml", "bytes": 10}
  ]})";

// The loading art moves to the front: the bar and its background come before bg_login, which the
// list names earlier. The later files keep the list's order. Sounds of the other format and
// questions.xml are in neither list. The package weighs 20 + 400 + 300 + 70 = 790 bytes.
TEST(AssetList, ThePackageIsTheFirstScreensFilesWithTheLoadingArtFirst) {
    tv::browser::AssetList list(kList, ".ogg");
    EXPECT_EQ(list.packagePaths(),
              "img/loader_bar_fill.png\nimg/bg_loading.png\nimg/bg_login.png\nsnd/intro.ogg\n");
    EXPECT_EQ(list.laterPaths(), "img/Qus11.png\nimg/scene3.png\nsnd/Velcro.ogg\n");
    EXPECT_DOUBLE_EQ(list.packageBytes(), 20 + 400 + 300 + 70);
}

// Choosing .mp3 changes one path and its size: 90 in place of 70, so 810 bytes in all.
TEST(AssetList, ABrowserWithoutOggVorbisCountsTheMp3Copies) {
    tv::browser::AssetList list(kList, ".mp3");
    EXPECT_EQ(list.packagePaths(),
              "img/loader_bar_fill.png\nimg/bg_loading.png\nimg/bg_login.png\nsnd/intro.mp3\n");
    EXPECT_DOUBLE_EQ(list.packageBytes(), 20 + 400 + 300 + 90);
}

TEST(AssetList, ImageSizesByNameAndByPathAndTheFontsMetrics) {
    tv::browser::AssetList list(kList, ".ogg");
    // The short name leaves out the folder and the ending; both forms lead to the same entry, and
    // an unknown name has size 0.
    EXPECT_DOUBLE_EQ(list.imageSize("scene3").w, 640);
    EXPECT_DOUBLE_EQ(list.imageSize("img/scene3.png").h, 400);
    EXPECT_DOUBLE_EQ(list.imageSize("nothing").w, 0);
    EXPECT_DOUBLE_EQ(list.font().unitsPerEm, 1000);
    EXPECT_DOUBLE_EQ(list.font().lineGap, 10);
}

TEST(AssetList, AListItCannotReadIsEmptyAndAWrongValueCountsAsNone) {
    // From no text at all to valid JSON of the wrong shape: each must give an empty package
    // without failing.
    for (const char* json : {"", "not json", "[1, 2]", R"({"files": 3})", R"({"files": [7]})"}) {
        tv::browser::AssetList list(json, ".ogg");
        EXPECT_EQ(list.packagePaths(), "") << json;
        EXPECT_DOUBLE_EQ(list.packageBytes(), 0) << json;
    }
    // The browser build cannot catch a parser's exception: a value of the wrong type is none.
    tv::browser::AssetList list(
        R"({"font": {"ascender": "tall"}, "files": [{"bytes": 4},
            {"path": "img/x.png", "bytes": "many", "width": [1]}]})",
        ".ogg");
    // An entry without a path is dropped, while one with a path stays in the package even though
    // its other values are unusable: those count as 0.
    EXPECT_EQ(list.packagePaths(), "img/x.png\n");
    EXPECT_DOUBLE_EQ(list.packageBytes(), 0);
    EXPECT_DOUBLE_EQ(list.imageSize("x").w, 0);
    // For the font, a value of the wrong type gives way to the default and not to 0.
    EXPECT_DOUBLE_EQ(list.font().ascender, 2500);
}

}  // namespace
