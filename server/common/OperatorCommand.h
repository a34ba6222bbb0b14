#pragma once
// Operator subcommands: "PROGRAM NAME [--db PATH] [SWITCH...] (VALUE | --clear)", which set or
// clear one thing the server serves (an announcement, say) in its database and then end. The
// running server sees the change at its next request.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavora::server {

class Database;

struct OperatorCommand {
    std::string name;        // the subcommand, e.g. "announce"
    std::string value_name;  // how the help names the value, e.g. "TEXT"
    std::string help;        // one line
    // Why the value cannot be stored, or nothing when it can.
    std::function<std::optional<std::string>(const std::string& value)> check;
    // Stores the value, or clears (nullopt), with the switches given; returns the line printed
    // afterwards.
    std::function<std::string(Database&, const std::optional<std::string>& value,
                              const std::vector<std::string>& switches)>
        apply;
    // The switches the command takes besides --db and --clear ("--once"), with their help.
    std::vector<std::pair<std::string, std::string>> switches = {};
};

struct OperatorProgram {
    std::string program;
    std::string default_db_name;  // file name inside the data folder
    std::function<void(Database&)> prepare_schema;
    std::vector<OperatorCommand> commands;
};

// The exit code when args[0] names one of the commands (0 done, 1 the database cannot be
// opened or written, 2 a bad command line); nothing when it names none, so the server starts.
std::optional<int> run_operator_command(const OperatorProgram& program,
                                        const std::vector<std::string>& args);

// The help lines of the commands, for the server's --help.
std::string operator_usage(const OperatorProgram& program);
// Whether the server's command line asks for its help.
bool asks_for_help(const std::vector<std::string>& args);

}  // namespace tavora::server
