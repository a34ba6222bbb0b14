/*
 * Runs one-shot commands that set or clear a value in the server's database from the command line.
 * The first argument picks the command from the program's table and the rest is parsed into a
 * request. Once the value has passed the command's own check, the database path is resolved, the
 * database opened, its schema prepared and the command applied. The exit code is 0 for success or
 * help, 2 for bad arguments and 1 when the database cannot be used.
 */
#include "server/common/OperatorCommand.h"

#include <iostream>

#include "server/common/CommandLine.h"
#include "server/common/Database.h"
#include "server/common/HttpRunner.h"

namespace tavora::server {

namespace {

// Unless help is set, parse() lets a request through only with a value or with --clear, so a
// nullopt value cannot mean a forgotten one.
struct Request {
    std::string db_path;
    std::optional<std::string> value;  // nullopt: --clear
    std::vector<std::string> switches;
    bool help = false;
};

std::string command_usage(const OperatorProgram& program, const OperatorCommand& command) {
    std::string line = "  " + program.program + " " + command.name + " [--db PATH] ";
    for (const auto& [name, help] : command.switches) line += "[" + name + "] ";
    line += command.value_name + "|--clear\n      " + command.help + "\n";
    for (const auto& [name, help] : command.switches) line += "      " + name + ": " + help + "\n";
    return line;
}

bool takes_switch(const OperatorCommand& command, const std::string& arg) {
    for (const auto& [name, help] : command.switches)
        if (name == arg) return true;
    return false;
}

// Everything after the command's name; the error text when it does not parse.
std::optional<Request> parse(const OperatorCommand& command, const std::vector<std::string>& args,
                             std::string& error) {
    Request request;
    bool clear = false;
    std::optional<std::string> value;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            request.help = true;
        } else if (arg == "--db") {
            if (i + 1 == args.size()) {
                error = "--db wants a PATH";
                return std::nullopt;
            }
            request.db_path = args[++i];
        } else if (arg == "--clear") {
            clear = true;
        } else if (takes_switch(command, arg)) {
            request.switches.push_back(arg);
        } else if (arg == "--") {
            // Takes the next argument as the value even when it looks like an option: with --
            // --clear the value is the text --clear.
            if (i + 1 < args.size()) value = args[++i];
        } else if (arg.rfind("--", 0) == 0) {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (value) {
            error = "one value only (quote a text with spaces)";
            return std::nullopt;
        } else {
            value = arg;
        }
    }
    // Help comes before the value check, so a lone --help is not answered with a complaint about a
    // missing value.
    if (request.help) return request;
    // Equal means that both or neither were given: a value with --clear compares true with true,
    // no arguments false with false.
    if (clear == bool(value)) {
        error = clear ? "give either a value or --clear, not both" : "give a value or --clear";
        return std::nullopt;
    }
    request.value = value;
    return request;
}

}  // namespace

std::string operator_usage(const OperatorProgram& program) {
    std::string out;
    for (const auto& command : program.commands) out += command_usage(program, command);
    return out;
}

bool asks_for_help(const std::vector<std::string>& args) {
    for (const auto& arg : args)
        if (arg == "--help" || arg == "-h") return true;
    return false;
}

// A nullopt tells the caller that the arguments name no command of this program, so it can treat
// them in another way; a number is the exit code.
std::optional<int> run_operator_command(const OperatorProgram& program,
                                        const std::vector<std::string>& args) {
    if (args.empty()) return std::nullopt;
    const OperatorCommand* command = nullptr;
    for (const auto& c : program.commands)
        if (c.name == args[0]) command = &c;
    if (!command) return std::nullopt;

    const std::string name = program.program + " " + command->name;
    std::string error;
    const auto request = parse(*command, args, error);
    if (!request) {
        std::cerr << name << ": " << error << "\nusage:\n" << command_usage(program, *command);
        return 2;
    }
    if (request->help) {
        std::cout << "usage:\n" << command_usage(program, *command);
        return 0;
    }
    // Checked before the path is resolved, so a refused value creates no data folder. With --clear
    // there is no value to check.
    if (request->value)
        if (auto why = command->check(*request->value)) {
            std::cerr << name << ": " << *why << '\n';
            return 2;
        }

    ServerOptions options;
    options.db_path = request->db_path;
    const std::string db_path =
        resolve_database_path(options, program.default_db_name, name, std::cerr);
    // The reason is already on std::cerr, written by resolve_database_path under this command's
    // name.
    if (db_path.empty()) return 1;
    try {
        const auto db = open_database(db_path, {1});
        program.prepare_schema(*db);
        std::cout << command->apply(*db, request->value, request->switches) << '\n';
        return 0;
    } catch (const DatabaseError& failure) {
        std::cerr << name << ": cannot change the database " << shown_target(db_path) << ": "
                  << failure.what() << '\n';
        return 1;
    }
}

}  // namespace tavora::server
