/*
 * Checks the record that holds a panel's position and connector data, and the two functions that
 * turn twips into whole pixels. The record tests cover its default values, the lookup of a
 * connector by number and the independence of copies. The pixel test runs a table through the
 * position function and ends with single checks of an oversized value and of the size function.
 * Each test builds its own records, so none depends on another.
 */
#include "systemview/panelinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using tav::systemview::PanelInfoPositionPixels;
using tav::systemview::PanelInfoSizePixels;
using tav::systemview::udtExtensionConnectorInfo;
using tav::systemview::udtTAVPanelViewer_PanelInfo;

TEST(PanelInfo, DefaultIsTheEmptyRecord) {
    const udtTAVPanelViewer_PanelInfo record;
    EXPECT_EQ(record.lngPosX, 0);
    EXPECT_EQ(record.lngSelectedButtonIndex, 0);
    EXPECT_EQ(record.DisplayResolutionX, 0);
    EXPECT_TRUE(record.strHwcFileName.isEmpty());
    EXPECT_FALSE(record.bDeleteable);
    EXPECT_FALSE(record.FurtherPanelAllowed);
    EXPECT_EQ(record.ExtConnector4, udtExtensionConnectorInfo{});
    EXPECT_EQ(record, udtTAVPanelViewer_PanelInfo{});
}

TEST(PanelInfo, ConnectorByNumber) {
    udtTAVPanelViewer_PanelInfo record;
    for (int k = 1; k <= 4; ++k) {
        // The pointer has to lead into the record itself; with a pointer to a copy the four fields
        // read below would still be 0.
        record.ExtConnector(k)->lngConnectedPanel = 10 * k;
    }
    EXPECT_EQ(record.ExtConnector1.lngConnectedPanel, 10);
    EXPECT_EQ(record.ExtConnector2.lngConnectedPanel, 20);
    EXPECT_EQ(record.ExtConnector3.lngConnectedPanel, 30);
    EXPECT_EQ(record.ExtConnector4.lngConnectedPanel, 40);
    // Connector numbers run from 1 to 4, and a number outside them gives null, so a caller with an
    // unchecked number must test the pointer.
    EXPECT_EQ(record.ExtConnector(0), nullptr);
    EXPECT_EQ(record.ExtConnector(5), nullptr);
    const udtTAVPanelViewer_PanelInfo& constant = record;
    EXPECT_EQ(constant.ExtConnector(3)->lngConnectedPanel, 30);
}

TEST(PanelInfo, CopiesAreIndependent) {
    udtTAVPanelViewer_PanelInfo original;
    original.lngVextraPortNumber = 3;
    udtTAVPanelViewer_PanelInfo copy = original;
    copy.lngVextraPortNumber = 4;
    copy.ExtConnector2.lngConnectedPanel = 5;
    EXPECT_EQ(original.lngVextraPortNumber, 3);
    EXPECT_EQ(original.ExtConnector2.lngConnectedPanel, 0);
}

struct PositionCase {
    const char* name;
    std::int32_t scrollPosition;
    double twipsNotScaled;
    double twipsPerPixel;
    std::int32_t pixels;
};

TEST(PanelInfo, PositionPixels) {
    const PositionCase cases[] = {
        {"96 dpi, no scroll", 0, 4500, 15, 300},
        {"96 dpi, scroll adds 10 twips a step", 10, 4400, 15, 300},
        {"120 dpi", 0, 3600, 12, 300},
        {"half rounds down to even", 0, 30, 12, 2},   // 2.5
        {"half rounds up to even", 0, 42, 12, 4},     // 3.5
        {"negative half to even", 0, -30, 12, -2},    // -2.5
        {"below half", 0, 29, 12, 2},                 // 2.4167
        {"scroll at its maximum", 3276, 0, 15, 2184}, // 32760 / 15
        {"no twips per pixel", 5, 100, 0, 0},
    };
    for (const auto& c : cases) {
        // A scroll step is worth 10 twips and is added before the division: (10 * 10 + 4400) / 15
        // = 300. With 0 twips per pixel the answer is 0 instead of a division by zero.
        EXPECT_EQ(PanelInfoPositionPixels(c.scrollPosition, c.twipsNotScaled, c.twipsPerPixel),
                  c.pixels)
            << c.name;
    }
    EXPECT_EQ(PanelInfoPositionPixels(0, 1e12, 1), 0) << "outside 32 bits";
    EXPECT_EQ(PanelInfoSizePixels(9000, 15), 600);
    // 30 / 12 is 2.5 and goes to the even 2, the same rounding as for positions.
    EXPECT_EQ(PanelInfoSizePixels(30, 12), 2);
}

} // namespace
