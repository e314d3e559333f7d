#pragma once

#include "tests/hrm2/core/hub_bench.h"

#include "src/hrm2/main_window.h"
#include "tests/support/modal_steps.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <memory>

// The main window over its own folder, whose settings file names a simulated hub's port.
struct WindowBench {
    explicit WindowBench(sim::Hrm2Hub::Config c = HubBench::config()) : sim({}, c)
    {
        testsupport::writeFile(dir.file("HRM2_Install.ini"), "[UART]\nNUM=" + sim.path() + "\nBAUD=" +
                                                                 std::to_string(c.baud) + "\nADDR=" +
                                                                 std::to_string(c.address) + "\n");
    }

    sim::Hrm2Hub& hub() { return sim.device().hub(); }
    hrm2::Form_Main::TForm1& show()
    {
        // Every reply the hub sends in these tests is one they count on.
        form = std::make_unique<hrm2::Form_Main::TForm1>(QString::fromStdString(dir.path().string()), nullptr,
                                                         hubProtocolAnsweringWithin<30000>());
        form->show();
        return *form;
    }
    // Opens the port as the fitter would, and waits for the automatic read to fill the hub page: its
    // many exchanges may take a loaded machine long, and the wait ends once the page is filled.
    void connect()
    {
        form->btn_COM_open->click();
        ASSERT_TRUE(testsupport::waitUntil([this] { return !form->edit_hub_version->text().isEmpty(); }, 30000))
            << dialogs.messages().join("; ").toStdString();
        ASSERT_EQ(form->PageControl1->currentIndex(), 1);
    }

    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    testsupport::SimulatedDevice<sim::Hrm2Line> sim;
    std::unique_ptr<hrm2::Form_Main::TForm1> form;
};
