#pragma once
// The score server's pages, independent of the HTTP layer: each takes the
// decoded variables and answers with URL-encoded variables.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "server/common/Reply.h"
#include "server/common/UrlCodec.h"
#include "server/score/ScoreStore.h"

namespace tavora::server::score {

struct ScoreSettings {
    std::string public_url;  // completes popup pages stored as paths
    std::int64_t duplicate_window_seconds = 600;
};

inline constexpr std::string_view kFormContentType =
    "application/x-www-form-urlencoded; charset=utf-8";
inline constexpr std::size_t kMaxVariableBytes = 1024;

class ScoreService {
  public:
    using Clock = std::function<std::int64_t()>;  // seconds since 1970

    ScoreService(Database& db, ScoreSettings settings, Clock clock = {});

    using Answer = std::function<void(Reply)>;

    // Runs the named page ("Save_Game_Score.aspx", ...).
    Reply handle(std::string_view page, const Params& params);
    // The same, answered through answer: a score once its row is committed (on the database
    // writer's thread, nothing waiting for it meanwhile), the other pages at once.
    void handle_then(std::string_view page, const Params& params, Answer answer);

    Reply save_game_score(const Params& params);
    void save_game_score_then(const Params& params, Answer answer);
    Reply current_announcement(const Params& params);
    Reply popup_announcement(const Params& params);

  private:
    ScoreStore store_;
    ScoreSettings settings_;
    Clock clock_;
};

}  // namespace tavora::server::score
