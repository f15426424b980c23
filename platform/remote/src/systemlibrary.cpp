// Stand-in for a system library of a simulated CE device (BSSYS.DLL, LMSYS.DLL): its one test
// routine answers what the device's descriptor says ([Libraries] <routine>=<n>, default 0).
// Built once per library with TAV_ROUTINE naming the routine.
#include "hpx/descriptor.h"
#include "remote/cedevice.h"

#include <dlfcn.h>

#include <cstdint>
#include <filesystem>

#define TAV_STRING2(x) #x
#define TAV_STRING(x) TAV_STRING2(x)

namespace {

void anchor() {}

std::int32_t answer(const char* routine) {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&anchor), &info) == 0 || info.dli_fname == nullptr) {
        return 0;
    }
    // <device>/Windows/<this library>
    const std::filesystem::path device =
        std::filesystem::absolute(info.dli_fname).parent_path().parent_path();
    const auto d = tav::remote::readCeDescriptor(device);
    if (!d) {
        return 0;
    }
    return d->number("Libraries", routine, 0).value_or(0);
}

} // namespace

extern "C" __attribute__((visibility("default"))) std::int32_t TAV_ROUTINE(void) {
    return answer(TAV_STRING(TAV_ROUTINE));
}
