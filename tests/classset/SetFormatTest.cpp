// The set reader a device runs on what it downloads: a set is read whole or refused whole with
// a reason a grown-up can read, whatever the bytes.

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "classset/SetFormat.h"

namespace tavora::classset {
namespace {

using Json = nlohmann::json;

// Builds one good sentence as JSON. `words` must match the number of words in `text`, since a
// board with a tile too few is refused. The boxes are x, y, width, height and are spaced so that
// none touch: with five words the last tile runs from x 520 to 620, tiles end at y 124, the
// subject at 400 and the slots at 564, above the speaker at 620.
Json sentenceJson(const std::string& text, int words) {
    Json tiles = Json::array(), slots = Json::array();
    for (int i = 0; i < words; ++i) {
        // A braced list of four numbers is pushed as one array, so `tiles` gains a single box here
        // and not four numbers. Boxes start 120 apart and are 100 wide, which leaves a gap of 20.
        tiles.push_back({40 + i * 120, 60, 100, 64});
        slots.push_back({40 + i * 120, 500, 100, 64});
    }
    return {{"text", text},
            {"tiles", tiles},
            {"slots", slots},
            {"subject", {380, 200, 200, 200}},
            {"speaker", {866, 620, 96, 96}},
            {"picture", "scene7"},
            {"reward", 0}};
}

// Parentheses matter: they ask for 64 copies of the letter, where braces would make a string of
// two characters.
const std::string kPhotoId(64, 'a');

// The good download that the other tests bend. The order of its sentences counts: sentence 0 has a
// library picture and no recording, sentence 1 has a photo and a recording, and the changes below
// reach for them by index.
Json downloadJson() {
    Json photo = sentenceJson("Mia has a red hat!", 5);
    // A sentence carries either a picture or a photo. Left in, the picture would get the whole set
    // refused.
    photo.erase("picture");
    photo["photo"] = {{"id", kPhotoId}, {"type", "image/jpeg"}, {"bytes", 4000}};
    photo["recording"] = {{"id", std::string(64, 'b')}, {"type", "audio/ogg"}, {"bytes", 900}};
    photo["reward"] = 7;
    return {{"code", "K7QF3M"},
            {"version", 2},
            {"name", "Week 3 words"},
            {"sentences", {sentenceJson("The dog runs.", 3), photo}}};
}

TEST(SetReader, ReadsADownloadWholeAndWritesItBackTheSame) {
    const ReadSet read = readDownload(downloadJson().dump());
    // ASSERT leaves the test here when there is no set, so the dereference below is never reached
    // with an empty result.
    ASSERT_TRUE(read.set) << read.problem;
    const ClassSet& set = *read.set;
    EXPECT_EQ(set.code, "K7QF3M");
    EXPECT_EQ(set.version, 2);
    ASSERT_EQ(set.sentences.size(), 2u);
    EXPECT_EQ(set.sentences[0].libraryPicture, "scene7");
    EXPECT_FALSE(set.sentences[0].recording.present());
    EXPECT_EQ(set.sentences[1].photo.type, MediaType::kJpeg);
    EXPECT_EQ(set.sentences[1].photo.id, kPhotoId);
    EXPECT_EQ(set.sentences[1].recording.bytes, 900u);
    EXPECT_EQ(set.sentences[1].reward, 7);
    EXPECT_EQ(set.sentences[1].tiles.size(), 5u);
    // The round trip compares the two parsed sets, not their texts, so the order of keys or the
    // spacing of the written JSON makes no difference.
    const ReadSet again = readDownload(writeDownload(set));
    ASSERT_TRUE(again.set);
    EXPECT_EQ(*again.set, set);
}

// Each hostile change of a good download, and the reason the whole set is refused for.
TEST(SetReader, RefusesAHostileSetWholeWithItsReason) {
    using Change = std::function<void(Json&)>;
    // The `Json&` return type is needed. Without it the lambda would return a copy, and the change
    // would never reach the download under test.
    auto first = [](Json& j) -> Json& { return j["sentences"][0]; };
    auto photo = [](Json& j) -> Json& { return j["sentences"][1]["photo"]; };
    const struct {
        const char* what;
        Change change;
        std::string reason;
    } cases[] = {
        {"a code with an O and a 1", [](Json& j) { j["code"] = "K7QO31"; },
         "The class set could not be read."},
        {"a lower-case code", [](Json& j) { j["code"] = "k7qf3m"; },
         "The class set could not be read."},
        {"version 0", [](Json& j) { j["version"] = 0; }, "The class set could not be read."},
        {"a negative version", [](Json& j) { j["version"] = -3; },
         "The class set could not be read."},
        {"a version as text", [](Json& j) { j["version"] = "2"; },
         "The class set could not be read."},
        {"no name", [](Json& j) { j.erase("name"); },
         "A class set needs a name of 1 to 40 characters."},
        {"a name of 41 letters", [](Json& j) { j["name"] = std::string(41, 'e'); },
         "A class set needs a name of 1 to 40 characters."},
        {"a name with a line break", [](Json& j) { j["name"] = "Week\n3"; },
         "A class set needs a name of 1 to 40 characters."},
        {"no sentences", [](Json& j) { j["sentences"] = Json::array(); },
         "A class set needs at least one sentence."},
        {"sentences as an object", [](Json& j) { j["sentences"] = Json::object(); },
         "A class set needs at least one sentence."},
        {"201 sentences",
         [](Json& j) {
             // 201 is one past the limit. Each sentence is good by itself, so the count alone can
             // be the reason.
             j["sentences"] = Json::array();
             for (int i = 0; i < 201; ++i)
                 j["sentences"].push_back(sentenceJson("The dog runs.", 3));
         },
         "A class set holds at most 200 sentences."},
        {"a sentence as a number", [](Json& j) { j["sentences"][0] = 5; },
         "A sentence of the set could not be read."},
        {"a box of three numbers",
         [&](Json& j) {
             first(j)["subject"] = {1, 2, 3};
         },
         "A sentence of the set could not be read."},
        {"a box of fractions",
         [&](Json& j) {
             first(j)["speaker"] = {866.5, 620, 96, 96};
         },
         "A sentence of the set could not be read."},
        {"a box far off the stage",
         [&](Json& j) {
             // This x does not fit in 32 bits and counts as unreadable. The next case has a
             // readable x of 1000 and fails later, on the board check, which is why the two
             // reasons differ.
             first(j)["tiles"][0] = {99999999999, 0, 100, 64};
         },
         "A sentence of the set could not be read."},
        {"a tile off the stage",
         [&](Json& j) {
             // The tile would end at x 1100, past the stage's edge.
             first(j)["tiles"][0] = {1000, 60, 100, 64};
         },
         "A sentence's board does not fit its words."},
        {"a tile of no width",
         [&](Json& j) {
             first(j)["tiles"][0] = {40, 60, 0, 64};
         },
         "A sentence's board does not fit its words."},
        {"a tile too few", [&](Json& j) { first(j)["tiles"].erase(2); },
         "A sentence's board does not fit its words."},
        {"a tile at home on a slot",
         [&](Json& j) {
             // Slot 1 starts at 40 + 120 = 160, so tile 0 lies exactly on it.
             first(j)["tiles"][0] = {160, 500, 100, 64};
         },
         "A sentence's board does not fit its words."},
        {"two slots on each other",
         [&](Json& j) {
             // Slot 0 covers x 40 to 140 and this one 60 to 160, so they share 80 across.
             first(j)["slots"][1] = {60, 500, 100, 64};
         },
         "A sentence's board does not fit its words."},
        {"a slot under the speaker",
         [&](Json& j) {
             // The speaker now covers x 40 to 136 and y 480 to 576, over slot 0 at y 500 to 564.
             first(j)["speaker"] = {40, 480, 96, 96};
         },
         "A sentence's board does not fit its words."},
        {"a sentence the editor refuses", [&](Json& j) { first(j)["text"] = "the dog runs."; },
         "Start with a capital letter."},
        {"a sentence with a control byte", [&](Json& j) { first(j)["text"] = "The\tdog runs."; },
         "A sentence of the set could not be read."},
        {"reward 16", [&](Json& j) { first(j)["reward"] = 16; },
         "A sentence's reward is not one of the game's."},
        {"no picture at all", [&](Json& j) { first(j).erase("picture"); },
         "Each sentence needs one picture."},
        {"a picture and a photo", [&](Json& j) { j["sentences"][1]["picture"] = "scene7"; },
         "Each sentence needs one picture."},
        {"a picture id with a path", [&](Json& j) { first(j)["picture"] = "../../secret"; },
         "A sentence's picture is not one of the game's."},
        {"a photo id with a path", [&](Json& j) { photo(j)["id"] = "../" + kPhotoId; },
         "A photo of the set could not be read."},
        {"a photo said to be a page", [&](Json& j) { photo(j)["type"] = "text/html"; },
         "A photo of the set could not be read."},
        {"a photo said to be a sound", [&](Json& j) { photo(j)["type"] = "audio/ogg"; },
         "A photo of the set is not a PNG or JPEG picture."},
        {"a photo of no bytes", [&](Json& j) { photo(j)["bytes"] = 0; },
         "A photo of the set is larger than 250 KB."},
        {"a photo over 250 KB", [&](Json& j) { photo(j)["bytes"] = 250 * 1024 + 1; },
         "A photo of the set is larger than 250 KB."},
        {"a photo of 2^64 - 1 bytes", [&](Json& j) { photo(j)["bytes"] = UINT64_MAX; },
         "A photo of the set is larger than 250 KB."},
        {"a recording over 150 KB",
         [](Json& j) { j["sentences"][1]["recording"]["bytes"] = 150 * 1024 + 1; },
         "A recording of the set is larger than 150 KB."},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row keeps one change from hiding behind the reason for another.
        Json hostile = downloadJson();
        c.change(hostile);
        const ReadSet read = readDownload(hostile.dump());
        EXPECT_FALSE(read.set) << c.what;
        EXPECT_EQ(read.problem, c.reason) << c.what;
    }
}

TEST(SetReader, RefusesTextThatIsNoSet) {
    // The last text needs its explicit length of 9: built from the literal alone it would end at
    // the NUL and lose the stray brace after it. The 200000 open brackets check that deep nesting
    // ends in a refusal and not in an exhausted stack.
    for (const std::string& text :
         {std::string(), std::string("null"), std::string("[]"), std::string("\"set\""),
          std::string("{\"code\":\"K7QF3M\""), std::string(200000, '['),
          std::string("{\"name\":\"\xC3\x28\"}"), std::string("{\"a\":1}\0{", 9)}) {
        const ReadSet read = readDownload(text);
        // Cut to 40 characters so that the bracket text cannot flood the failure message.
        EXPECT_FALSE(read.set) << text.substr(0, 40);
        EXPECT_FALSE(read.problem.empty());
    }
}

TEST(SetReader, ASetOverTwentyMegabytesIsRefusedWhole) {
    Json big = downloadJson();
    Json photo = big["sentences"][1];
    big["sentences"] = Json::array();
    for (int i = 0; i < 90; ++i) {  // 90 of 240 KB: over 20 MB, each within its own limit
        // Only the declared sizes count here, as no photo data is in the JSON. 90 x 245,760 is
        // 22,118,400 bytes, against 20,971,520 in 20 MB, while one photo stays under its own
        // 256,000. The repeated photo id does not lower the total.
        photo["photo"]["bytes"] = 240 * 1024;
        big["sentences"].push_back(photo);
    }
    EXPECT_EQ(readDownload(big.dump()).problem, "The class set is larger than 20 MB.");
}

TEST(SetFiles, TheTypeIsTheOneTheFirstBytesDeclare) {
    // An Ogg page header is 27 bytes plus a segment table, here one entry long, so the codec's
    // name starts at offset 28. That name decides the type: the Theora row below opens with the
    // same 28 bytes and is still refused.
    const std::string vorbis = std::string("OggS") + std::string(24, '\0') + "\x01vorbis" + "xx";
    const std::string opus = std::string("OggS") + std::string(24, '\0') + "OpusHead" + "xx";
    const struct {
        std::string bytes;
        MediaType type;
    } cases[] = {
        {"\x89PNG\r\n\x1a\n....", MediaType::kPng},
        {"\x89PNG\r\n", MediaType::kNone},  // cut in its signature
        {"\xFF\xD8\xFF\xE0", MediaType::kJpeg},
        {"\xFF\xD8", MediaType::kNone},
        {vorbis, MediaType::kOgg},
        {opus, MediaType::kOgg},
        {"OggS" + std::string(24, '\0') + "\x80theora.", MediaType::kNone},  // a video stream
        {"OggS", MediaType::kNone},
        {"GIF89a", MediaType::kNone},
        {"<svg xmlns='http://www.w3.org/2000/svg'/>", MediaType::kNone},
        {"", MediaType::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(sniffMedia(c.bytes), c.type) << c.bytes;
}

TEST(SetFiles, Base64TakesOnlyWhatItGives) {
    // Lengths 0 to 3 cover each padding case: none, two signs, one sign, none. Empty input must
    // decode to an empty string, which is not the same as a refusal. The last value holds a NUL,
    // hence its explicit length.
    for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"),
                                     std::string("abc"), std::string("\0\xFF\x80 z", 5)})
        EXPECT_EQ(fromBase64(toBase64(bytes)), bytes);
    EXPECT_EQ(toBase64("Tavora"), "VGF2b3Jh");
    // In order: a character short, padding too many, padding in the middle, padding before the
    // last character, a character outside the alphabet, padding alone, and a trailing line break.
    for (const char* wrong :
         {"VGF2b3J", "VGF2b3Jh=", "VG=2b3Jh", "VGF2b3J=h", "VGF2b3J!", "====", "VGF2b3Jh\n"})
        EXPECT_FALSE(fromBase64(wrong)) << wrong;
}

TEST(SetCodes, HoldSixOfTheThirtyOneCharactersThatReadAlike) {
    // 26 letters and 10 digits less the five looked up below leave 31.
    EXPECT_EQ(kCodeAlphabet.size(), 31u);
    for (char c : std::string_view("0O1IL")) EXPECT_EQ(kCodeAlphabet.find(c), std::string::npos);
    EXPECT_TRUE(isClassCode("K7QF3M"));
    // In order: too short, too long, a letter left out of the alphabet, lower case, a space, and
    // nothing at all. Lower case is refused and not folded to capitals.
    for (const char* wrong : {"K7QF3", "K7QF3MM", "K7QF3O", "k7qf3m", "K7 F3M", ""})
        EXPECT_FALSE(isClassCode(wrong)) << wrong;
}

}  // namespace
}  // namespace tavora::classset
