// Test support: where screenshot tests save their pictures. The offscreen run uses the test's own
// build folder; the run under a real X server (Xvfb) names its folder in TAV_SCREENSHOT_DIR, so
// that the two runs never write the same file.
#pragma once

#include <QDir>
#include <QString>

namespace tav::testing {

// The folder, created when missing.
inline QString screenshotFolder(const QString& fallback) {
    const QString folder = qEnvironmentVariable("TAV_SCREENSHOT_DIR", fallback);
    QDir().mkpath(folder);
    return folder;
}

} // namespace tav::testing
