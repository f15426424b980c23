// A full compile's worth of library calls: create a 16-panel file, write every key entry of all
// four layers and every LED and key switch byte, close with saving. Beside it, the same 200 976
// bytes written with plain stdio, so the library's cost shows as a ratio.
#include "lyt/orvlyt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Creates a new folder under TMPDIR, or under /tmp when that is unset or empty. mkdtemp replaces
// the X characters in place, so it needs a writable string. Without a folder there is nothing to
// measure, and the program aborts.
fs::path scratchFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyt-bench-XXXXXX";
    if (::mkdtemp(tmpl.data()) == nullptr) {
        std::abort();
    }
    return tmpl;
}

// Makes one complete file through the library and returns true only if each call reported 1. After
// the panel count come 8192 key entries (16 x 4 x 128), 768 LED numbers (16 x 4 x 12) and 144 key
// switch numbers (16 x 9).
bool writeFullFile(const std::string& path) {
    const LytFileHandle h = LytCreateFileA(path.c_str());
    if (h == LYT_INVALID_HANDLE || LytWritePanelCount(h, 16) != 1) {
        return false;
    }
    std::uint8_t codes[22];
    for (int i = 0; i < 22; ++i) {
        codes[i] = static_cast<std::uint8_t>(0x10 + i);
    }
    bool ok = true;
    for (std::uint8_t p = 0; p < 16; ++p) {
        for (std::uint8_t l = 0; l < 4; ++l) {
            for (std::uint8_t k = 0; k < 128; ++k) {
                // The comparison binds tighter than &=, and &= does not stop early: after a
                // failure the remaining calls still run and `ok` stays false. The two 11s add up
                // to the 22 bytes in `codes`.
                ok &= LytWriteKeyScanCodes(h, p, l, k, codes, 11, 11) == 1;
            }
            for (std::int32_t t = 0; t < 12; ++t) {
                ok &= LytWriteSpecialLedNumber(h, p, l, t, static_cast<std::uint8_t>(t)) == 1;
            }
        }
        for (std::uint8_t i = 0; i < 9; ++i) {
            ok &= LytWriteKeySwitchNumber(h, p, 0, i, i) == 1;
        }
    }
    // The close comes first, so the file is closed even when an earlier write failed.
    return LytCloseFile(h) == 1 && ok;
}

// The baseline: one buffered write of the whole content. The result of fclose counts too, because
// buffered bytes may reach the file only then. Nothing is forced to disk.
bool writeWithStdio(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

void BM_SixteenPanelFileVersusStdio(benchmark::State& state) {
    const fs::path folder = scratchFolder();
    const std::string lytPath = (folder / "full.lyt").string();
    const std::string rawPath = (folder / "raw.bin").string();
    // An untimed first run supplies the bytes for the plain write and proves that the library can
    // make the file. The size check below stops the benchmark if the content is not what the byte
    // rate assumes.
    if (!writeFullFile(lytPath)) {
        state.SkipWithError("the library refused the file");
        return;
    }
    std::ifstream in(lytPath, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.size() != 200976) {
        state.SkipWithError("unexpected file size");
        return;
    }

    using Clock = std::chrono::steady_clock;
    double libSeconds = 0;
    double stdioSeconds = 0;
    // Both writes run in turn within each iteration, so a change in the machine's load affects
    // both sums alike. The benchmark's own time covers the pair; the counters split it.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const bool libOk = writeFullFile(lytPath);
        const auto t1 = Clock::now();
        const bool rawOk = writeWithStdio(rawPath, bytes);
        const auto t2 = Clock::now();
        if (!libOk || !rawOk) {
            state.SkipWithError("a write failed");
            break;
        }
        libSeconds += std::chrono::duration<double>(t1 - t0).count();
        stdioSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const auto n = static_cast<double>(state.iterations());
    // Keeps the divisions from running on zero when no iteration finished.
    if (n > 0 && stdioSeconds > 0) {
        state.counters["library_ms"] = libSeconds / n * 1e3;
        state.counters["stdio_ms"] = stdioSeconds / n * 1e3;
        state.counters["ratio"] = libSeconds / stdioSeconds;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 200976);
    // With an error code, remove_all reports a failed removal instead of throwing out of the
    // benchmark.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace

BENCHMARK(BM_SixteenPanelFileVersusStdio)->Unit(benchmark::kMillisecond);
