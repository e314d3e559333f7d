/*
 * Maps a window kind to its device-window class and returns a new, unparented window built with
 * the host; the caller receives the only pointer to it.
 */
#include "src/quarvel/devices/device_window_classes.h"

namespace quarvel {

DeviceWindow* createDeviceWindow(DeviceWindowKind kind, DeviceWindowHost& host)
{
    switch (kind) {
    case DeviceWindowKind::TForm2: return new TForm2(host);
    case DeviceWindowKind::TForm3: return new TForm3(host);
    case DeviceWindowKind::TForm4: return new TForm4(host);
    case DeviceWindowKind::TForm5: return new TForm5(host);
    case DeviceWindowKind::TForm6: return new TForm6(host);
    case DeviceWindowKind::TForm7: return new TForm7(host);
    case DeviceWindowKind::TForm10: return new TForm10(host);
    // TForm12 and any value outside the listed kinds reach the return below, so the function never
    // returns null.
    case DeviceWindowKind::TForm12: break;
    }
    return new TForm12(host);
}

}  // namespace quarvel
