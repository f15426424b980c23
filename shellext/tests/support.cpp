/*
 * Builds the files the tests work on and inspects them afterwards, through the library for valid
 * configurations and through raw bytes for everything else. Failures are reported as gtest
 * failures inside the helpers; an ASSERT here leaves only the helper, and the calling test runs
 * on.
 */
#include "support.h"

#include "lyt/orvlyt.h"
#include "platform/lasterror.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::shellext::test {

void makeLyt(const QString& path, const LytSpec& spec) {
    const LytFileHandle h = LytCreateFileW(reinterpret_cast<const char16_t*>(path.utf16()));
    ASSERT_NE(h, LYT_INVALID_HANDLE) << GetLastError();
    EXPECT_EQ(LytWriteFileVersionA(h, spec.version.constData(), spec.version.size()), 1);
    EXPECT_EQ(LytWriteFileBuildDateA(h, spec.buildDate.constData(), spec.buildDate.size()), 1);
    // The field writes use EXPECT so that one refusal does not skip the close below.
    EXPECT_EQ(LytWriteUserInfoA(h, spec.userInfo.constData(), spec.userInfo.size()), 1);
    EXPECT_EQ(LytWritePanelCount(h, static_cast<std::uint8_t>(spec.panels)), 1);
    EXPECT_EQ(LytWritePanelLockTime(h, spec.lockTime), 1);
    EXPECT_EQ(LytWriteKeyLayerMode(h, static_cast<std::uint8_t>(spec.layerMode)), 1);
    ASSERT_EQ(LytCloseFile(h), 1) << GetLastError();
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Works on its own copy. The last byte is left out of the sum and then overwritten: 01 02 xx sums
// to 3, so xx becomes 253 and the total 256. The outer mask turns 256 into 0 when the sum is
// already a multiple. Needs at least one byte.
QByteArray sealed(QByteArray bytes) {
    unsigned sum = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); ++i) {
        sum += static_cast<std::uint8_t>(bytes[i]);
    }
    bytes[bytes.size() - 1] = static_cast<char>((256 - (sum & 0xFF)) & 0xFF);
    return bytes;
}

qint64 mtimeNs(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

HeldByOtherProgram::HeldByOtherProgram(const QString& path)
    : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC)) {
    EXPECT_GE(fd_, 0);
    // A flock lock belongs to this one open, so another open conflicts even within the same
    // process. LOCK_NB fails at once instead of waiting.
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
}

HeldByOtherProgram::~HeldByOtherProgram() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

} // namespace tav::shellext::test
