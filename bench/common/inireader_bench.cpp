// Time per ReadKey and per WriteKey on files of the sizes the suite meets, and a size sweep that
// shows a single read growing linearly with the file.
#include "common/inireader.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;
using tav::common::clsIniReader;

namespace {

// A private scratch folder for the run, removed at exit.
class Scratch {
public:
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "tav-inibench-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) {
            m_dir = tmpl;
        }
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    QString file(const std::string& name) const {
        return QString::fromStdString((m_dir / name).string());
    }

private:
    fs::path m_dir;
};

const Scratch& scratch() {
    static const Scratch s;
    return s;
}

QString keyName(int i) {
    return QStringLiteral("key%1").arg(i, 4, 10, QLatin1Char('0'));
}

// A hardware-description-like file: a leading section, then `keys` key lines in [PANELKEYS].
QString makeFile(const std::string& name, int keys) {
    const QString path = scratch().file(name);
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << "[DESCRIPTION]\r\nLONGNAME:Benchmark unit\r\nREVISION:1.00\r\n[PANELKEYS]\r\n";
    for (int i = 1; i <= keys; ++i) {
        out << keyName(i).toStdString() << ":Key,10,20,30,40,\"F" << i << "\",1 ; comment\r\n";
    }
    out << "[END]\r\n";
    return path;
}

void perOperation(benchmark::State& state, const char* name, int operationsPerIteration) {
    state.counters[name] =
        benchmark::Counter(operationsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// Reads every key of a 2000-key file, as loading a unit reads every key of its description.
void BM_ReadEveryKey(benchmark::State& state) {
    constexpr int kKeys = 2000;
    const QString file = makeFile("read2000.tvd", kKeys);
    clsIniReader ini;
    QString value;
    for (auto _ : state) {
        for (int i = 1; i <= kKeys; ++i) {
            if (ini.ReadKey(file, QStringLiteral("PANELKEYS"), keyName(i), value, 0) != 0) {
                state.SkipWithError("key not found");
                return;
            }
        }
        benchmark::DoNotOptimize(value);
    }
    perOperation(state, "s_per_read", kKeys);
}
BENCHMARK(BM_ReadEveryKey)->Unit(benchmark::kMillisecond);

// Writes 500 keys one after another into a new file, as saving a project description does.
void BM_Write500Keys(benchmark::State& state) {
    constexpr int kKeys = 500;
    const QString file = scratch().file("write500.txt");
    clsIniReader ini;
    ini.setSeparator(QStringLiteral("="));
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove(file.toStdString(), ec);
        state.ResumeTiming();
        for (int i = 1; i <= kKeys; ++i) {
            if (ini.WriteKey(file, QStringLiteral("LAYOUT1"), keyName(i),
                             QStringLiteral("1,2,3,4,5,6,7,8,9,10,11")) != 0) {
                state.SkipWithError("write failed");
                return;
            }
        }
    }
    perOperation(state, "s_per_write", kKeys);
}
BENCHMARK(BM_Write500Keys)->Unit(benchmark::kMillisecond);

// One read of the last key of files of growing size: the time per read should grow linearly.
void BM_ReadLastKeyBySize(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const QString file = makeFile("sweep" + std::to_string(keys) + ".tvd", keys);
    const QString last = keyName(keys);
    clsIniReader ini;
    QString value;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.ReadKey(file, QStringLiteral("PANELKEYS"), last, value, 0));
    }
    state.SetComplexityN(keys);
}
BENCHMARK(BM_ReadLastKeyBySize)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// One write into files of growing size: a write rewrites the whole file.
void BM_WriteKeyBySize(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    const QString file = makeFile("wsweep" + std::to_string(keys) + ".tvd", keys);
    clsIniReader ini;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.WriteKey(file, QStringLiteral("PANELKEYS"), keyName(keys / 2),
                                              QStringLiteral("x")));
    }
    state.SetComplexityN(keys);
}
BENCHMARK(BM_WriteKeyBySize)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

} // namespace
