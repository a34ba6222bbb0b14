/*
 * Carries class sets between the account service and the game: down as playable sentences, up as
 * sets made from the grown-up's own. A fetch asks for the set's document first and then for each
 * of its files, with one shared Download counting the replies and reporting a single result.
 * Sharing runs the other way: setOf builds the set, a write and read back checks it, and only then
 * is it posted. Results come through callbacks, with a problem text where a request was refused or
 * failed.
 */
#include "classset/ClassSetClient.h"

#include <cctype>
#include <memory>
#include <nlohmann/json.hpp>

#include "own/OwnRound.h"
#include "platform/core/UrlCoding.h"

namespace tavora {

using classset::Box;
using classset::ClassSet;
using classset::Media;
using classset::MediaType;
using classset::SetSentence;
using Json = nlohmann::json;

namespace {

// 4 x 1,048,576 = 4,194,304 bytes. This caps the set's document alone; each file is capped by the
// size its set declares.
constexpr std::size_t kMostDocumentBytes = 4u << 20;

// The text of a refusal ({"error": ..}), or a plain one when the reply has none.
std::string refusalText(const tv::Http::Answer& answer) {
    // The false turns parse exceptions off: a body that is not JSON gives a discarded value, which
    // is_object() denies, so the plain texts below take over.
    const Json reply = Json::parse(answer.body, nullptr, false);
    if (reply.is_object() && reply.contains("error") && reply["error"].is_string())
        return reply["error"].get<std::string>();
    if (answer.status == 413) return "The class set is larger than 20 MB.";
    // A 500 without an error text reads "The class set service said no (500)."
    return "The class set service said no (" + std::to_string(answer.status) + ").";
}

Box boxOf(const Rect& r) { return {r.x, r.y, r.width, r.height}; }
Rect rectOf(const Box& b) { return {b.x, b.y, b.width, b.height}; }

// The files of a set still to come, and what the set comes to once they are in.
struct Download {
    // Media callbacks write into the set held here through plain pointers, so it must stay in
    // place until the last file is in.
    FetchResult result;
    // Replies still needed, counting one for the document itself.
    std::size_t waiting = 0;
    // Set before done is called, so that whichever of end() and arrived() finishes first is the
    // only one to report.
    bool over = false;
    std::function<void(FetchResult)> done;

    // Finishes without a set: files already received stay behind in result and are not handed
    // over. Replies that come later find over set and change nothing.
    void end(Fetched outcome, std::string problem) {
        if (over) return;
        over = true;
        done({outcome, std::nullopt, std::move(problem)});
    }
    // With two files the count starts at 3: the document takes it to 2, the files to 1 and 0, and
    // the last one hands over the set. The order in which the files come does not matter.
    void arrived() {
        if (over || --waiting > 0) return;
        over = true;
        done(std::move(result));
    }
};

// A file must be what its set says it is: its size, and the type its first bytes declare.
bool fileFits(const Media& media, const std::string& bytes) {
    return bytes.size() == media.bytes && classset::sniffMedia(bytes) == media.type;
}

// Only Ogg counts as a recording here; each other type is spoken of as a photo.
std::string wrongFile(const Media& media) {
    return media.type == MediaType::kOgg ? "A recording of the set is not the sound it should be."
                                         : "A photo of the set is not the picture it should be.";
}

}  // namespace

// Drops spaces and hyphens and raises the rest, so "abc-2 d3" gives "ABC2D3". Other characters
// stay in, for isClassCode to judge. The cast matters because toupper is undefined for negative
// char values.
std::string typedCode(const std::string& typed) {
    std::string code;
    for (char c : typed)
        if (c != ' ' && c != '-') code += char(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

// A code of the wrong form is answered through done before this returns, with no request sent.
// Otherwise the outcome comes from the reply callbacks, and a set is handed over only when the
// document and all its files have passed their checks.
void ClassSetClient::fetch(const std::string& typed, const std::string& etag, tv::Owner owner,
                           std::function<void(FetchResult)> done) {
    const std::string code = typedCode(typed);
    if (!classset::isClassCode(code))
        return done({Fetched::kRefused, std::nullopt, "A class code has six letters and numbers."});
    tv::Http::Call call;
    call.url = service_ + "/sets/" + code;
    call.maxBytes = kMostDocumentBytes;
    // Lets the service answer 304 when the copy held is still current. With no copy the header is
    // left out.
    if (!etag.empty()) call.headers.emplace_back("If-None-Match", etag);
    // Shared by all the callbacks below, which outlive this call; the last one released frees it.
    auto download = std::make_shared<Download>();
    download->done = std::move(done);
    http_.send(
        call, owner,
        [this, code, owner, download](const tv::Http::Answer& answer) {
            // A 304 is a good outcome but has no set to give, so it leaves through end() with an
            // empty problem.
            if (answer.status == 304) return download->end(Fetched::kUnchanged, {});
            if (answer.status == 410)
                return download->end(Fetched::kWithdrawn, refusalText(answer));
            if (answer.status != 200) return download->end(Fetched::kRefused, refusalText(answer));
            classset::ReadSet read = classset::readDownload(answer.body);
            if (!read.set) return download->end(Fetched::kFailed, read.problem);
            // A well-formed set is still turned away if it names another code than the one asked
            // for.
            if (read.set->code != code)
                return download->end(Fetched::kFailed, "The class set could not be read.");
            // The set moves to its final place before any pointer to its media is taken; pointers
            // into read.set would not follow the move.
            download->result = {Fetched::kNew, JoinedSet{std::move(*read.set), answer.etag}, {}};
            std::vector<Media*> files;
            for (SetSentence& s : download->result.joined->set.sentences)
                for (Media* m : {&s.photo, &s.recording})
                    if (m->present()) files.push_back(m);
            // The extra one holds the result back until the loop has sent every request, even if a
            // reply comes early. It also lets a set with no files finish, by going from 1 to 0.
            download->waiting = files.size() + 1;
            for (Media* media : files) {
                tv::Http::Call file;
                file.url = service_ + "/sets/" + code + "/media/" + media->id;
                // A file that is too long is stopped by this cap and comes back as kTooLarge; one
                // that is too short arrives and fails in fileFits.
                file.maxBytes = media->bytes;
                http_.send(
                    file, owner,
                    [download, media](const tv::Http::Answer& got) {
                        // The owner can withdraw the set between the document and a file, so a 410
                        // here counts as withdrawn for the whole set.
                        if (got.status != 200)
                            return download->end(
                                got.status == 410 ? Fetched::kWithdrawn : Fetched::kRefused,
                                refusalText(got));
                        if (!fileFits(*media, got.body))
                            return download->end(Fetched::kFailed, wrongFile(*media));
                        // The captured download keeps the target of media alive. A file that
                        // arrives after a failure is still written here, but arrived() then
                        // ignores it.
                        media->data = got.body;
                        download->arrived();
                    },
                    [download, media](const std::string& reason) {
                        // A file longer than its set says is not the file it should be.
                        if (reason == tv::Http::kTooLarge)
                            return download->end(Fetched::kFailed, wrongFile(*media));
                        download->end(Fetched::kFailed, kOffline);
                    });
            }
            download->arrived();  // the document itself
        },
        [download](const std::string&) { download->end(Fetched::kFailed, kOffline); });
}

// All or nothing: the first sentence that cannot go fills problem and ends the work, so a set
// never leaves with sentences silently missing.
std::optional<ClassSet> setOf(const std::string& name, const std::vector<OwnSentence>& sentences,
                              bool shareMedia, std::string& problem) {
    ClassSet set;
    set.name = name;
    for (const OwnSentence& own : sentences) {
        if (!own.playable()) {
            problem = "\"" + own.text + "\" has lost its picture or voice; mend it first.";
            return std::nullopt;
        }
        SetSentence s;
        s.text = own.text;
        for (const TileData& t : own.board.tiles) s.tiles.push_back(boxOf(t.home()));
        for (const SlotData& slot : own.board.slots) s.slots.push_back(boxOf(slot.rect()));
        // A set carries one subject box for each sentence: the first one marked, or the whole
        // picture frame when none is.
        s.subject = own.subjects.empty() ? boxOf(kPictureFrame) : boxOf(own.subjects.front());
        s.speaker = boxOf(own.board.speaker);
        s.reward = own.reward;
        // A library picture travels as its id alone, while a photo has to travel as bytes and so
        // needs the grown-up's consent.
        if (!own.picture.isPhoto()) {
            s.libraryPicture = own.picture.libraryId;
        } else if (shareMedia) {
            s.photo.data = own.picture.photo;
            // The type is read from the bytes themselves, by the same function that fileFits uses
            // on the receiving side.
            s.photo.type = classset::sniffMedia(s.photo.data);
        } else {
            problem = "\"" + own.text +
                      "\" has a photo of yours: tick \"Share our photos and voices\", or leave it "
                      "out.";
            return std::nullopt;
        }
        // Without the box the speech engine says the sentence on the children's devices.
        if (shareMedia && own.voice.kind == VoiceKind::Recording) {
            s.recording.data = own.voice.recording;
            s.recording.type = classset::sniffMedia(s.recording.data);
        }
        set.sentences.push_back(std::move(s));
    }
    return set;
}

// Begins with "?", so it must come last in the URL. Encoding keeps a password such as "a&b" whole:
// it goes as "a%26b" instead of starting a new parameter.
std::string ClassSetClient::ownerQuery(const std::string& user, const std::string& password) const {
    return "?UserName=" + tv::percentEncode(user) + "&Password=" + tv::percentEncode(password);
}

namespace {

// Shared by share and withdraw. Either way a success must name the set's code, and an empty
// problem is what tells the caller it worked.
void toldShared(const tv::Http::Answer& answer, const std::function<void(Shared)>& done) {
    if (answer.status != 200 && answer.status != 201) return done({{}, 0, refusalText(answer)});
    const Json reply = Json::parse(answer.body, nullptr, false);
    // is_object() has to come first, since value() throws on anything else. A missing code becomes
    // null, which is not a string.
    if (!reply.is_object() || !reply.value("code", Json()).is_string())
        return done({{}, 0, "The class set service gave an answer that could not be read."});
    done({reply["code"].get<std::string>(), reply.value("version", std::int64_t(0)), {}});
}

}  // namespace

// Problems found on the device, in setOf or in the check after it, reach done before this returns
// and nothing is sent.
void ClassSetClient::share(const std::string& name, const std::vector<OwnSentence>& sentences,
                           bool shareMedia, const std::string& code, const std::string& user,
                           const std::string& password, tv::Owner owner,
                           std::function<void(Shared)> done) {
    std::string problem;
    const auto set = setOf(name, sentences, shareMedia, problem);
    if (!set) return done({{}, 0, problem});
    // Checked here as the service checks it, so a grown-up hears the reason before sending.
    classset::ReadSet checked = classset::readPublication(classset::writePublication(*set));
    if (!checked.set) return done({{}, 0, checked.problem});
    tv::Http::Call call;
    call.method = "POST";
    // Without a code the path is /sets, which publishes a new set; with "ABC234" it is
    // /sets/ABC234, which changes that one.
    call.url = service_ + "/sets" + (code.empty() ? "" : "/" + code) + ownerQuery(user, password);
    call.headers = {{"Content-Type", "application/json"}};
    call.body = classset::writePublication(*set);
    http_.send(
        call, owner, [done](const tv::Http::Answer& answer) { toldShared(answer, done); },
        [done](const std::string&) {
            done({{}, 0, kOffline});
        });
}

void ClassSetClient::withdraw(const std::string& code, const std::string& user,
                              const std::string& password, tv::Owner owner,
                              std::function<void(Shared)> done) {
    tv::Http::Call call;
    call.method = "POST";
    call.url = service_ + "/sets/" + code + "/withdraw" + ownerQuery(user, password);
    http_.send(
        call, owner, [done](const tv::Http::Answer& answer) { toldShared(answer, done); },
        [done](const std::string&) {
            done({{}, 0, kOffline});
        });
}

void ClassSetClient::list(const std::string& user, const std::string& password, tv::Owner owner,
                          std::function<void(std::vector<ListedSet>, std::string)> done) {
    tv::Http::Call call;
    call.url = service_ + "/sets" + ownerQuery(user, password);
    http_.send(
        call, owner,
        [done](const tv::Http::Answer& answer) {
            if (answer.status != 200) return done({}, refusalText(answer));
            const Json reply = Json::parse(answer.body, nullptr, false);
            std::vector<ListedSet> sets;
            // Entries without a text code are left out, since a set can be neither changed nor
            // withdrawn without one. A missing name becomes empty and a missing number 0.
            if (reply.is_object() && reply.value("sets", Json()).is_array())
                for (const Json& s : reply["sets"])
                    if (s.is_object() && s.value("code", Json()).is_string())
                        sets.push_back({s["code"].get<std::string>(),
                                        s.value("name", std::string()),
                                        s.value("version", std::int64_t(0)),
                                        s.value("sentences", std::int64_t(0))});
            done(std::move(sets), {});
        },
        [done](const std::string&) { done({}, kOffline); });
}

// The way back from setOf. The index counts from 0 and the id from 1, so the first sentence of
// ABC234 is "class:ABC234:1".
OwnSentence playableOf(const SetSentence& s, const std::string& code, std::size_t index) {
    OwnSentence own;
    own.id = "class:" + code + ":" + std::to_string(index + 1);
    own.text = s.text;
    own.words = wordsOf(s.text);
    own.reward = s.reward;
    QuestionData& board = own.board;
    board.sentence = s.text;
    board.scene = s.libraryPicture;
    board.animationKind = s.reward;
    board.interchangeablePair = interchangeablePairOf(own.words);
    // Words and boxes pair up by position, and the shorter of words and tiles ends the loop: five
    // words with four tiles give four. Ids count from 1.
    for (std::size_t k = 0; k < own.words.size() && k < s.tiles.size(); ++k) {
        const Box& home = s.tiles[k];
        board.tiles.push_back(
            {int(k + 1), "", own.words[k], home.x, home.y, home.width, home.height});
        const Box& slot = s.slots[k];
        board.slots.push_back({int(k + 1), "", slot.x, slot.y, slot.width, slot.height});
    }
    board.speaker = rectOf(s.speaker);
    own.subjects = {rectOf(s.subject)};
    own.picture.libraryId = s.libraryPicture;
    own.picture.photo = s.photo.data;
    // The set keeps the subject in board coordinates, the picture keeps it relative to its frame.
    // With a frame starting at x 100, a subject at x 300 would become 200.
    own.picture.subject = {s.subject.x - kPictureFrame.x, s.subject.y - kPictureFrame.y,
                           s.subject.width, s.subject.height};
    if (s.recording.present()) {
        own.voice.kind = VoiceKind::Recording;
        own.voice.recording = s.recording.data;
    }
    return own;
}

}  // namespace tavora
