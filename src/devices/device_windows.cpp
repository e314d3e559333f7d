/*
 * Maps each DeviceWindowKind to a new window of its class; TForm12 comes back both for its own
 * kind and for any value the switch does not list.
 */
#include "device_windows.h"

namespace quarvel {

DeviceWindow* createDeviceWindow(DeviceWindowKind kind)
{
    switch (kind) {
    case DeviceWindowKind::TForm2: return new TForm2;
    case DeviceWindowKind::TForm3: return new TForm3;
    case DeviceWindowKind::TForm4: return new TForm4;
    case DeviceWindowKind::TForm5: return new TForm5;
    case DeviceWindowKind::TForm6: return new TForm6;
    case DeviceWindowKind::TForm7: return new TForm7;
    case DeviceWindowKind::TForm10: return new TForm10;
    case DeviceWindowKind::TForm12: break;
    }
    return new TForm12;
}

}  // namespace quarvel
