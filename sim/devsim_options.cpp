/*
 * Parses devsim's command line by removing each option it recognises from the argument list, so
 * whatever is left is unknown and expectEmpty can name it; then serves one device on a
 * pseudo-terminal until the process is told to stop. A malformed option ends the process with
 * status 2 and a message on standard error.
 */
#include "sim/devsim_options.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace sim {

bool Arguments::flag(const std::string& name)
{
    const auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end())
        return false;
    // Only the first occurrence is removed, so a repeated flag stays behind and expectEmpty
    // reports it.
    args_.erase(it);
    return true;
}

std::optional<std::string> Arguments::value(const std::string& name)
{
    const auto it = std::find(args_.begin(), args_.end(), name);
    if (it == args_.end())
        return std::nullopt;
    if (it + 1 == args_.end()) {
        std::cerr << "devsim: " << name << " needs a value\n";
        std::exit(2);
    }
    std::string v = *(it + 1);
    args_.erase(it, it + 2);
    return v;
}

std::optional<std::string> Arguments::valueIf(const std::string& name,
                                              const std::function<bool(const std::string&)>& accepts)
{
    const auto it = std::find(args_.begin(), args_.end(), name);
    // A rejected value leaves both the option and its value in the list, for a later value() call
    // or for expectEmpty to report.
    if (it == args_.end() || it + 1 == args_.end() || !accepts(*(it + 1)))
        return std::nullopt;
    std::string v = *(it + 1);
    args_.erase(it, it + 2);
    return v;
}

std::optional<long> Arguments::number(const std::string& name)
{
    const auto text = value(name);
    if (!text)
        return std::nullopt;
    char* end = nullptr;
    const long v = std::strtol(text->c_str(), &end, 0);
    // An empty value leaves end at the start of the text, where *end is already the terminator, so
    // emptiness has to be tested on its own; base 0 also takes 0x hexadecimal and a leading 0 as
    // octal.
    if (text->empty() || *end != '\0') {
        std::cerr << "devsim: " << name << " takes a number, not " << *text << "\n";
        std::exit(2);
    }
    return v;
}

CommonOptions Arguments::common()
{
    CommonOptions options;
    options.server.wireTime = flag("--wire-time");
    options.server.echoTraffic = flag("--trace");
    // --fault may repeat; each value() call removes one occurrence, so the loop ends once all are
    // taken and keeps their order.
    while (const auto text = value("--fault")) {
        const auto fault = parseFault(*text);
        if (!fault) {
            std::cerr << "devsim: cannot read the fault " << *text << "\n";
            std::exit(2);
        }
        options.faults.push_back(*fault);
    }
    return options;
}

void Arguments::expectEmpty(const std::string& device) const
{
    if (args_.empty())
        return;
    std::cerr << "devsim " << device << ": unknown argument " << args_.front() << "\n";
    std::exit(2);
}

int serveUntilSignal(Device& device, const CommonOptions& options)
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // Blocking before the server starts keeps both signals pending for sigwait below instead of
    // letting their default action end the process.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // the serving thread inherits the mask

    PtyServer server(device, options.server);
    for (const Fault& f : options.faults)
        server.faults().add(f);
    server.start();
    std::cout << server.programPath() << std::endl;

    int received = 0;
    // Returns once either signal arrives; the server is stopped before the process exits with 0.
    sigwait(&signals, &received);
    server.stop();
    return 0;
}

}  // namespace sim
