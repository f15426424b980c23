/*
 * Times reading and writing one value in a registry hive file of 500 values, and converting 1 MiB
 * between Windows-1252 bytes and UTF-16 text. The hive benchmarks write their file to the private
 * temporary folder before the timed loop, open a HiveStore on it and delete it afterwards; if the
 * file can't be made they are skipped with an error. The conversion benchmarks also prepare their
 * input before the loop, so only the calls under test are timed.
 */
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using tav::registry::Hive;
using tav::registry::HiveStore;

namespace {

constexpr std::string_view kKey = "SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS";

// A user hive with one key of `count` values, in the private temporary folder.
fs::path hiveWith(int count) {
    const auto temp = tav::folders::privateTempFolder();
    if (!temp) {
        return {};
    }
    // The name depends on the count alone, so both hive benchmarks use bench-500.reg, and each
    // writes it anew before opening it.
    const fs::path file = fs::path(*temp) / ("bench-" + std::to_string(count) + ".reg");
    std::string text = "REGEDIT4\r\n\r\n[" + std::string(kKey) + "]\r\n";
    for (int i = 0; i < count; ++i) {
        text +=
            "\"Value" + std::to_string(i) + "\"=\"text of value " + std::to_string(i) + "\"\r\n";
    }
    std::error_code ec;
    return tav::files::atomicWrite(file, text, ec) ? file : fs::path();
}

void HiveReadLastOf500(benchmark::State& state) {
    const fs::path file = hiveWith(500);
    if (file.empty()) {
        state.SkipWithError("no private temporary folder");
        return;
    }
    const HiveStore hive(file, Hive::User);
    for (auto _ : state) {
        // The file spells this name Value499, so finding it takes a comparison that ignores case.
        benchmark::DoNotOptimize(hive.readValue(kKey, "VALUE499"));
    }
    fs::remove(file);
}
BENCHMARK(HiveReadLastOf500);

void HiveWriteOneOf500(benchmark::State& state) {
    const fs::path file = hiveWith(500);
    if (file.empty()) {
        state.SkipWithError("no private temporary folder");
        return;
    }
    const HiveStore hive(file, Hive::User);
    int n = 0;
    for (auto _ : state) {
        // The text differs on each pass (0, 1, 2 and so on), so no write repeats the value already
        // stored.
        benchmark::DoNotOptimize(hive.writeValue(kKey, "Value250", std::to_string(n++)));
    }
    fs::remove(file);
}
BENCHMARK(HiveWriteOneOf500);

std::string everyByte(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i & 0xFF);
    }
    return bytes;
}

void Cp1252Decode1MB(benchmark::State& state) {
    const std::string bytes = everyByte(1 << 20);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tav::cp1252::decode(bytes));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(Cp1252Decode1MB);

void Cp1252Encode1MB(benchmark::State& state) {
    const std::u16string text = tav::cp1252::decode(everyByte(1 << 20));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tav::cp1252::encode(text));
    }
    // Counts UTF-16 units, not the two bytes each one occupies.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(Cp1252Encode1MB);

} // namespace
