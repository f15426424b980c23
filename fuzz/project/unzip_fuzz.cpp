// Arbitrary bytes as a project file to unpack: whatever the archive holds, the unpacker writes
// only plain files directly into its folder, nothing beside it, and nothing at all when it
// refuses the archive.
#include "project/archive.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    const QString root = dir.path();
    const QString target = root + "/a/b/target";
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    {
        QFile f(root + "/in.zip");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            return 0;
        }
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    tav::project::cUnzip unzip;
    unzip.setZipFile(root + "/in.zip");
    unzip.UnzipFolder = target;
    unzip.OverwriteExisting = true;
    const bool refused = unzip.Unzip();
    const QFileInfoList inside = QDir(target).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot);
    if (refused) {
        check(inside.isEmpty());
    }
    for (const QFileInfo& info : inside) {
        check(info.isFile() && !info.isSymLink());
    }
    // Nothing beside the target: the tree holds in.zip and the folders a/b/target only.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        check(path == root + "/in.zip" || path == root + "/a" || path == root + "/a/b" ||
              path == target || QFileInfo(path).absolutePath() == target);
    }
    return 0;
}
