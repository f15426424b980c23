// PlatformProbe: started on a CE device without arguments, shows nothing, leaves the device's
// platform number in its registry and ends with 0, or with 31 when the registry key cannot be
// opened.
#include "platformprobe.h"
#include "remote/cedevice.h"

int main() {
    return tav::probe::runProbe(tav::remote::ceDeviceFolder());
}
