// Arbitrary bytes as Description.txt: reading must not fail, must give only what its rules
// allow (settings in range, bare names, known device types), and a unit entry it read must read
// the same after it was written again.
#include "project/projectformat.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Each run writes the input to one reused file, lets a DescriptionReader parse it, and puts every
// result through check, whose abort makes the fuzzer record the input as a crash. Settings are
// tested first, then the panel entries channel by channel, then the legend strips. The bare test
// is shared by all file and system names, so none of them may hold a path separator or be a dot
// folder.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool bare(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && name != ".." &&
           name != ".";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.path() + "/Description.txt";
    {
        // The inner scope destroys the QFile, which flushes and closes it before the reader opens
        // the same path. Truncating keeps the tail of a longer earlier input out of this run.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    using namespace tav::project;
    const DescriptionReader r(path);
    (void)r.FileVersion();
    (void)r.ProjectName();
    tav::editor::udtProjectSettings s;
    std::int32_t channels = 0;
    QStringList warnings;
    r.ReadSettings(s, channels, warnings);
    check(s.lngLayerMode >= 0 && s.lngLayerMode <= 2);
    check(s.lngPanelLockTime >= 0 && s.lngPanelLockTime <= kMaxPanelLockTime);
    check(channels >= 1 && channels <= kMaxChannels);
    check(s.strTargetSystem.isEmpty() || bare(s.strTargetSystem));
    check(DecodeLineBreaks(EncodeLineBreaks(s.strProjectNotes)) == s.strProjectNotes);
    for (int c = 1; c <= kMaxChannels; ++c) {
        const int n = r.CountPanelEntries(c);
        check(n >= 0 && n <= kMaxPanelKeys);
        // The full count is range-checked above, but at most 20 entries per channel are parsed,
        // which bounds the work for one input.
        for (int j = 1; j <= n && j <= 20; ++j) {
            const PanelEntryRead read = r.PanelEntry(c, j);
            if (read.status != PanelEntryRead::Status::Ok) {
                continue;
            }
            const udtProjectPanelEntry& e = read.entry;
            check(bare(e.strHwcFileName));
            check(e.strExtOptHwcFileName.isEmpty() || bare(e.strExtOptHwcFileName));
            check(e.DeviceType >= 1 && e.DeviceType <= 3);
            for (std::int32_t connected : e.ConnectedPanel) {
                check(connected >= 0);
            }
            // Names holding a double quote are left out of the round trip; for the others,
            // formatting and parsing again must give an equal entry.
            if (!e.strHwcFileName.contains('"') && !e.strExtOptHwcFileName.contains('"')) {
                const PanelEntryRead again = ParsePanelEntry(FormatPanelEntry(e));
                check(again.status == PanelEntryRead::Status::Ok && again.entry == e);
            }
        }
    }
    for (const QString& strip : r.LegendStrips()) {
        check(bare(strip));
    }
    return 0;
}
