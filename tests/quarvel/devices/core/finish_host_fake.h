#pragma once

#include "src/quarvel/devices/core/finish.h"
#include "src/quarvel/record/protocol_file.h"
#include "tests/quarvel/record/recording_main_view.h"
#include "tests/quarvel/record/simulated_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// The main window as a finish sees it: a simulated sensor, the fitter's answers, its buttons.
class FinishHostFake : public SimulatedSession, public quarvel::FinishHost {
public:
    quarvel::MainView& view() override { return dialogs; }
    void bbSaveProtocoleClick() override { clicks.push_back("save"); }
    void bbExportToTxtClick() override { clicks.push_back("text"); }
    void bbExportToExelClick() override { clicks.push_back("workbook"); }

    // "Temp.qvrn" in the start-up folder, as the finish left it.
    quarvel::CalibrationProtocol autosave()
    {
        quarvel::CalibrationProtocol saved;
        EXPECT_EQ(quarvel::LoadTempProtocol(saved, QString::fromStdString(folder)), quarvel::ProtocolLoad::Loaded);
        return saved;
    }

    RecordingMainView dialogs;
    std::vector<std::string> clicks;
};

}  // namespace testsupport
