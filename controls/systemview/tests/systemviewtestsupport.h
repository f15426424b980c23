// Shared pieces of the system view tests: a private installation view per test (user hive with
// the installation's settings, private temporary folder, 96 dpi, no dialogs, no held keys), and
// the probe that reaches the control's own loading step and its template unit.
#pragma once

#include "systemview/ctltavsystemcreator.h"

#include "element/modconstants.h"
#include "platform/dialogs.h"

#include <QString>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <utility>

namespace tav::panelview {
class ctlTAVPanelViewer;
}

namespace tav::systemview {

// The control's private parts that the tests look at.
struct SystemCreatorTestProbe {
    // The loading step adding a unit uses: a new panel view at upper bound + 1 with its file
    // opened, shown, at (left, top) twips at the control's zoom.
    static panelview::ctlTAVPanelViewer* Load(ctlTAVSystemCreator& control, const QString& tvd,
                                              float left = 0, float top = 0,
                                              std::int32_t deviceType = 1,
                                              const QString& extOption = QString());
    static panelview::ctlTAVPanelViewer* Template(const ctlTAVSystemCreator& control) {
        return control.m_Units.front();
    }
    static double VisibleWidth(const ctlTAVSystemCreator& c) { return c.VisibleWidth(); }
    static double VisibleHeight(const ctlTAVSystemCreator& c) { return c.VisibleHeight(); }
    static QMenu& Menu(ctlTAVSystemCreator& c) { return c.m_MNU_POPUP; }
};

namespace test {

class SystemViewTest : public ::testing::Test {
protected:
    // The environment is made before the fixture's members, so that a control that is a member
    // reads this test's settings, not the previous test's.
    SystemViewTest();
    void SetUp() override {}
    void TearDown() override;

    static void setUserParameter(const std::string& name, const std::string& value);
    static void setUserOption(const std::string& name, const std::string& value);
    static QString sampleTvd(const char* name);
    // Writes `body` (lines separated by '\n') as a hardware description file with CR LF line
    // ends into the test's folder; returns its path.
    QString writeTvd(const std::string& name, const std::string& body) const;

    // AddPanel with the arguments most tests leave alone: a deletable main panel at (x, y)
    // pixels (or -1, -1), the default mask, nothing attached, gaps (240, 120), no default key
    // configuration, the resolution checked. Returns the result; `address` gets the address.
    struct Add {
        explicit Add(QString file, std::int32_t left = -1, std::int32_t top = -1)
            : tvd(std::move(file)), x(left), y(top) {}
        Add& zoomAt(std::int16_t z) {
            zoom = z;
            return *this;
        }
        QString tvd;
        std::int32_t x = -1;
        std::int32_t y = -1;
        std::int32_t deviceType = 1;
        std::int32_t lockGroup = -1;
        std::array<std::int32_t, 4> attached{};
        bool doNotCheckResolution = false;
        QString extOption;
        std::int16_t zoom = 100;
        std::int32_t hOffset = 240;
        std::int32_t vOffset = 120;
    };
    static std::int32_t add(ctlTAVSystemCreator& control, const Add& a,
                            std::int32_t* address = nullptr);

    std::filesystem::path home;

private:
    void Prepare();
    // No test blocks on a box it did not expect; a test's own script answers first.
    dialogs::ScriptedDialogs noDialogs;
    element::ElementDialogHooks savedHooks;
};

} // namespace test
} // namespace tav::systemview
