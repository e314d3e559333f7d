#pragma once

#include "tests/hrm2/core/hub_bench.h"
#include "tests/hrm2/core/recording_hub_view.h"

#include "src/hrm2/core/hub_session.h"
#include "tests/support/temp_dir.h"

#include <string>

// A session over its own settings file, talking to a simulated hub on its own pty.
struct SessionBench {
    explicit SessionBench(sim::Hrm2Hub::Config c = HubBench::config(),
                          const lqtool::UartProtocol& protocol = hrm2::UartHubProtocol())
        : sim({}, c), session(view, dir.file("HRM2_Install.ini"), protocol)
    {
        session.SetPort(sim.path());
        session.SetBaud(c.baud);
        session.SetAddress(c.address);
        for (hrm2::HubSlotPage& s : view.page.slots)
            s.volume = "0.0";
    }

    sim::Hrm2Hub& hub() { return sim.device().hub(); }
    // Opens the port as the fitter would; the identification must pass.
    void connect()
    {
        session.Open();
        ASSERT_EQ(view.texts("hub page").size(), 1u) << trace();
    }
    // For the message of a failed routine: the errors shown, then what the hub heard and said,
    // each at the time (ms) the simulator handled it, so that a missing answer shows whether the
    // request reached the simulator within the reply wait at all.
    std::string trace()
    {
        std::string text;
        for (const std::string& e : view.errors())
            text += "error: " + e + '\n';
        for (const sim::TrafficEntry& e : sim.traffic().entries())
            text += sim::TrafficLog::format(e) + '\n';
        return text;
    }
    // The codes of the requests the hub has heard, in order.
    std::vector<uint8_t> requestCodes()
    {
        std::vector<uint8_t> codes;
        for (const auto& r : requestFrames(sim.traffic()))
            codes.push_back(r[2]);
        return codes;
    }

    testsupport::TempDir dir;
    testsupport::SimulatedDevice<sim::Hrm2Line> sim;
    hrm2::RecordingHubView view;
    hrm2::HubSession session;
};
