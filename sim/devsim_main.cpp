/*
 * Picks a simulated device kind by the first command-line argument and hands every later argument
 * to that kind's run function, whose result becomes the exit status. The kind table ties each name
 * to its run function and to its usage line, so one entry serves both dispatch and help. The usage
 * text is built from that table, then the probe and tank help. An absent or unknown kind prints
 * the usage to standard error and exits with 2.
 */
#include "sim/boot_device.h"
#include "sim/devsim_options.h"
#include "sim/hrm2_device.h"
#include "sim/lq20_device.h"
#include "sim/sensor_device.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

// One selectable kind: the name matched against the first argument, the function that parses the
// kind's own options and serves, and the line usage() prints for it.
struct Kind {
    const char* name;
    int (*run)(sim::Arguments&);
    const char* usage;
};

// Searched in order by main, where the first entry whose name matches exactly is run, so names
// must stay distinct; a new kind added here shows up in the usage text too.
const Kind kKinds[] = {
    {"sensor", sim::runSensor,
     "sensor [--identity LQ11|LQ33|LQ16|LQ20|LQ21|LQ25] [--type N] [--firmware 0xNN] [--address N] "
     "[--baud N] [--kline] [--no-broadcast] [--password TEXT] [--serial N] [--date YYYY-MM-DD] "
     "[--probe fitted|open|shorted] [--probe-mm MM] [--fill F] [--level-file FILE] [--probe-pf X] "
     "[--angles X,Y] [--hub-table N:L,...]"},
    {"boot", sim::runBoot,
     "boot [--address N] [--serial N] [--type LQ25] [--boot-version 0xMMmm] [--stale CODE[:TIMES[:SKIP]]] "
     "[--bad-escape CODE[:TIMES[:SKIP]]]  |  boot --make-module FILE [--records N]"},
    {"lq20", sim::runLq20, "lq20 [--identity XXXX] [--firmware N] [--address N] [--baud N] [--table-version N]"},
    {"lq25", sim::runLq25, "lq25 [--identity XXXX] [--firmware N] [--address N] [--baud N] [--table-version N]"},
    {"hrm2", sim::runHrm2,
     "hrm2 [--identity XXXX] [--firmware N] [--address N] [--baud N] [--table-version N] "
     "[--sensor ADDR[:BITS[:GROUP]]]... [--fill-seconds N]"},
};

// How a KT or KM sensor's codes follow its probe and tank (sim/sensor_probe.h, sensor_probe_km.h).
const char* const kProbeHelp =
    "sensor probe (KT, KW and KM identities): a probe of --probe-mm L mm (KT default 400) in a tank filled to F\n"
    "  (--fill, 0 to 1; or the first number of --level-file, read at every data request).\n"
    "  KT 0800: C = 1700 + 111 x (L x (1 + 0.5 F) - 16.935 x CapDacA - CapOff x 50/65536), clamped to\n"
    "  0..65535; open reads as L = 0, shorted as 65535. Probe classes 2 to 7 are 185 to 725 mm in\n"
    "  90 mm ranges (L below 185, H above 725); writing class 2 to 7 loads that class's zero, which\n"
    "  reads 10000 at an empty tank for a probe in the middle of the range; writing SondParam 0 or 1\n"
    "  saves CapDacA and CapOff as the L or H zero, which writing class 0 or 1 loads. Beyond 1100 mm\n"
    "  a probe is too long: above 1700 with CapDacA 62 and CapOff 0xFFFF.\n"
    "  KT XXL: 20 per mm and 50 mm per CapDacA step, zeroed to read 10000 empty up to 2600 mm, so a\n"
    "  probe beyond 3000 mm reads above 18000 (too long).\n"
    "  KW: C = 40 + 25 x L x (1 + 0.5 F), no DAC compensation: a fitted probe reads 100 to 30000 at\n"
    "  an empty tank up to 1198 mm; open reads 40.\n"
    "  KM (LQ20, LQ21, LQ25; default 1100 mm): the gain KU and resolution fFPerBitID of a length preset\n"
    "  set the probe range lo to hi mm it measures (150-200, 200-300, 300-400, 400-600, then 200 mm\n"
    "  ranges to 4000); C = 21000 + 2500 x (L x (1 + 0.5 F) - (lo + hi)/2) / (hi - lo), clamped, so the\n"
    "  preset whose range holds the probe reads nearest 21000 at an empty tank, shorter ones more and\n"
    "  longer ones less; open reads 12, shorted 65535. --hub-table N:L,... presets the sensor's table\n"
    "  (level code N, litres L, the last point's litres the tank volume), sealed, version 2.\n"
    "  N = C x (1023, 4095, 16383 or 65535)/65535 at the data width; with scale stretching on, the\n"
    "  codes FMSOffSet to FMSScale span 0 to the largest N. A KW sensor with byte B bit 6 set (the\n"
    "  automatic upper limit) spans FMSOffSet to U = Z + (FMSOffSet - Z) x Permittivity instead, with\n"
    "  Z = 10 x ZeroCapacitance of the reference block's ProbeType (entry 0 for a type above 7).\n"
    "  --angles X,Y: the inclinometer's angles in 1/256 degree, held steady (without it they sway).\n"
    "  --probe-pf X: a capacitance of X pF in place of the probe (0 for none), for Brindor's offset\n"
    "  searches: C = 32768 + 4000 X - 1896.66 x CapDacA - 0.15 x (CapOff - 0x8000), clamped to 0..65535.\n"
    "  SET_CAL_DATA keeps CapDacA, CapOff and C as point B, SET_EMPTY_DATA C as the empty probe's and\n"
    "  SET_TEMP_OFFSET the reference temperature; READ_CAL_DATA returns them (factory: 16, 34031, 35000).\n"
    "sensor tank: --level N sets the level code N reads (0 by default) and --fill STEP/SECONDS raises it by\n"
    "  STEP every SECONDS (a negative STEP drains), within the data width the mode bytes set. C follows N:\n"
    "  with --probe-pf X the capacitance is X x (1 + 0.5 N / largest N), otherwise C = N x 65535 / largest N.\n"
    "  The tank takes the place of the probe model.\n";

// Goes to standard error, keeping standard output, where serveUntilSignal prints the program
// side's path, free of it; the common options come first, then one line per kind, then the probe
// help.
void usage()
{
    std::cerr << "usage: devsim KIND [options] [--wire-time] [--trace] [--fault KIND[:CODE[:TIMES[:PARAM[:SKIP]]]]]...\n";
    for (const Kind& k : kKinds)
        std::cerr << "  devsim " << k.usage << "\n";
    std::cerr << kProbeHelp;
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a kind there is nothing to run; status 2 marks a usage error, as the option parsers'
    // exits do.
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string name = argv[1];
    for (const Kind& k : kKinds) {
        if (name == k.name) {
            // The program name and the kind are skipped, so the kind's parser sees only its own
            // and the common options; e.g. devsim boot --address 3 passes {--address, 3}.
            sim::Arguments args(std::vector<std::string>(argv + 2, argv + argc));
            return k.run(args);
        }
    }
    // Reached only when no entry matched, such as a misspelled kind.
    usage();
    return 2;
}
