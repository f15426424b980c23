// Filling the hardware library tree from a generated library of 300 hardware description files
// (display panels of two families with 24 keys each, extension units and a few invalid files),
// validating one such file, and validating a 600 KB file of 16 000 keys beside reading that file
// once: a validation counts the keys, and the count must stay linear in the file's size.
#include "model/clshardwarelib.h"
#include "model/clshwcfileparser.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "platform/files.h"

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

constexpr int kFiles = 300;
constexpr int kKeysPerFile = 24;
// A multiple of 8, so that the register count in the big file, one for each 8 keys, comes out
// even: 2000.
constexpr int kKeysInBigFile = 16000;

// Turns line feeds into CR LF and writes the bytes unchanged otherwise. The text comes by value
// because it is edited here. It must use bare line feeds: an existing CR LF would become CR CR LF.
void writeCrLf(const QString& path, QByteArray text) {
    text.replace("\n", "\r\n");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text);
    }
}

// One key line for the key with index k, counted from 0, in a grid of eight columns. Index 9 gives
// KEY010 at 58,50 with KPOS=1.1. The padding sets a minimum of three digits and cuts nothing off,
// so the last key of the big file is KEY16000.
QByteArray keyLine(int k) {
    return "KEY" + QByteArray::number(k + 1).rightJustified(3, '0') + ":" +
           QByteArray::number(10 + (k % 8) * 48) + "," + QByteArray::number(10 + (k / 8) * 40) +
           ",SIZEX=40,SIZEY=32,FORM=RECT,KPOS=" + QByteArray::number(k / 8) + "." +
           QByteArray::number(k % 8) + "\n";
}

// A valid display panel with as many keys as its shift registers take.
QByteArray bigFile() {
    QByteArray text = "[DESCRIPTION]\nLONGNAME:Big unit,ORDERNUMBER=\"GEN-BIG\"\n"
                      "REVISION:VERSION=1.0\n001REMARK:TEXT=\"16000 keys\"\n"
                      "049REMARK:TEXT=\"16000 Tasten\"\n[PANEL]\nBITMAP:gen.bmp\n"
                      "BMPSIZE:4000,3000\nRESOLUTION:1024,768\n[ZUKWIN]\nLEDSHIFTREGISTER:1\n"
                      "KEYSHIFTREGISTER:" +
                      QByteArray::number(kKeysInBigFile / 8) +
                      "\nHARDWARELIBRARY:CORVEX\n[PANELKEYS]\n";
    for (int k = 0; k < kKeysInBigFile; ++k) {
        text += keyLine(k);
    }
    return text;
}

// Describes unit i, with its kind following from the number alone, so each run generates the same
// library. Numbers ending in 9 are extension units, 30 of the 300. The six invalid ones (49, 99
// and so on up to 299) end in 9 too, so all display panels have a revision.
QByteArray unitFile(int i) {
    const bool extensionUnit = i % 10 == 9;
    const bool invalid = i % 50 == 49; // no revision
    QByteArray text = "; generated unit\n[DESCRIPTION]\nLONGNAME:Unit " + QByteArray::number(i) +
                      ",ORDERNUMBER=\"GEN-" + QByteArray::number(i) + "\"\n";
    if (!invalid) {
        text += "REVISION:VERSION=1." + QByteArray::number(i % 7) + "\n";
    }
    // The casts to QByteArray are needed because + cannot join two plain string literals. The
    // register count of 3 fits the 24 keys; it has to change along with kKeysPerFile.
    text += "001REMARK:TEXT=\"Generated unit, 24 keys\"\n049REMARK:TEXT=\"Erzeugte Einheit, "
            "24 Tasten\"\nPICTURE:FILE=gen.png\n[PANEL]\nBITMAP:gen.bmp\nBMPSIZE:400,300\n"
            "RESOLUTION:" +
            QByteArray(i % 3 == 0 ? "800,600" : "1024,768") + "\n[ZUKWIN]\nLEDSHIFTREGISTER:1\n" +
            "KEYSHIFTREGISTER:3\nHARDWARELIBRARY:" +
            QByteArray(extensionUnit ? "EXTENSIONUNIT" : (i % 2 ? "CORVEX,TX12" : "CORVEX")) +
            "\n[PANELKEYS]\n";
    for (int k = 0; k < kKeysPerFile; ++k) {
        text += keyLine(k);
    }
    text += extensionUnit ? "[EXTUNITS]\nEXTCONNECTOR1:LEFT,100\n"
                          : "[EXTUNITS]\nEXTCONNECTOR1:RIGHT,100\n";
    text += "[KEYDEFAULTCONFIG]\nKEY001:F1\nKEY002:F2\n";
    return text;
}

// The generated installation, made once and removed at exit.
struct Library {
    // Declared first and so destroyed last: the folder is removed after the application is gone.
    QTemporaryDir dir;
    std::unique_ptr<QApplication> app;
    // QApplication refers to these for its whole life, so they are members too. They stand after
    // `app` but are ready in time, because the application is created in the constructor's body.
    int argc = 1;
    char name[16] = "bench";
    char* argv[2] = {name, nullptr};

    Library() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app = std::make_unique<QApplication>(argc, argv);
        ::setenv("TAVORA_ROOT", QFile::encodeName(dir.path()).constData(), 1);
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config").constData(), 1);
        const QString tvd = dir.path() + "/Tavora/Hardware/Tvd/";
        QDir().mkpath(tvd);
        QDir().mkpath(dir.path() + "/Tavora/Targetsystems");
        // The base name is the target system that the tree benchmark asks for by "Bench".
        writeCrLf(dir.path() + "/Tavora/Targetsystems/Bench.tsy",
                  "[HARDWARELIBRARY]\nCORVEXS=1\nTX12=1\n");
        for (int i = 0; i < kFiles; ++i) {
            writeCrLf(tvd + QStringLiteral("GEN-%1.tvd").arg(i, 3, 10, QLatin1Char('0')),
                      unitFile(i));
        }
    }
};

// The first call generates the files and sets the environment. Each benchmark goes through it,
// directly or by way of bigFilePath, so any of them can be run alone.
Library& library() {
    static Library instance;
    return instance;
}

// Times a complete fill of the tree, once with the argument 0 and once with 1, which is passed on
// as a flag. The widgets are reused across iterations.
void BM_FillTreeFrom300Files(benchmark::State& state) {
    library();
    QTreeWidget tree;
    QPlainTextEdit report;
    const tav::model::clsHardwareLib hardwareLib;
    for (auto _ : state) {
        // Empties the report so that its text does not pile up from one iteration to the next.
        report.clear();
        hardwareLib.HardwareLibCheckHWCFiles(&tree, "Bench", "PANELMONITOR", -1, 800, 600,
                                             state.range(0) != 0, &report, true, false, "");
        benchmark::DoNotOptimize(tree.topLevelItemCount());
    }
    // Adds up the direct children of the top-level items; anything deeper is not counted. The
    // figure describes the state after the last fill.
    int nodes = 0;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        nodes += tree.topLevelItem(i)->childCount();
    }
    state.counters["files"] = kFiles;
    state.counters["file_nodes"] = nodes;
    state.counters["files_per_s"] =
        benchmark::Counter(kFiles, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_FillTreeFrom300Files)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ValidateOneFile(benchmark::State& state) {
    library();
    // File 0 is a valid display panel with 24 keys. The folder is asked for after library() has
    // set TAVORA_ROOT to the generated installation.
    const QString file = tav::model::clsHWCFileParser::HardwareLibraryFolder() + "GEN-000.tvd";
    const tav::model::clsHWCFileParser parser;
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.IsValidHWCFile(file));
    }
}
BENCHMARK(BM_ValidateOneFile)->Unit(benchmark::kMicrosecond);

// The big file, outside the library folder so that the tree scans never meet it.
QString bigFilePath() {
    // The file is written on the first call only; later calls return the stored path.
    static const QString path = [] {
        const QString p = library().dir.path() + "/Big.tvd";
        writeCrLf(p, bigFile());
        return p;
    }();
    return path;
}

// Gives the file another modification time long past, as a save would give it a new one.
void touchLongAgo(const QString& path, std::time_t when) {
    // The first entry is the access time and the second the modification time, both in whole
    // seconds.
    const timespec times[2] = {{when, 0}, {when, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// Argument 0: the file changed before every validation, so each one reads it; 1: unchanged.
void BM_Validate16000KeyFile(benchmark::State& state) {
    const QString file = bigFilePath();
    const tav::model::clsHWCFileParser parser;
    // A fixed start that is raised by one second before each validation in the changed case. Each
    // iteration thus sees a modification time that the file has not had before, even when many run
    // within one real second.
    std::time_t when = 1000000000;
    touchLongAgo(file, when);
    std::int32_t result = -2;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            touchLongAgo(file, ++when);
        }
        result = parser.IsValidHWCFile(file);
        benchmark::DoNotOptimize(result);
    }
    // Shows 1 if the last validation accepted the file. A rejected file might end the work early,
    // and its time would say nothing about counting 16000 keys.
    state.counters["valid"] = result == tav::model::clsHWCFileParser::ValidFile ? 1 : 0;
    state.counters["keys"] = kKeysInBigFile;
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(BM_Validate16000KeyFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The yardstick for the validation above: reading the same file with no parsing. The path is
// prepared before the loop, so the read alone is timed.
void BM_Read16000KeyFileOnce(benchmark::State& state) {
    const std::string file = QFile::encodeName(bigFilePath()).toStdString();
    std::error_code ec;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tav::files::readAll(file, ec));
    }
}
BENCHMARK(BM_Read16000KeyFileOnce)->Unit(benchmark::kMillisecond);

} // namespace
