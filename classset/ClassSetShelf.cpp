/*
 * Keeps class sets as text entries in a key-value store: one entry lists the codes, and each code
 * has its document, its ETag and one base64 entry a file. Keeping and dropping a set both end in a
 * single commitThen that covers all their writes and removals. Loading goes from the code list to
 * the document and then to the files it names, checking each against what the document says of it.
 * The refresh sends each held ETag to the service and hands the answer to the keeping or the
 * dropping.
 */
#include "classset/ClassSetShelf.h"

#include <algorithm>
#include <memory>
#include <set>

#include "own/StoredBytes.h"

namespace tavora {

using classset::Media;

namespace {

constexpr const char* kCodesKey = "classSets.codes";
constexpr const char* kWithdrawnKey = "classSets.withdrawn";

std::string documentKey(const std::string& code) { return "classSet." + code + ".document"; }
std::string etagKey(const std::string& code) { return "classSet." + code + ".etag"; }
// The set's code is part of the key, so two sets that use the same file each hold their own copy,
// and dropping one leaves the other whole.
std::string fileKey(const std::string& code, const std::string& id) {
    return "classSet." + code + ".file." + id;
}

// Empty parts are left out, so a missing or empty entry gives an empty list rather than a list of
// one empty code or line.
std::vector<std::string> split(const std::string& text, char mark) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == mark) {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string may hold anything, so it is emptied before the next part begins.
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

std::string joinedBy(const std::vector<std::string>& parts, char mark) {
    std::string text;
    for (const auto& p : parts) text += (text.empty() ? "" : std::string(1, mark)) + p;
    return text;
}

// The pointers reach into the given set and are good only while its sentences are neither resized
// nor destroyed. A file used by two sentences appears twice.
std::vector<Media*> filesOf(classset::ClassSet& set) {
    std::vector<Media*> files;
    for (auto& s : set.sentences)
        for (Media* m : {&s.photo, &s.recording})
            if (m->present()) files.push_back(m);
    return files;
}

}  // namespace

std::vector<std::string> ClassSetShelf::codes() const {
    return split(store_->readText(kCodesKey).value_or(""), ',');
}

std::optional<JoinedSet> ClassSetShelf::load(const std::string& code) const {
    const auto document = store_->readText(documentKey(code));
    if (!document) return std::nullopt;
    classset::ReadSet read = classset::readDownload(*document);
    if (!read.set || read.set->code != code) return std::nullopt;
    for (Media* media : filesOf(*read.set)) {
        const auto text = store_->readText(fileKey(code, media->id));
        auto bytes = text ? fromBase64(*text) : std::nullopt;
        // A file damaged on the device leaves the whole set out, as a download would.
        if (!bytes || bytes->size() != media->bytes || classset::sniffMedia(*bytes) != media->type)
            return std::nullopt;
        media->data = std::move(*bytes);
    }
    return JoinedSet{std::move(*read.set), store_->readText(etagKey(code)).value_or("")};
}

std::vector<std::pair<std::string, std::string>> ClassSetShelf::heldTags() const {
    std::vector<std::pair<std::string, std::string>> tags;
    for (const auto& code : codes())
        tags.emplace_back(code, store_->readText(etagKey(code)).value_or(""));
    return tags;
}

std::vector<JoinedSet> ClassSetShelf::loadAll() const {
    std::vector<JoinedSet> sets;
    for (const auto& code : codes())
        if (auto joined = load(code)) sets.push_back(std::move(*joined));
    return sets;
}

void ClassSetShelf::keepThen(const JoinedSet& joined, std::function<void(bool kept)> done) {
    const std::string& code = joined.set.code;
    // A copy, because the file bytes are cleared below and the caller's set is const.
    classset::ClassSet set = joined.set;
    std::set<std::string> wanted;
    for (Media* media : filesOf(set)) {
        // An id met a second time is not written again; `wanted` then also tells which old files
        // to remove.
        if (wanted.insert(media->id).second)
            store_->write(fileKey(code, media->id), toBase64(media->data));
        // present() looks at the type and not the data, so the emptied file is still named in the
        // document written below.
        media->data.clear();
    }
    // The files the copy held that the new version has no more.
    if (auto held = store_->readText(documentKey(code))) {
        classset::ReadSet old = classset::readDownload(*held);
        if (old.set)
            for (Media* media : filesOf(*old.set))
                if (!wanted.count(media->id)) store_->remove(fileKey(code, media->id));
    }
    // Written only after the old document was read above, since that is the one record of which
    // files the old copy held.
    store_->write(documentKey(code), classset::writeDownload(set));
    store_->write(etagKey(code), joined.etag);
    std::vector<std::string> all = codes();
    // A code already listed keeps its place, so a new version of an old set does not become the
    // latest joined.
    if (std::find(all.begin(), all.end(), code) == all.end()) all.push_back(code);
    store_->write(kCodesKey, joinedBy(all, ','));
    store_->commitThen(std::move(done));
}

void ClassSetShelf::dropWithdrawnThen(const std::string& code, std::function<void(bool)> done) {
    // Loaded before anything is removed, because the line below needs the set's name.
    const auto held = load(code);
    // Read apart from `held`, which is empty when a file is damaged; the document can still name
    // the files to remove.
    if (const auto document = store_->readText(documentKey(code))) {
        classset::ReadSet read = classset::readDownload(*document);
        if (read.set)
            for (Media* media : filesOf(*read.set)) store_->remove(fileKey(code, media->id));
    }
    store_->remove(documentKey(code));
    store_->remove(etagKey(code));
    std::vector<std::string> rest;
    for (const auto& c : codes())
        if (c != code) rest.push_back(c);
    store_->write(kCodesKey, joinedBy(rest, ','));
    // The reader refuses names with control characters, so a name cannot hold the line break that
    // separates the stored lines.
    const std::string name = held ? held->set.name : code;
    std::vector<std::string> lines = withdrawnLines();
    lines.push_back("The class set \"" + name +
                    "\" was withdrawn by its teacher, so it is no "
                    "longer on this device.");
    store_->write(kWithdrawnKey, joinedBy(lines, '\n'));
    store_->commitThen(std::move(done));
}

std::vector<std::string> ClassSetShelf::withdrawnLines() const {
    return split(store_->readText(kWithdrawnKey).value_or(""), '\n');
}

std::vector<OwnSentence> ClassSetShelf::playableSentences() const {
    std::vector<OwnSentence> sentences;
    for (const JoinedSet& joined : loadAll())
        for (std::size_t i = 0; i < joined.set.sentences.size(); ++i)
            sentences.push_back(playableOf(joined.set.sentences[i], joined.set.code, i));
    return sentences;
}

std::optional<std::string> ClassSetShelf::shownName() const {
    const std::vector<JoinedSet> held = loadAll();
    if (held.empty()) return std::nullopt;
    return held.back().set.name;
}

void refreshClassSets(ClassSetClient& client, ClassSetShelf& shelf, tv::Owner owner,
                      std::function<void()> done) {
    const auto held = shelf.heldTags();
    // One more than the sets held, given back by the last call below. With two sets the count
    // starts at 3, so replies that come at once cannot bring it to 0 before both are asked; with
    // none held, `done` runs straight away.
    auto waiting = std::make_shared<std::size_t>(held.size() + 1);
    auto answered = [waiting, done] {
        if (--*waiting == 0 && done) done();
    };
    for (const auto& tag : held) {
        const std::string code = tag.first;
        // The shelf is captured by reference and must outlive every reply. A set that is kept or
        // dropped counts as answered only once its commit has ended, whether or not the device
        // accepted it.
        client.fetch(code, tag.second, owner, [&shelf, code, answered](FetchResult result) {
            if (result.outcome == Fetched::kNew && result.joined)
                return shelf.keepThen(*result.joined, [answered](bool) { answered(); });
            if (result.outcome == Fetched::kWithdrawn)
                return shelf.dropWithdrawnThen(code, [answered](bool) { answered(); });
            answered();  // unchanged, or not reached: the copy stays as it is
        });
    }
    answered();
}

}  // namespace tavora
