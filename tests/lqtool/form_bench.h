/*
 * Holds the chosen LqProgram, a temporary folder, scripted dialogs and the main window. ini() and
 * lng() name the settings and language files after the program, so a test writes them before
 * show(), whose start-up reads them. The bench owns the form, so resetting form destroys the
 * window early.
 */
#pragma once

#include "src/lqtool/main_window.h"
#include "tests/support/modal_steps.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_dir.h"

#include <memory>

using testsupport::child;
using testsupport::waitUntil;
using testsupport::whenModal;

// The LQ20 tool's main window over its own folder, shown (which runs the start-up).
struct FormBench {
    explicit FormBench(const lqtool::LqProgram& program = lqtool::kLq20Program) : program(program) {}
    std::string ini() const { return dir.file(std::string(program.name) + ".ini"); }
    std::string lng() const { return dir.file(std::string(program.name) + ".lng"); }
    lqtool::Unit_Main::TForm1& show()
    {
        form = std::make_unique<lqtool::Unit_Main::TForm1>(program, QString::fromStdString(dir.path().string()));
        form->show();
        return *form;
    }

    lqtool::LqProgram program;
    testsupport::TempDir dir;
    testsupport::ScriptedDialogs dialogs;
    std::unique_ptr<lqtool::Unit_Main::TForm1> form;
};
