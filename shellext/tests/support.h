// Shared pieces of the extension tests: key configuration files made through the library, a
// private folder per test, and file bytes and times for "nothing was written" checks.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav::shellext::test {

struct LytSpec {
    QByteArray version = "01.00";
    QByteArray buildDate = "2000-01-01";
    QByteArray userInfo = "Plant 7";
    int panels = 1;
    unsigned lockTime = 0;
    int layerMode = 0;
};

// Writes a key configuration file through OrvLyt; fails the test when the library refuses.
void makeLyt(const QString& path, const LytSpec& spec = {});

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// Sets trailer byte 15 so that the byte sum of the file is 0 modulo 256.
QByteArray sealed(QByteArray bytes);
// The modification time with nanoseconds.
qint64 mtimeNs(const QString& path);

// Holds the file as another suite program's open does: an exclusive lock on its own open.
class HeldByOtherProgram {
public:
    explicit HeldByOtherProgram(const QString& path);
    ~HeldByOtherProgram();
    HeldByOtherProgram(const HeldByOtherProgram&) = delete;
    HeldByOtherProgram& operator=(const HeldByOtherProgram&) = delete;

private:
    int fd_ = -1;
};

class ShellextTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace tav::shellext::test
