/*
 * Keeps class sets and their files in the database. A set to be written is split first: take_media
 * takes the photos and recordings out and names them by their SHA-256 hash, and keep_media stores
 * their bytes as base64 text in rows of their own. Writes go through write_set as one transaction
 * and report later through their callback, whereas reads query at once on the caller's thread.
 * libsodium must be initialised before a set is published or changed.
 */
#include "server/account/ClassSetStore.h"

#include <sodium.h>

#include <memory>
#include <set>

#include "server/common/Database.h"

namespace tavora::server::account {

using classset::ClassSet;
using classset::Media;

// randombytes_uniform gives each letter the same chance, which the remainder of a random number
// would not do for every alphabet size. Whether the code is free is not checked here; publish
// finds that out when it inserts.
std::string new_class_code() {
    std::string code;
    for (std::size_t i = 0; i < classset::kCodeLength; ++i)
        code += classset::kCodeAlphabet[randombytes_uniform(
            static_cast<std::uint32_t>(classset::kCodeAlphabet.size()))];
    return code;
}

std::string media_id(std::string_view bytes) {
    unsigned char hash[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(hash, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    // Two hex digits for each of the 32 hash bytes, and one more place for the closing zero that
    // sodium_bin2hex writes.
    char hex[crypto_hash_sha256_BYTES * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return hex;
}

namespace {

// The set's files, each once, named by their content; the set itself keeps only the names.
std::vector<Media> take_media(ClassSet& set) {
    std::vector<Media> files;
    std::set<std::string> named;
    for (auto& sentence : set.sentences) {
        for (Media* media : {&sentence.photo, &sentence.recording}) {
            if (!media->present()) continue;
            media->id = media_id(media->data);
            media->bytes = media->data.size();
            // The file is copied out while its data is still there, and only then cleared in the
            // set. A photo used in three sentences gives one file here and the same id in all
            // three.
            if (named.insert(media->id).second) files.push_back(*media);
            media->data.clear();
        }
    }
    return files;
}

// Brings the stored files in line with the new list: from a and b to b and c, it inserts c,
// deletes a and does not write b again. files must hold each id once, because kept is not updated
// after an insert.
void keep_media(Connection& c, std::int64_t set_id, const std::vector<Media>& files) {
    std::set<std::string> kept;
    const Rows existing =
        c.query("SELECT media_id FROM class_set_media WHERE set_id = ?1", {set_id});
    for (std::size_t r = 0; r < existing.size(); ++r) kept.insert(existing.text(r, 0));
    std::set<std::string> wanted;
    for (const auto& file : files) {
        wanted.insert(file.id);
        if (kept.count(file.id)) continue;
        c.query(
            "INSERT INTO class_set_media (set_id, media_id, type, bytes, data)"
            " VALUES (?1, ?2, ?3, ?4, ?5)",
            {set_id, file.id, std::string(classset::contentType(file.type)),
             static_cast<std::int64_t>(file.data.size()), classset::toBase64(file.data)});
    }
    for (const auto& id : kept)
        if (!wanted.count(id))
            c.query("DELETE FROM class_set_media WHERE set_id = ?1 AND media_id = ?2",
                    {set_id, id});
}

// The work's result travels to the callback in shared memory. It does not tell whether the
// transaction was committed, so the callback must look at the error before it trusts the result.
void write_set(Database& db, std::function<ClassSetStore::Written(Connection&)> work,
               ClassSetStore::Then then) {
    auto written = std::make_shared<ClassSetStore::Written>();
    db.write_then(
        [work = std::move(work), written](Connection& c) { *written = work(c); },
        [written, then = std::move(then)](std::exception_ptr error) { then(*written, error); });
}

std::int64_t sentence_count(const ClassSet& set) {
    return static_cast<std::int64_t>(set.sentences.size());
}

}  // namespace

void ClassSetStore::publish(std::int64_t owner_id, ClassSet set, Then then) {
    auto files = std::make_shared<std::vector<Media>>(take_media(set));
    auto shared = std::make_shared<ClassSet>(std::move(set));
    const std::int64_t most = policy_.most_sets_per_owner;
    write_set(
        db_,
        [owner_id, shared, files, most](Connection& c) {
            const auto live =
                c.query("SELECT count(*) FROM class_sets WHERE owner_id = ?1 AND withdrawn = 0",
                        {owner_id});
            // Counted in the transaction that inserts, so that two publications at once cannot
            // both take the last place. Withdrawn sets are left out, so withdrawing one makes
            // room.
            if (live.integer(0, 0) >= most) return Written{Outcome::kTooManySets, {}, 0};
            // A light copy, since take_media has already emptied the files' data.
            ClassSet stored = *shared;
            stored.version = 1;
            const std::string now = utc_timestamp(unix_millis_now());
            // A code already given out (to a live or a withdrawn set) is drawn again.
            for (int attempt = 0; attempt < 16; ++attempt) {
                stored.code = new_class_code();
                const Rows id = c.query(
                    "INSERT INTO class_sets (code, owner_id, name, version, sentences, document,"
                    " updated_at) VALUES (?1, ?2, ?3, 1, ?4, ?5, ?6)"
                    " ON CONFLICT (code) DO NOTHING RETURNING id",
                    {stored.code, owner_id, stored.name, sentence_count(stored),
                     classset::writeDownload(stored), now});
                // On a conflict the insert does nothing and returns no row, which is the sign to
                // draw another code.
                if (id.empty()) continue;
                keep_media(c, id.integer(0, 0), *files);
                return Written{Outcome::kDone, stored.code, 1};
            }
            throw DatabaseError("no free class code was found in 16 draws");
        },
        std::move(then));
}

void ClassSetStore::change(std::int64_t owner_id, const std::string& code, ClassSet set,
                           Then then) {
    auto files = std::make_shared<std::vector<Media>>(take_media(set));
    auto shared = std::make_shared<ClassSet>(std::move(set));
    write_set(
        db_,
        [owner_id, code, shared, files](Connection& c) {
            const Rows row = c.query(
                "SELECT id, version FROM class_sets"
                " WHERE code = ?1 AND owner_id = ?2 AND withdrawn = 0",
                {code, owner_id});
            // An unknown code, a withdrawn set and another owner's set all end here, so the answer
            // does not tell them apart.
            if (row.empty()) return Written{Outcome::kNotFound, code, 0};
            const std::int64_t id = row.integer(0, 0);
            ClassSet stored = *shared;
            stored.code = code;
            // The new version makes devices holding the old ETag fetch again: from version 3 the
            // set goes to 4, and the tag ending in 3 no longer matches.
            stored.version = row.integer(0, 1) + 1;
            c.query(
                "UPDATE class_sets SET name = ?2, version = ?3, sentences = ?4, document = ?5,"
                " updated_at = ?6 WHERE id = ?1",
                {id, stored.name, stored.version, sentence_count(stored),
                 classset::writeDownload(stored), utc_timestamp(unix_millis_now())});
            keep_media(c, id, *files);
            return Written{Outcome::kDone, code, stored.version};
        },
        std::move(then));
}

// The row stays, marked and without its document, so that its code is not given out again and a
// lookup can still say the set was withdrawn. A second withdrawal matches no row and gets
// kNotFound without raising the version.
void ClassSetStore::withdraw(std::int64_t owner_id, const std::string& code, Then then) {
    write_set(
        db_,
        [owner_id, code](Connection& c) {
            const Rows row = c.query(
                "UPDATE class_sets SET withdrawn = 1, document = '', version = version + 1,"
                " updated_at = ?3 WHERE code = ?1 AND owner_id = ?2 AND withdrawn = 0"
                " RETURNING id, version",
                {code, owner_id, utc_timestamp(unix_millis_now())});
            if (row.empty()) return Written{Outcome::kNotFound, code, 0};
            c.query("DELETE FROM class_set_media WHERE set_id = ?1", {row.integer(0, 0)});
            return Written{Outcome::kDone, code, row.integer(0, 1)};
        },
        std::move(then));
}

std::vector<ClassSetStore::Listed> ClassSetStore::list(std::int64_t owner_id) {
    const Rows rows = db_.query(
        "SELECT code, name, version, sentences, updated_at FROM class_sets"
        " WHERE owner_id = ?1 AND withdrawn = 0 ORDER BY updated_at DESC, id DESC",
        {owner_id});
    std::vector<Listed> sets;
    // updated_at is column 4 of the query but the third field of Listed, so the order here differs
    // from the SELECT.
    for (std::size_t r = 0; r < rows.size(); ++r)
        sets.push_back({rows.text(r, 0), rows.text(r, 1), rows.text(r, 4), rows.integer(r, 2),
                        rows.integer(r, 3)});
    return sets;
}

ClassSetStore::LookedUp ClassSetStore::look_up(const std::string& code, const char* action,
                                               const std::string& scope, std::int64_t since_ms) {
    // The count has no GROUP BY, so it gives one row even with no events, and the LEFT JOIN keeps
    // that row when no set has the code. Row 0 can therefore be read without a test; a null s.id
    // means no set, and oldest has a meaning only when n is above 0.
    const Rows row = db_.query(
        "SELECT w.n, w.oldest, s.id, s.version, s.withdrawn FROM"
        " (SELECT count(*) AS n, min(at_ms) AS oldest FROM request_events"
        " WHERE action = ?1 AND scope_key = ?2 AND at_ms > ?3) AS w"
        " LEFT JOIN class_sets AS s ON s.code = ?4",
        {action, scope, since_ms, code});
    LookedUp looked{row.integer(0, 0), row.integer(0, 1), std::nullopt};
    if (row.value(0, 2))
        looked.set = Found{row.integer(0, 2), row.integer(0, 3), row.integer(0, 4) != 0};
    return looked;
}

std::string ClassSetStore::document(std::int64_t set_id) {
    const Rows row = db_.query("SELECT document FROM class_sets WHERE id = ?1", {set_id});
    return row.empty() ? std::string() : row.text(0, 0);
}

// Kept apart from media_data so that membership and type can be checked, and a 304 answered,
// without reading the file's bytes.
std::optional<std::string> ClassSetStore::media_type(std::int64_t set_id, const std::string& id) {
    const Rows row = db_.query(
        "SELECT type FROM class_set_media WHERE set_id = ?1 AND media_id = ?2", {set_id, id});
    if (row.empty()) return std::nullopt;
    return row.text(0, 0);
}

std::optional<std::string> ClassSetStore::media_data(std::int64_t set_id, const std::string& id) {
    const Rows row = db_.query(
        "SELECT data FROM class_set_media WHERE set_id = ?1 AND media_id = ?2", {set_id, id});
    if (row.empty()) return std::nullopt;
    return classset::fromBase64(row.text(0, 0));
}

}  // namespace tavora::server::account
