// Shared pieces of the panel view tests: a private installation view per test (user hive with
// the installation's settings, private temporary folder, 96 dpi, no dialogs), small hardware
// description files and bitmaps written into the test's own folder.
#pragma once

#include "element/modconstants.h"

#include <QColor>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tav::panelview::test {

class PanelViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setUserOption(const std::string& name, const std::string& value);
    static void setUserParameter(const std::string& name, const std::string& value);

    // Writes `body` (lines separated by '\n') as a hardware description file with CR LF line
    // ends into the test's folder; returns its path.
    QString writeTvd(const std::string& name, const std::string& body) const;
    // A bitmap of one colour, saved as BMP at `path`.
    static void writeBitmap(const std::filesystem::path& path, int width, int height,
                            QColor colour);
    // The project temporary folder TavoraTemp of this test's private temporary folder (created).
    std::filesystem::path tavoraTemp() const;
    // A copy of the repository's Hardware folder under an installation root of the test's own
    // (TAVORA_ROOT points there), for tests that add bitmaps to the library.
    std::filesystem::path useOwnInstallation();

    static QString sampleTvd(const char* name);

    std::filesystem::path home;

private:
    element::ElementDialogHooks savedHooks;
};

} // namespace tav::panelview::test
