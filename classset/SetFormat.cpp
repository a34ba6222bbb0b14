/*
 * Turns class sets into JSON and back, in a form with the files inside and a form that names them.
 * Both readers go through readSet, which checks the name and the download's code and version, then
 * passes each sentence to readSentence; that one reads boxes and media and ends with the public
 * sentenceProblem, which judges the text and the board as a whole. Reading stops at the first
 * failure, and its message travels up through a Problem into the ReadSet, whose set then stays
 * empty. Writing checks nothing and relies on the caller for a well-formed set.
 */
#include "classset/SetFormat.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "own/OwnSentence.h"
#include "own/SentenceRules.h"

namespace tavora::classset {

using Json = nlohmann::json;

namespace {

// Which form a set is read in: with its files inside, or naming them.
enum class Form { kPublication, kDownload };

// Filled by the media and sentence readers just before they return nothing, since an empty
// optional cannot carry the reason.
struct Problem {
    std::string text;
};

// Four whole numbers in the order x, y, width, height; one written with a fraction, even 5.0, is
// refused.
std::optional<Box> readBox(const Json& value) {
    if (!value.is_array() || value.size() != 4) return std::nullopt;
    int parts[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number_integer()) return std::nullopt;
        const auto n = value[i].get<std::int64_t>();
        // The range is checked before narrowing to int, and keeps sums such as x + width at 4096
        // or less in the later checks. It is wider than the stage on purpose of order: x = -5 is
        // read here and refused by sentenceProblem as a board that does not fit, while x = -2000
        // counts as unreadable.
        if (n < -kStageWidth || n > 2 * kStageWidth) return std::nullopt;
        parts[i] = static_cast<int>(n);
    }
    return Box{parts[0], parts[1], parts[2], parts[3]};
}

// An empty array is read as an empty list, not as a failure; sentenceProblem later compares the
// count with the number of words.
std::optional<std::vector<Box>> readBoxes(const Json& value) {
    if (!value.is_array() || value.size() > 64) return std::nullopt;
    std::vector<Box> boxes;
    for (const auto& item : value) {
        auto box = readBox(item);
        if (!box) return std::nullopt;
        boxes.push_back(*box);
    }
    return boxes;
}

Json boxJson(const Box& b) { return Json::array({b.x, b.y, b.width, b.height}); }

Json boxesJson(const std::vector<Box>& boxes) {
    Json out = Json::array();
    for (const auto& b : boxes) out.push_back(boxJson(b));
    return out;
}

// The pointer reaches into the object and must not outlive it. A member whose value is JSON null
// is still found, so it counts as present.
const Json* member(const Json& object, const char* name) {
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

// A missing member and one of the wrong type both give empty text, so callers need a single check
// for the two.
std::string textOf(const Json* value) {
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

// A photo or recording: the file itself when published, checked by its first bytes; its id,
// type and size when downloaded.
std::optional<Media> readMedia(const Json& value, Form form, std::size_t most, bool picture,
                               Problem& problem) {
    const char* what = picture ? "A photo" : "A recording";
    Media media;
    if (!value.is_object()) {
        problem.text = std::string(what) + " of the set could not be read.";
        return std::nullopt;
    }
    if (form == Form::kPublication) {
        auto data = fromBase64(textOf(member(value, "data")));
        if (!data) {
            problem.text = std::string(what) + " of the set could not be read.";
            return std::nullopt;
        }
        media.data = std::move(*data);
        // Type and size are taken from the decoded bytes, so any type or size the sender wrote
        // beside them is ignored.
        media.type = sniffMedia(media.data);
        media.bytes = media.data.size();
    } else {
        media.id = textOf(member(value, "id"));
        const auto type = mediaTypeNamed(textOf(member(value, "type")));
        const Json* bytes = member(value, "bytes");
        // An id is 1 to 64 lower-case hexadecimal digits, which also keeps separators out of the
        // storage keys built from it.
        const bool idOk = !media.id.empty() && media.id.size() <= 64 &&
                          std::all_of(media.id.begin(), media.id.end(), [](char c) {
                              return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                          });
        if (!idOk || !type || bytes == nullptr || !bytes->is_number_unsigned()) {
            problem.text = std::string(what) + " of the set could not be read.";
            return std::nullopt;
        }
        media.type = *type;
        // A huge number is cut to one byte over the whole set's limit before it becomes a size_t,
        // which may be narrower than 64 bits. The cut value, 20971521, is still above both file
        // limits, so the size check below refuses it.
        media.bytes = static_cast<std::size_t>(
            std::min<std::uint64_t>(bytes->get<std::uint64_t>(), std::uint64_t(kMostSetBytes) + 1));
    }
    // In a download this judges the type the document names, as the file's bytes are not here yet;
    // the shelf compares them with it when it loads the set.
    const bool rightKind = picture ? media.type == MediaType::kPng || media.type == MediaType::kJpeg
                                   : media.type == MediaType::kOgg;
    if (!rightKind) {
        problem.text = picture ? "A photo of the set is not a PNG or JPEG picture."
                               : "A recording of the set is not an Ogg sound.";
        return std::nullopt;
    }
    // The limit itself is allowed: a photo of 250 * 1024 = 256000 bytes passes and one of 256001
    // does not.
    if (media.bytes == 0 || media.bytes > most) {
        problem.text = picture ? "A photo of the set is larger than 250 KB."
                               : "A recording of the set is larger than 150 KB.";
        return std::nullopt;
    }
    return media;
}

Json mediaJson(const Media& media, Form form) {
    // Neither type nor size is written, because the reader works both out from the data.
    if (form == Form::kPublication) return Json{{"data", toBase64(media.data)}};
    return Json{
        {"id", media.id}, {"type", std::string(contentType(media.type))}, {"bytes", media.bytes}};
}

// Checks the form of the id: 1 to 40 ASCII letters, digits, underscores or hyphens.
bool isLibraryId(std::string_view id) {
    return !id.empty() && id.size() <= 40 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::optional<SetSentence> readSentence(const Json& value, Form form, Problem& problem) {
    SetSentence s;
    // Must come before the value() calls below, which throw on anything that is not an object.
    if (!value.is_object()) {
        problem.text = "A sentence of the set could not be read.";
        return std::nullopt;
    }
    const Json* text = member(value, "text");
    // A missing member becomes JSON null, which the box readers refuse because it is not an array,
    // so absent and malformed boxes end in the same message.
    auto tiles = readBoxes(value.value("tiles", Json()));
    auto slots = readBoxes(value.value("slots", Json()));
    auto subject = readBox(value.value("subject", Json()));
    auto speaker = readBox(value.value("speaker", Json()));
    const Json* reward = member(value, "reward");
    if (text == nullptr || !text->is_string() || !tiles || !slots || !subject || !speaker ||
        reward == nullptr || !reward->is_number_integer()) {
        problem.text = "A sentence of the set could not be read.";
        return std::nullopt;
    }
    s.text = text->get<std::string>();
    s.tiles = std::move(*tiles);
    s.slots = std::move(*slots);
    s.subject = *subject;
    s.speaker = *speaker;
    const auto kind = reward->get<std::int64_t>();
    // A kind outside 0 to 15 is marked -1 instead of being refused here; sentenceProblem turns
    // that into its own message. The range is tested before narrowing, so a large number cannot
    // wrap into a valid reward.
    s.reward = kind >= 0 && kind <= kRewardKinds ? static_cast<int>(kind) : -1;

    const Json* picture = member(value, "picture");
    const Json* photo = member(value, "photo");
    // True when both are given as well as when neither is, so exactly one of the two must be
    // there.
    if ((picture == nullptr) == (photo == nullptr)) {
        problem.text = "Each sentence needs one picture.";
        return std::nullopt;
    }
    if (picture != nullptr) {
        s.libraryPicture = textOf(picture);
        if (!isLibraryId(s.libraryPicture)) {
            problem.text = "A sentence's picture is not one of the game's.";
            return std::nullopt;
        }
    } else {
        auto media = readMedia(*photo, form, kMostPictureBytes, true, problem);
        if (!media) return std::nullopt;
        s.photo = std::move(*media);
    }
    if (const Json* recording = member(value, "recording")) {
        auto media = readMedia(*recording, form, kMostRecordingBytes, false, problem);
        if (!media) return std::nullopt;
        s.recording = std::move(*media);
    }
    // Runs last because it needs the text, the boxes and the reward together.
    if (auto wrong = sentenceProblem(s)) {
        problem.text = *wrong;
        return std::nullopt;
    }
    return s;
}

bool hasControlCharacters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, bytes of a multi-byte UTF-8 character are negative and would count
        // as below 0x20 without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

// Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx. An "é"
// stored as C3 A9 is two bytes and counts as one, so accented names get the full 40.
std::size_t characters(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

ReadSet readSet(std::string_view text, Form form) {
    ReadSet result;
    // With exceptions turned off, broken JSON gives a discarded value, tested on the next line,
    // instead of a throw.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        result.problem = "The class set could not be read.";
        return result;
    }
    ClassSet set;
    set.name = textOf(member(root, "name"));
    if (set.name.empty() || characters(set.name) > kMostNameCharacters ||
        hasControlCharacters(set.name)) {
        result.problem = "A class set needs a name of 1 to 40 characters.";
        return result;
    }
    if (form == Form::kDownload) {
        set.code = textOf(member(root, "code"));
        const Json* version = member(root, "version");
        // Versions run from 1 to the largest signed 64-bit number, so the cast below cannot turn
        // negative.
        if (!isClassCode(set.code) || version == nullptr || !version->is_number_unsigned() ||
            version->get<std::uint64_t>() == 0 ||
            version->get<std::uint64_t>() >
                std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
            result.problem = "The class set could not be read.";
            return result;
        }
        set.version = static_cast<std::int64_t>(version->get<std::uint64_t>());
    }
    const Json* sentences = member(root, "sentences");
    if (sentences == nullptr || !sentences->is_array() || sentences->empty()) {
        result.problem = "A class set needs at least one sentence.";
        return result;
    }
    if (sentences->size() > kMostSentences) {
        result.problem = "A class set holds at most 200 sentences.";
        return result;
    }
    std::size_t bytes = 0;
    for (const auto& item : *sentences) {
        Problem problem;
        auto sentence = readSentence(item, form, problem);
        if (!sentence) {
            result.problem = problem.text;
            return result;
        }
        // A file used by two sentences counts twice. Each sentence adds at most 400 + 256000 +
        // 153600 = 410000 bytes, so the sum cannot overflow before the check: 51 such sentences
        // make 20910000 and fit, and the 52nd goes over 20971520.
        bytes += sentence->text.size() + sentence->photo.bytes + sentence->recording.bytes;
        if (bytes > kMostSetBytes) {
            result.problem = "The class set is larger than 20 MB.";
            return result;
        }
        set.sentences.push_back(std::move(*sentence));
    }
    result.set = std::move(set);
    return result;
}

std::string writeSet(const ClassSet& set, Form form) {
    Json root = Json::object();
    if (form == Form::kDownload) {
        root["code"] = set.code;
        root["version"] = set.version;
    }
    root["name"] = set.name;
    Json sentences = Json::array();
    for (const auto& s : set.sentences) {
        Json item = {{"text", s.text},
                     {"tiles", boxesJson(s.tiles)},
                     {"slots", boxesJson(s.slots)},
                     {"subject", boxJson(s.subject)},
                     {"speaker", boxJson(s.speaker)},
                     {"reward", s.reward}};
        // A photo takes precedence over a library picture, so exactly one of the two members is
        // written, as the reader demands.
        if (s.photo.present())
            item["photo"] = mediaJson(s.photo, form);
        else
            item["picture"] = s.libraryPicture;
        if (s.recording.present()) item["recording"] = mediaJson(s.recording, form);
        sentences.push_back(std::move(item));
    }
    root["sentences"] = std::move(sentences);
    // Texts that are not UTF-8 cannot have been read by readSet; replace rather than throw.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Edges may touch: on a stage 1024 wide, a box 100 wide fits at x = 924 but not at 925. A box
// without width or height is never inside.
bool inside(const Box& b, const Box& area) {
    return b.width > 0 && b.height > 0 && b.x >= area.x && b.y >= area.y &&
           b.x + b.width <= area.x + area.width && b.y + b.height <= area.y + area.height;
}

// Boxes that only share an edge do not overlap: with one at x = 0 and 100 wide and the next at x =
// 100, the test 100 < 0 + 100 fails.
bool overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

}  // namespace

std::optional<std::string> sentenceProblem(const SetSentence& s) {
    // The 400 is counted in bytes, unlike the set's name, which is counted in characters.
    if (s.text.empty() || s.text.size() > 400 || hasControlCharacters(s.text))
        return "A sentence of the set could not be read.";
    // The rules the grown-up's editor holds a typed sentence to, tray fit included.
    if (auto wrong = tavora::sentenceProblem(s.text)) return wrong;
    const std::size_t words = wordsOf(s.text).size();
    if (s.reward < 0) return "A sentence's reward is not one of the game's.";
    const Box stage{0, 0, kStageWidth, kStageHeight};
    const auto board = "A sentence's board does not fit its words.";
    // Checked before the loop, which indexes both lists by word.
    if (s.tiles.size() != words || s.slots.size() != words) return board;
    if (!inside(s.speaker, stage) || !inside(s.subject, stage)) return board;
    for (std::size_t i = 0; i < words; ++i) {
        if (!inside(s.tiles[i], stage) || !inside(s.slots[i], stage)) return board;
        // A word's tile and slot must be of one size, though different words may differ.
        if (s.tiles[i].width != s.slots[i].width || s.tiles[i].height != s.slots[i].height)
            return board;
        // Each tile is held against all the slots, its own included, while two slots are compared
        // once, when k is past i.
        for (std::size_t k = 0; k < words; ++k) {
            // A tile merely passed over at home must never count as placed.
            if (overlap(s.tiles[i], s.slots[k])) return board;
            if (k > i && overlap(s.slots[i], s.slots[k])) return board;
        }
        if (overlap(s.slots[i], s.speaker)) return board;
    }
    return std::nullopt;
}

ReadSet readPublication(std::string_view json) { return readSet(json, Form::kPublication); }
ReadSet readDownload(std::string_view json) { return readSet(json, Form::kDownload); }
std::string writePublication(const ClassSet& set) { return writeSet(set, Form::kPublication); }
// The file data is left out here, so whoever stores this text must store the files beside it, as
// ClassSetShelf does under their ids.
std::string writeDownload(const ClassSet& set) { return writeSet(set, Form::kDownload); }

}  // namespace tavora::classset
