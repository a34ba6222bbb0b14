#pragma once
// A class set as it travels: the sentences a teacher shares with a class, each with its board,
// its picture and its voice. The account service reads what a grown-up's device publishes with
// this and writes the set that children's devices download; a device reads that download with
// it. One reader and one set of checks on both sides, so the service keeps nothing the game
// would refuse, and the game never trusts what it downloads.
//
// Both forms are JSON objects: {"name": .., "sentences": [..]}; a download adds "code" and
// "version". A sentence is {"text", "tiles", "slots", "subject", "speaker" (boxes [x, y, w, h]
// on the 1024 x 768 stage, one tile and one slot a word, in sentence order), "picture" (a
// library picture's id) or "photo", an optional "recording" (without one the speech engine says
// the sentence), "reward" (0 a surprise, 1 to 15 one of the game's reward animations)}. A photo
// or a recording is {"data": base64} when published and {"id", "type", "bytes"} when downloaded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavora::classset {

inline constexpr std::size_t kMostSentences = 200;
inline constexpr std::size_t kMostPictureBytes = 250 * 1024;
inline constexpr std::size_t kMostRecordingBytes = 150 * 1024;
inline constexpr std::size_t kMostSetBytes = 20 * 1024 * 1024;  // texts, pictures and voices
inline constexpr std::size_t kMostNameCharacters = 40;
inline constexpr int kStageWidth = 1024;
inline constexpr int kStageHeight = 768;
inline constexpr int kRewardKinds = 15;

struct Box {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Box&) const = default;
};

enum class MediaType { kNone, kPng, kJpeg, kOgg };

// The type the file's first bytes declare (PNG and JPEG signatures; an Ogg page that begins a
// Vorbis or Opus stream), never what a sender says it is.
MediaType sniffMedia(std::string_view bytes);
std::string_view contentType(MediaType type);
std::optional<MediaType> mediaTypeNamed(std::string_view content_type);

// A photo or a recording.
struct Media {
    MediaType type = MediaType::kNone;  // kNone: there is none
    std::string id;                     // downloaded: the service's name for the file
    std::size_t bytes = 0;              // downloaded: its size
    std::string data;                   // published: the file itself
    bool present() const { return type != MediaType::kNone; }
    bool operator==(const Media&) const = default;
};

struct SetSentence {
    std::string text;
    std::vector<Box> tiles;  // each word's home, in sentence order
    std::vector<Box> slots;
    Box subject;
    Box speaker;
    std::string libraryPicture;  // empty when the picture is a photo
    Media photo;
    Media recording;  // none: the speech engine says the sentence
    int reward = 0;   // 0: a surprise
    bool operator==(const SetSentence&) const = default;
};

struct ClassSet {
    std::string code;          // downloaded only
    std::int64_t version = 0;  // downloaded only
    std::string name;
    std::vector<SetSentence> sentences;
    bool operator==(const ClassSet&) const = default;
};

// A set read, or the first thing found wrong with it, in words a grown-up can read.
struct ReadSet {
    std::optional<ClassSet> set;
    std::string problem;
};

// What a device sends to publish or change a set: photos and recordings inside it. Every file
// is checked by its first bytes and its size; the set as a whole by its size.
ReadSet readPublication(std::string_view json);
std::string writePublication(const ClassSet& set);

// What the service answers for a set: every photo and recording named by its id.
ReadSet readDownload(std::string_view json);
std::string writeDownload(const ClassSet& set);

// The first rule the sentence breaks, or nothing.
std::optional<std::string> sentenceProblem(const SetSentence& sentence);

// The six characters of a class code come from these 31, which no one mixes up when reading
// them off a board: no 0 and O, no 1, I and L.
inline constexpr std::string_view kCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t kCodeLength = 6;
bool isClassCode(std::string_view text);

// Standard base64 with padding; nothing for text that is not exactly that.
std::string toBase64(std::string_view bytes);
std::optional<std::string> fromBase64(std::string_view text);

}  // namespace tavora::classset
