#pragma once

#include "sim/pty_server.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

// What every simulated device takes on the command line besides its own options.
struct CommonOptions {
    PtyServer::Options server;
    std::vector<Fault> faults;
};

// The arguments of one device kind: takes the common ones out of `args` and leaves the rest.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> args) : args_(std::move(args)) {}
    bool flag(const std::string& name);
    std::optional<std::string> value(const std::string& name);
    // The option's value, taken only when it is one `accepts` takes (an option with two forms).
    std::optional<std::string> valueIf(const std::string& name, const std::function<bool(const std::string&)>& accepts);
    // A number in decimal or 0x-hexadecimal; exits with a message when it is not one.
    std::optional<long> number(const std::string& name);
    CommonOptions common();
    // Exits with a message naming anything left over.
    void expectEmpty(const std::string& device) const;

private:
    std::vector<std::string> args_;
};

// Prints the program side's path on the first line of standard output, then serves until SIGTERM
// or SIGINT.
int serveUntilSignal(Device& device, const CommonOptions& options);

}  // namespace sim
