// The conversions that run inside a keyboard event: every named PC key under every combination
// of the modifier flags. The "per_conversion" counter is the time of one conversion.
#include "scancodes/keydisplayname.h"
#include "scancodes/keynames.h"
#include "scancodes/set2codes.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

using namespace tav::scancodes;

// The numbers of one key, looked up beforehand so that the timed loops do no name search.
struct Key {
    int scan;
    int ext;
    int vk;
};

std::vector<Key> everyNamedKey(const KeyboardLayout& layout) {
    std::vector<Key> keys;
    for (const QString& name : KeyNames()) {
        // Each name from KeyNames() must resolve in the given layout. A key without a virtual key
        // code gets 0.
        const KeyNameInfo info = *FindKeyName(name, layout);
        keys.push_back({info.set1ScanCode, info.extendedFlag, info.virtualKey.value_or(0)});
    }
    return keys;
}

std::vector<ModifierState> everyModifierState() {
    std::vector<ModifierState> states;
    // Each of the four low bits drives one flag, in the order of ModifierState's members: 0 sets
    // none, 5 (binary 0101) sets the first and third, 15 sets all four.
    for (int bits = 0; bits < 16; ++bits) {
        states.push_back({(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0});
    }
    return states;
}

// The counter flags multiply the value by the iterations, divide by the elapsed time and then
// invert the result, giving seconds per conversion. With 1000 conversions per iteration, 10
// iterations in 0.01 s give 0.01 / 10000, or one microsecond.
void perConversion(benchmark::State& state, std::size_t conversionsPerIteration) {
    state.counters["per_conversion"] = benchmark::Counter(
        double(conversionsPerIteration),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(std::int64_t(state.iterations() * conversionsPerIteration));
}

void BM_Set2EveryKeyEveryModifierState(benchmark::State& state) {
    const std::vector<Key> keys = everyNamedKey(KeyboardLayout::standard());
    const std::vector<ModifierState> states = everyModifierState();
    std::array<std::int32_t, 101> make{};
    std::array<std::int32_t, 101> brk{};
    for (auto _ : state) {
        for (const ModifierState& mods : states) {
            for (const Key& k : keys) {
                // Both counts start at 0 for every call, while the two arrays are reused and keep
                // what the previous call left in them.
                int makeCount = 0;
                int breakCount = 0;
                Set1ScanCode2Set2MakeBreak(k.scan, k.vk, k.ext, make, makeCount, brk, breakCount,
                                           mods);
                benchmark::DoNotOptimize(makeCount);
                benchmark::DoNotOptimize(breakCount);
            }
        }
        // Makes the compiler treat the array contents as used, so that the writes to them are not
        // dropped.
        benchmark::ClobberMemory();
    }
    perConversion(state, keys.size() * states.size());
}
BENCHMARK(BM_Set2EveryKeyEveryModifierState);

// Runs all 256 scan code values, whether or not a named key has them, with a fixed virtual key and
// extended flag. With 16 modifier states that is 4096 conversions per iteration.
void BM_Set2EverySet1Code(benchmark::State& state) {
    const std::vector<ModifierState> states = everyModifierState();
    std::array<std::int32_t, 101> make{};
    std::array<std::int32_t, 101> brk{};
    for (auto _ : state) {
        for (const ModifierState& mods : states) {
            for (int scan = 0; scan < 256; ++scan) {
                int makeCount = 0;
                int breakCount = 0;
                Set1ScanCode2Set2MakeBreak(scan, 0x24, 1, make, makeCount, brk, breakCount, mods);
                benchmark::DoNotOptimize(makeCount);
            }
        }
        benchmark::ClobberMemory();
    }
    perConversion(state, 256 * states.size());
}
BENCHMARK(BM_Set2EverySet1Code);

void BM_DisplayNameEveryKey(benchmark::State& state) {
    // Argument 0 selects the US layout and 1 the German one. The same layout resolves the keys and
    // names them in the loop.
    const KeyboardLayout& layout =
        KeyboardLayout::get(state.range(0) != 0 ? KeyboardLayoutId::German : KeyboardLayoutId::US);
    const std::vector<Key> keys = everyNamedKey(layout);
    for (auto _ : state) {
        for (const Key& k : keys) {
            benchmark::DoNotOptimize(ScanCode2KeyDisplayName(k.vk, k.scan, k.ext, 1, layout));
        }
    }
    perConversion(state, keys.size());
}
BENCHMARK(BM_DisplayNameEveryKey)->Arg(0)->Arg(1);

void BM_KeyNameLookupEveryName(benchmark::State& state) {
    const QStringList& names = KeyNames();
    for (auto _ : state) {
        for (const QString& name : names) {
            int scan = 0;
            int ext = 0;
            int vk = 0;
            // Both lookups of a name count as one conversion, so the reported time is that of the
            // pair. Summing the three results keeps either call from being optimized away.
            KeyName2Set1ScanCode(name, scan, ext);
            KeyName2VirtualKey(name, vk);
            benchmark::DoNotOptimize(scan + ext + vk);
        }
    }
    perConversion(state, std::size_t(names.size()));
}
BENCHMARK(BM_KeyNameLookupEveryName);

} // namespace
