// The record of one display unit as the editor sees it, and its extension connectors. A unit has
// no store of its own besides its panel view's properties: the system view assembles this record
// from them on every read and puts back only the fields marked "written back" on a write. The
// record is a plain value; changing a copy changes nothing until it is written back.
//
// This header needs neither widgets nor the panel view, so the project files, the compiler and
// the clipboard can use the record on their own.
#pragma once

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tav::systemview {

// One extension connector of a unit (connectors 1 to 4).
struct udtExtensionConnectorInfo {
    std::int32_t lngType = 0;           // side code from the hardware description file; 0 none
    std::int32_t lngOffset = 0;         // offset from the hardware description file; -1 none
    std::int32_t lngConnectedPanel = 0; // device address of the unit attached here; 0 none

    bool operator==(const udtExtensionConnectorInfo&) const = default;
};

// One display unit, fields in declared order. A default-constructed record is the empty record
// (every number 0, every text empty, every flag false): what a read by an unknown address gives.
struct udtTAVPanelViewer_PanelInfo {
    // Position in pixels at 100 % zoom, scroll offset included: stays the same whatever the zoom
    // and the scroll positions. This is what project files store.
    std::int32_t lngPosY = 0;
    std::int32_t lngPosX = 0;
    // Size in pixels at 100 %.
    std::int32_t lngWidth = 0;
    std::int32_t lngHeight = 0;
    QString strHwcFileName;       // full path; empty for a unit without a file
    QString strExtOptHwcFileName; // full path of the extension option file; empty when none
    std::int32_t lngButtons = 0;  // number of key elements (keys, LEDs, key switches)
    std::int32_t lngKeyShiftRegister = 0;
    std::int32_t lngLedShiftRegister = 0;
    std::int32_t lngSelectedButtonIndex =
        0;                                // selected key element, -1 none (0 in the empty record)
    std::int32_t lngVextraPortNumber = 0; // device address (1 upwards); written back
    bool bDeleteable = false;
    udtExtensionConnectorInfo ExtConnector1; // written back (all three fields)
    udtExtensionConnectorInfo ExtConnector2; // written back
    udtExtensionConnectorInfo ExtConnector3; // written back
    udtExtensionConnectorInfo ExtConnector4; // written back
    std::int32_t nExtensionConnectors = 0;   // 0 to 4 as the unit declares; written back
    // The unit's rectangle in the control right now: twips at the current zoom, relative to the
    // visible origin of the work space. For placement only; nobody stores them.
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    std::int32_t Index = 0;          // control index of the unit's panel view (1 upwards)
    QString PanelType;               // order number
    std::int32_t PanelLockGroup = 0; // lock mask, bit n = controller panel number n; written back
    std::int32_t DeviceType = 0; // 1 main panel, 2 extension unit, 3 panel with extension option
    QString LegendStrips;
    std::int32_t DisplayResolutionX = 0; // -1 when the hardware description file gives none
    std::int32_t DisplayResolutionY = 0;
    bool FurtherPanelAllowed = false;

    // Connector k (1 to 4); nullptr for any other k.
    udtExtensionConnectorInfo* ExtConnector(int k) {
        switch (k) {
        case 1:
            return &ExtConnector1;
        case 2:
            return &ExtConnector2;
        case 3:
            return &ExtConnector3;
        case 4:
            return &ExtConnector4;
        default:
            return nullptr;
        }
    }
    const udtExtensionConnectorInfo* ExtConnector(int k) const {
        return const_cast<udtTAVPanelViewer_PanelInfo*>(this)->ExtConnector(k);
    }

    bool operator==(const udtTAVPanelViewer_PanelInfo&) const = default;
};

// The record's position in pixels at 100 %: (scroll position x 10 + twips at 100 %) / twips per
// pixel, each part divided on its own and the sum rounded to the nearest integer, halves to even.
// A scroll position counts steps of 10 twips at 100 %. A result outside the 32-bit range, or a
// twips per pixel that is not positive, gives 0.
inline std::int32_t PanelInfoPositionPixels(std::int32_t scrollPosition, double twipsNotScaled,
                                            double twipsPerPixel) {
    if (!(twipsPerPixel > 0)) {
        return 0;
    }
    // The default rounding mode rounds halves to even.
    const double pixels =
        std::nearbyint(static_cast<double>(scrollPosition) * 10.0 / twipsPerPixel +
                       twipsNotScaled / twipsPerPixel);
    if (!(pixels >= std::numeric_limits<std::int32_t>::min() &&
          pixels <= std::numeric_limits<std::int32_t>::max())) {
        return 0;
    }
    return static_cast<std::int32_t>(pixels);
}

// The record's size in pixels at 100 %: twips at 100 % / twips per pixel, rounded as above.
inline std::int32_t PanelInfoSizePixels(double twipsNotScaled, double twipsPerPixel) {
    return PanelInfoPositionPixels(0, twipsNotScaled, twipsPerPixel);
}

} // namespace tav::systemview
