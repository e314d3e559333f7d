#include "boot_device.h"
#include "devsim_options.h"
#include "hrm2_device.h"
#include "lq20_device.h"
#include "sensor_device.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

struct Kind {
    const char* name;
    int (*run)(sim::Arguments&);
    const char* usage;
};

const Kind kKinds[] = {
    {"sensor", sim::runSensor,
     "sensor [--identity LQ11|LQ33|LQ16|LQ20|LQ21|LQ25] [--type N] [--firmware 0xNN] [--address N] "
     "[--baud N] [--kline] [--no-broadcast] [--password TEXT] [--serial N] [--date YYYY-MM-DD]"},
    {"boot", sim::runBoot,
     "boot [--address N] [--serial N] [--type LQ25] [--boot-version 0xMMmm] [--stale CODE[:TIMES[:SKIP]]] "
     "[--bad-escape CODE[:TIMES[:SKIP]]]  |  boot --make-module FILE [--records N]"},
    {"lq20", sim::runLq20, "lq20 [--identity XXXX] [--firmware N] [--address N] [--baud N] [--table-version N]"},
    {"lq25", sim::runLq25, "lq25 [--identity XXXX] [--firmware N] [--address N] [--baud N] [--table-version N]"},
    {"hrm2", sim::runHrm2,
     "hrm2 [--identity XXXX] [--firmware N] [--address N] [--baud N] [--table-version N] "
     "[--sensor ADDR[:BITS[:GROUP]]]..."},
};

void usage()
{
    std::cerr << "usage: devsim KIND [options] [--wire-time] [--trace] [--fault KIND[:CODE[:TIMES[:PARAM[:SKIP]]]]]...\n";
    for (const Kind& k : kKinds)
        std::cerr << "  devsim " << k.usage << "\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        usage();
        return 2;
    }
    const std::string name = argv[1];
    for (const Kind& k : kKinds) {
        if (name == k.name) {
            sim::Arguments args(std::vector<std::string>(argv + 2, argv + argc));
            return k.run(args);
        }
    }
    usage();
    return 2;
}
