#pragma once
// The score server's two announcements as an operator sets them from the command line: the
// ticker line ("announce") and the result-screen page ("popup"). The newest active row is served;
// setting a new one retires the rows before it, clearing retires them all.

#include <optional>
#include <string>
#include <vector>

#include "server/common/OperatorCommand.h"

namespace tavora::server {
class Database;
}

namespace tavora::server::score {

inline constexpr const char* kAnnouncedGame = "Tavora";

void set_ticker_text(Database& db, const std::string& game_name,
                     const std::optional<std::string>& text);
void set_popup_url(Database& db, const std::string& game_name,
                   const std::optional<std::string>& url);

// "announce TEXT|--clear" and "popup URL|--clear", for the game above.
std::vector<OperatorCommand> announcement_commands();

}  // namespace tavora::server::score
