#pragma once

#include "sim/pty_server.h"
#include "src/quarvel/link/handler_command.h"

#include <cstdint>
#include <utility>

// Quarvel's link on a simulated sensor, as the tests open it. Every reply the sensor sends reaches
// the link in time however busy the machine, so that a test counts the requests of the path the
// replies it means lead to: the link waits kReplyDeadlineMs, far longer than a reply takes, and a
// reply the simulator's fault plan withholds (silence, a reply held back) ends its wait at once, as
// its deadline would. A reply spoiled on the line, or a request the sensor does not hear, is told
// only by a deadline passing: a test of one gives that request a short deadline of its own.
namespace testsupport {

inline constexpr uint16_t kReplyDeadlineMs = 60000;

// The simulator's options that tell the link of each reply withheld. The simulator must end
// before the link.
inline sim::PtyServer::Options tellingWithheldReplies(quarvel::THandlerCommand1& link,
                                                      sim::PtyServer::Options options = {})
{
    options.withheld = [&link] { link.replyWithheld(); };
    return options;
}

}  // namespace testsupport
