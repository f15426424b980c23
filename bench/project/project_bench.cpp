// Opening and then saving a 16-unit project with 128 keys per unit (about 180 MB unpacked)
// through the editor's project files, against unpacking every entry of the same archive and
// packing them again with libzip alone (default compression). Reports both times and their
// ratio; the goal is a ratio of at most 1.5.
#include "projectfakes.h"

#include "project/projectfiles.h"

#include <editorstate/projectstate.h>
#include <element/helpscale.h>
#include <platform/dialogs.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

using namespace tav::project;
using Clock = std::chrono::steady_clock;

constexpr int kUnits = 16;
constexpr int kKeys = 128;

// QApplication keeps references to argc and argv, so they are static like the application itself.
// The platform variable has to be set before the constructor runs, because that is where Qt picks
// its platform plugin.
QApplication& app() {
    static int argc = 1;
    static char name[] = "project_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

// Builds a private installation and the project archive inside one temporary folder, which
// QTemporaryDir deletes when the Setup is destroyed. The environment variables are set before the
// first use of the editor state and the project files, so that those see the private folders.
struct Setup {
    QTemporaryDir dir;
    QString project;

    Setup() {
        const QString data = QStringLiteral(TAV_SOURCE_DATA_DIR);
        QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = dir.path() + "/install/" + QDir(data).relativeFilePath(from);
            // QFile::copy does not create folders, so the target's parent is made first. The
            // relative path keeps the tree: Tavora/Hardware/Tvd under the data folder becomes
            // install/Tavora/Hardware/Tvd, where the unit file is looked up below.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        QDir().mkpath(dir.path() + "/run");
        // The XDG rules ask for a runtime folder that only its owner can access, which is mode
        // 0700.
        QFile::setPermissions(dir.path() + "/run",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QDir().mkpath(dir.path() + "/config");
        ::setenv("TAVORA_ROOT", QFile::encodeName(dir.path() + "/install").constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path() + "/run").constData(), 1);
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config").constData(), 1);
        project = dir.path() + "/Big.tvp";

        // The project: 16 units of one channel, each key with codes, strings and notes.
        test::FakeHost host;
        // The editor state is shared by the whole process and ProjectFiles is given only the host,
        // so the project's path, name and settings are put here before the save.
        auto& state = tav::editor::editorState();
        state.reset();
        state.gintZoomFactor = 100;
        state.gudtProject.Data.strProjectPath = project;
        state.gudtProject.Data.strProjectName = "Big.tvp";
        state.gudtProject.Data.lngLinkConnectors = 1;
        state.gudtProject.Settings.lngHPXEnabled = 1;
        state.gudtProject.Settings.strTargetSystem = "VD30 Box PC";
        const QString tvd = dir.path() + "/install/Tavora/Hardware/Tvd/CV4-121-32K.tvd";
        auto& channel = host.channels[0];
        // Set before the first AddPanel, under the bare file name rather than the full path. The
        // benchmark gives its own host the same entry before it opens the project.
        channel.keyCounts.insert("CV4-121-32K.tvd", kKeys);
        for (int u = 0; u < kUnits; ++u) {
            std::int32_t address = 0;
            // The units stand 300 apart, from 0 for the first to 15 * 300 = 4500 for the last.
            channel.AddPanel(tvd, 100, u * 300, 0, address, true, 1, -1, 0, 0, 0, 0, 0, 0, 0, true,
                             {});
            for (auto& key : channel.units.back().keys) {
                key.strLayer1PressScanCode.Value = {0xFF, 0x1C, 0xFF};
                key.strLayer1PressScanCode.NextValue = 2;
                key.strLayer1PressString = "Enter";
                key.strBaseElementNotes = "A key of the benchmark project";
            }
        }
        tav::dialogs::ScriptedDialogs script;
        ProjectFiles files(host);
        if (files.SaveProject() != 0) {
            std::abort();
        }
    }
};

// Unpacks every entry into `folder` and packs the files into a new archive, with libzip alone.
void LibzipRoundTrip(const QString& archive, const QString& folder, const QString& repacked) {
    // Clears what an earlier pass unpacked, so every pass starts with an empty folder.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    int code = 0;
    zip_t* in = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    std::vector<QString> names;
    std::vector<char> buffer(1 << 16);
    for (zip_int64_t i = 0; i < zip_get_num_entries(in, 0); ++i) {
        const QString name = QString::fromUtf8(zip_get_name(in, static_cast<zip_uint64_t>(i), 0));
        zip_file_t* f = zip_fopen_index(in, static_cast<zip_uint64_t>(i), 0);
        QFile out(folder + "/" + name);
        out.open(QIODevice::WriteOnly);
        zip_int64_t got = 0;
        while ((got = zip_fread(f, buffer.data(), buffer.size())) > 0) {
            out.write(buffer.data(), got);
        }
        zip_fclose(f);
        names.push_back(name);
    }
    // The archive was only read, so it is released without the write step of zip_close.
    zip_discard(in);
    QFile::remove(repacked);
    zip_t* out =
        zip_open(QFile::encodeName(repacked).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (const QString& name : names) {
        // A start and length of 0 take the whole file. libzip reads the file only in zip_close, so
        // the unpacked folder must stay in place until then. Once zip_file_add succeeds, the
        // archive owns the source.
        zip_source_t* src =
            zip_source_file(out, QFile::encodeName(folder + "/" + name).constData(), 0, 0);
        zip_file_add(out, name.toUtf8().constData(), src, ZIP_FL_ENC_GUESS);
    }
    // The compression and writing happen in this call, so it carries most of the packing cost.
    if (zip_close(out) != 0) {
        std::abort();
    }
}

void BM_OpenAndSaveAgainstLibzip(benchmark::State& state) {
    app();
    // Static, so the costly project is built once, before the timed loop, and stays on disk until
    // the program ends. It comes after app() because the application must exist first.
    static Setup setup;
    tav::element::OverrideScreenDpi(96);
    double ours = 0;
    double libzip = 0;
    for (auto _ : state) {
        test::FakeHost host;
        host.channels[0].keyCounts.insert("CV4-121-32K.tvd", kKeys);
        tav::dialogs::ScriptedDialogs script;
        ProjectFiles files(host);
        const auto t0 = Clock::now();
        files.OpenProject(setup.project);
        // Success is judged by the units that arrived in the channel: all 16 must be there.
        if (host.channels[0].Panels() != kUnits) {
            state.SkipWithError("the project did not open");
            return;
        }
        // Nothing was edited since the open, so the project is marked as modified by hand before
        // it is saved.
        tav::editor::gudtProject().Data.blnModified = tav::editor::kTrue;
        if (files.SaveProject() != 0) {
            state.SkipWithError("the project was not saved");
            return;
        }
        const auto t1 = Clock::now();
        // Runs after t1 has been taken, so neither span contains the other's work. The benchmark's
        // own time covers both, which is why the counters use these clock readings instead.
        LibzipRoundTrip(setup.project, setup.dir.path() + "/plain",
                        setup.dir.path() + "/plain.zip");
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        libzip += std::chrono::duration<double>(t2 - t1).count();
        // Closing comes after t2 and so counts in neither sum.
        files.CloseProject(false);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_save_s"] = ours / n;
    state.counters["libzip_s"] = libzip / n;
    state.counters["ratio"] = libzip > 0 ? ours / libzip : 0;
    // Worked out from an assumed 90000 bytes per key, not measured: 16 * 128 * 90000 bytes is
    // about 175.8 MB.
    state.counters["unpacked_MB"] = static_cast<double>(kUnits) * kKeys * 90000 / (1024.0 * 1024.0);
}
BENCHMARK(BM_OpenAndSaveAgainstLibzip)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
