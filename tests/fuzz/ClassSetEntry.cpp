// The class set reader over any text: what a device downloads, and what a grown-up's device
// publishes to the service.
#include <string>

#include "classset/SetFormat.h"
#include "tests/fuzz/FuzzEntries.h"

namespace tavora::fuzz {

namespace {

using classset::ClassSet;

// Returns the first promise the set breaks, or an empty string when it keeps them all. The
// downloaded flag picks the code check, the check of the files' bytes, and which writer and reader
// make the round trip.
std::string brokenPromise(const ClassSet& set, bool downloaded) {
    if (set.sentences.empty() || set.sentences.size() > classset::kMostSentences)
        return "a set of no sentences or of too many";
    if (set.name.empty()) return "a set without a name";
    if (downloaded && !classset::isClassCode(set.code))
        return "a set read with a code that is none";
    std::size_t bytes = 0;
    for (const auto& s : set.sentences) {
        if (classset::sentenceProblem(s)) return "a sentence read that its own checks refuse";
        // Equal sides mean both pictures or neither: a photo beside a library picture gives true
        // == true, no picture at all gives false == false.
        if (s.photo.present() == !s.libraryPicture.empty()) return "a sentence without one picture";
        if (s.photo.present() && s.photo.type != classset::MediaType::kPng &&
            s.photo.type != classset::MediaType::kJpeg)
            return "a photo of another type";
        if (s.recording.present() && s.recording.type != classset::MediaType::kOgg)
            return "a recording of another type";
        if (s.photo.bytes > classset::kMostPictureBytes ||
            s.recording.bytes > classset::kMostRecordingBytes)
            return "a file over its limit";
        // Has no present() guard, so for an absent recording the type sniffed from its data must
        // also equal the type the reader left there.
        if (!downloaded && (classset::sniffMedia(s.photo.data) != s.photo.type ||
                            classset::sniffMedia(s.recording.data) != s.recording.type))
            return "a file whose type is not the one its bytes declare";
        bytes += s.text.size() + s.photo.bytes + s.recording.bytes;
    }
    if (bytes > classset::kMostSetBytes) return "a set over 20 MB";
    // What was read is written and read back the same.
    const std::string written =
        downloaded ? classset::writeDownload(set) : classset::writePublication(set);
    // Must be the reader that pairs with the writer above, as the two forms are read by different
    // functions.
    const classset::ReadSet again =
        downloaded ? classset::readDownload(written) : classset::readPublication(written);
    if (!again.set) return "a set written that does not read back: " + again.problem;
    if (!(*again.set == set)) return "a set that reads back otherwise";
    return {};
}

std::string readAs(std::string_view input, bool downloaded) {
    const classset::ReadSet read =
        downloaded ? classset::readDownload(input) : classset::readPublication(input);
    // Exactly one of the two must be there: a set with a problem gives true == true, neither gives
    // false == false.
    if (read.set.has_value() == !read.problem.empty()) return "a set and a problem, or neither";
    // A refused input is a fine outcome and counts as no finding.
    return read.set ? brokenPromise(*read.set, downloaded) : std::string();
}

}  // namespace

std::string classSet(std::string_view input) {
    // The same bytes go through both readers, and the prefix tells which one broke its promise.
    if (std::string broken = readAs(input, true); !broken.empty()) return "download: " + broken;
    if (std::string broken = readAs(input, false); !broken.empty()) return "publication: " + broken;
    // Base64 decodes what it encodes.
    if (classset::fromBase64(classset::toBase64(input)) != std::string(input))
        return "base64 does not give back what it was given";
    return {};
}

}  // namespace tavora::fuzz
