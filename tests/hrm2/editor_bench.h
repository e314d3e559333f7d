#pragma once

#include "tests/hrm2/core/session_bench.h"

#include "src/hrm2/hub_tare_editor.h"
#include "src/lqtool/shared/tare_grid.h"
#include "tests/lqtool/shared/tare_workbook.h"
#include "tests/support/modal_steps.h"
#include "tests/support/scripted_dialogs.h"

#include <QLineEdit>

#include <array>

// A session connected to a simulated hub whose blocks it has read, with the slots' point-count
// and tank-volume edits an editor fills, for editors opened as the main window opens them. The
// hub's replies get a deadline a loaded machine keeps; a poll the hub leaves unanswered costs it.
inline constexpr int kEditorAnswerMs = 2000;
struct EditorBench : SessionBench {
    explicit EditorBench(sim::Hrm2Hub::Config c)
        : SessionBench(std::move(c), hubProtocolAnsweringWithin<kEditorAnswerMs>())
    {
        connect();
        EXPECT_TRUE(session.HubRead());
    }

    hrm2::TareEditorLinks links()
    {
        hrm2::TareEditorLinks l {session, dir.file("HRM2_Install.lng"), {}, {}};
        for (size_t i = 0; i < hrm2::kSlots; ++i) {
            l.edit_table_len[i] = &length[i];
            l.edit_dev_vol[i] = &volume[i];
        }
        return l;
    }
    hrm2::TareSensor sensor(int slot) const
    {
        const auto& s = session.blocks().settings;
        const auto i = static_cast<size_t>(slot);
        return {slot, s.SlotAddress(i), s.SlotResolution(i)};
    }
    void setLevel(size_t sensorIndex, uint16_t level) { sim.device().sensor(sensorIndex).setLevel(level); }
    // The slot's table emptied, so that an editor starts from an empty grid.
    void emptyTable(int slot) { session.tables()[static_cast<size_t>(slot)].fill({}); }
    // The levels requests heard since the traffic was cleared, by address.
    std::vector<uint8_t> polledAddresses()
    {
        std::vector<uint8_t> a;
        for (const auto& f : requestFrames(sim.traffic()))
            if (f[2] == 0x06)
                a.push_back(f[1]);
        return a;
    }
    // A workbook of (litres, code) rows to import.
    std::string workbook(const std::string& name, const std::vector<std::pair<std::string, std::string>>& points)
    {
        return writeTareWorkbook(dir.file(name), points);
    }

    testsupport::ScriptedDialogs dialogs;
    std::array<QLineEdit, hrm2::kSlots> length, volume;
};

// The grid's data rows as "litres/code".
inline std::vector<std::string> rowsOf(const lqtool::TareGrid& grid)
{
    std::vector<std::string> r;
    for (int row = 1; row <= grid.LastRow(); ++row)
        r.push_back(grid.Litres(row) + "/" + grid.Code(row));
    return r;
}
