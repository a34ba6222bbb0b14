/*
 * Turns decoded request variables into saved scores and announcement lookups, and answers with
 * URL-encoded variables. Requests enter through handle_then, which checks the values and then
 * picks the page by its exact name; the blocking forms wrap the callback forms. A valid score is
 * answered later from the store's callback, which holds the answer function but no reference to
 * the service.
 */
#include "server/score/ScoreService.h"

#include <chrono>
#include <future>
#include <iostream>
#include <optional>

#include "server/common/Text.h"

namespace tavora::server::score {

namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

Reply form_reply(const Variables& variables, int status = 200) {
    return {status, std::string(kFormContentType), form_encode(variables)};
}

std::int64_t seconds_now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A whole number of at least `minimum`, or nothing.
std::optional<std::int64_t> count_param(const Params& params, const char* name,
                                        std::int64_t minimum = 0) {
    // A missing parameter reads as empty text, which parse_integer refuses, so absent and
    // malformed values end alike.
    const auto value = parse_integer(param(params, name));
    if (!value || *value < minimum) return std::nullopt;
    return value;
}

constexpr std::size_t kMaxGameNameBytes = 64;

// A refusal goes out with HTTP status 200; only the variables tell it from a saved score.
Reply refused_score(const std::string& why) {
    return form_reply({{"score", "-1"}, {"status", "invalid"}, {"error", why}});
}

}  // namespace

// An empty clock is replaced by the system time, so clock_ can be called without a test.
ScoreService::ScoreService(Database& db, ScoreSettings settings, Clock clock)
    : store_(db),
      settings_(std::move(settings)),
      clock_(clock ? std::move(clock) : Clock(seconds_now)) {}

namespace {

// The exception's text goes to the error log, while the client gets a fixed message.
Reply failed_page(std::string_view page, const std::exception& error) {
    std::cerr << "score server: " << page << ": " << error.what() << '\n';
    return form_reply({{"error", "the server has a problem"}}, 500);
}

// Waits for an answer given through a callback.
template <typename Start>
Reply wait_for_answer(Start start) {
    // The callback refers to a promise on this stack frame, which get() holds in place until an
    // answer is set. So start must answer exactly once. Do not call this on the database writer's
    // thread for a score: it would block the very thread that has to deliver the answer.
    std::promise<Reply> answered;
    auto future = answered.get_future();
    start([&answered](Reply reply) { answered.set_value(std::move(reply)); });
    return future.get();
}

}  // namespace

Reply ScoreService::handle(std::string_view page, const Params& params) {
    return wait_for_answer([&](Answer answer) { handle_then(page, params, std::move(answer)); });
}

void ScoreService::handle_then(std::string_view page, const Params& params, Answer answer) {
    // Covers parameters that the page does not use, too. A value of exactly 1024 bytes still
    // passes.
    for (const auto& [name, value] : params)
        if (value.size() > kMaxVariableBytes || !is_valid_utf8(value))
            return answer(form_reply({{"error", name + " is too long or not UTF-8 text"}}, 400));
    try {
        // answer is copied into the call, not moved, so the catch below still has it if saving
        // throws before the report is handed over.
        if (page == "Save_Game_Score.aspx") return save_game_score_then(params, answer);
        if (page == "GetCurrentAnnouncement.aspx") return answer(current_announcement(params));
        if (page == "app_PopupAnnouncement.aspx") return answer(popup_announcement(params));
        answer(form_reply({{"error", "unknown page"}}, 404));
    } catch (const std::exception& error) {
        answer(failed_page(page, error));
    }
}

Reply ScoreService::save_game_score(const Params& params) {
    return wait_for_answer([&](Answer answer) { save_game_score_then(params, std::move(answer)); });
}

// score=<id> (saved, above 0), score=0 (saved already), score=-1 (refused).
void ScoreService::save_game_score_then(const Params& params, Answer answer) {
    ScoreReport report;
    report.game_name = param(params, "gamename");
    report.hardware_address = param(params, "hardwareaddress");
    report.os = param(params, "os");
    const auto level = count_param(params, "levelsequence");
    const auto difficulty = count_param(params, "difficulty");
    const auto score = count_param(params, "score");
    const auto total = count_param(params, "totalscore");
    const auto time_taken = count_param(params, "timetaken");
    const auto lives = count_param(params, "livesused");
    if (report.game_name.empty()) return answer(refused_score("gamename is missing"));
    if (report.game_name.size() > kMaxGameNameBytes)
        return answer(refused_score("gamename is longer than 64 bytes"));
    if (!level || !difficulty || !score || !total || !time_taken || !lives)
        return answer(
            refused_score("levelsequence, difficulty, score, totalscore, timetaken and livesused "
                          "must be whole numbers of 0 or more"));
    // Equal values pass: score 50 with totalscore 50 is accepted, 60 with 50 is refused.
    if (*score > *total) return answer(refused_score("score is more than totalscore"));
    report.level_sequence = *level;
    report.difficulty = *difficulty;
    report.score = *score;
    report.total_score = *total;
    report.time_taken = *time_taken;
    report.lives_used = *lives;
    // The clock is read here, before the write is queued, so the duplicate window counts back from
    // this moment and not from the commit.
    store_.add_score_then(
        report, clock_(), settings_.duplicate_window_seconds,
        [answer = std::move(answer)](std::optional<std::int64_t> id, std::exception_ptr error) {
            // The error must be tested before the id. After a failed write the id may be empty,
            // which would read as a duplicate, or already set although nothing was committed.
            if (error) {
                // This runs outside the try block of handle_then, so the stored exception is
                // rethrown here to reach its message and give the same 500 answer.
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& failure) {
                    return answer(failed_page("Save_Game_Score.aspx", failure));
                }
            }
            if (!id) return answer(form_reply({{"score", "0"}, {"status", "duplicate"}}));
            answer(form_reply({{"score", std::to_string(*id)}, {"status", "saved"}}));
        });
}

// announcement=<text>, or announcement=0 when there is nothing to say.
Reply ScoreService::current_announcement(const Params& params) {
    const auto text = store_.ticker_text(param(params, "game_name"), param(params, "AppOS"));
    return form_reply({{"announcement", text && !text->empty() ? *text : "0"}});
}

// aurl=<address>, or aurl=0 when there is no page to show.
Reply ScoreService::popup_announcement(const Params& params) {
    std::optional<std::string> url;
    // With another type, or none, the lookup is skipped and the answer is aurl=0.
    if (param(params, "type") == "popupurl") url = store_.popup_url(param(params, "gamename"));
    if (!url || url->empty()) return form_reply({{"aurl", "0"}});
    // The two parts are joined as they are, so a public_url ending in a slash would give a double
    // slash.
    if (url->front() == '/') url = settings_.public_url + *url;
    return form_reply({{"aurl", *url}});
}

}  // namespace tavora::server::score
