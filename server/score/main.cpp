// tavora-score-server: the score and announcement server.

#include <httplib.h>

#include "server/common/server_program.h"
#include "server/score/routes.h"
#include "server/score/schema.h"
#include "server/score/score_service.h"

int main(int argc, char** argv) {
  using namespace tavora::server;
  ServerProgram program;
  program.command_line = {"tavora-score-server", {"127.0.0.1", 8766}, "scores.db", {}};
  program.prepare_schema = score::prepare_schema;
  program.mount = [](httplib::Server& http, Database& db, const ServerOptions&,
                     const std::string& public_url) -> std::shared_ptr<void> {
    auto service = std::make_shared<score::ScoreService>(db, score::ScoreSettings{public_url});
    score::mount_score_routes(http, *service);
    return service;
  };
  return run_server_program(program, argc, argv);
}
