// One platform probe run on a simulated CE device with all three libraries (the editor reads
// the result 1000 ms after starting it), and one download of a full 16-panel key configuration
// file into the simulated panel controller (read, checked with OrvLyt, replaced atomically).
#include "cedevicefixture.h"
#include "hpx/orvhpx.h"
#include "lyt/orvlyt.h"
#include "platformprobe.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

fs::path scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/devices-bench-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) {
        std::abort();
    }
    return tmpl;
}

void ProbeRun(benchmark::State& state) {
    const fs::path device = scratchFolder() / "CE";
    cetest::CeDeviceSpec spec;
    spec.bsCheckPlatform = 1;
    spec.controllerType = 10;
    cetest::makeCeDevice(device, spec);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tav::probe::runProbe(device));
    }
    fs::remove_all(device.parent_path());
}
BENCHMARK(ProbeRun)->Unit(benchmark::kMillisecond);

void DownloadFullFile(benchmark::State& state) {
    const fs::path folder = scratchFolder();
    const fs::path panel = folder / "Panel";
    cetest::writeText(panel / HPX_FILE_DESCRIPTOR, "[Device]\nType=9\n");
    ::setenv(HPX_PANEL_DEVICE_VARIABLE, panel.c_str(), 1);
    const std::string file = (folder / "full.lyt").string();
    const LytFileHandle h = LytCreateFileA(file.c_str());
    LytWritePanelCount(h, 16);
    LytCloseFile(h);
    for (auto _ : state) {
        if (HpxDownloadKeyCfgFile(file.c_str(), nullptr, 0) != 1) {
            state.SkipWithError("download failed");
            break;
        }
    }
    fs::remove_all(folder);
}
BENCHMARK(DownloadFullFile)->Unit(benchmark::kMillisecond);

} // namespace
