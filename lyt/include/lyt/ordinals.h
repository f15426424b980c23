// Binding OrvLyt by ordinal: the table of every export with its ordinal and name, and the lookup
// from ordinal to function. Cast the result to the export's own type, e.g.
//     auto open = reinterpret_cast<decltype(&LytOpenFileA)>(lyt::procByOrdinal(1));
#pragma once

#include "lyt/orvlyt.h"

#include <array>

namespace lyt {

using Proc = void (*)();

struct Export {
    int ordinal;
    const char* name;
    Proc proc;
};

// Every export of the library, in ordinal order.
inline const std::array<Export, 37>& exports() {
#define LYT_EXPORT_ENTRY(fn)                                                                       \
    Export {                                                                                       \
        LYT_ORDINAL_##fn, #fn, reinterpret_cast<Proc>(&fn)                                         \
    }
    static const std::array<Export, 37> table = {
        LYT_EXPORT_ENTRY(LytOpenFileA),
        LYT_EXPORT_ENTRY(LytCreateFileA),
        LYT_EXPORT_ENTRY(LytCloseFile),
        LYT_EXPORT_ENTRY(LytReadFileVersionA),
        LYT_EXPORT_ENTRY(LytReadFileBuildDateA),
        LYT_EXPORT_ENTRY(LytReadUserInfoA),
        LYT_EXPORT_ENTRY(LytWriteUserInfoA),
        LYT_EXPORT_ENTRY(LytReadPanelCount),
        LYT_EXPORT_ENTRY(LytWritePanelCount),
        LYT_EXPORT_ENTRY(LytReadPanelLockTime),
        LYT_EXPORT_ENTRY(LytWritePanelLockTime),
        LYT_EXPORT_ENTRY(LytReadKeyLayerMode),
        LYT_EXPORT_ENTRY(LytWriteKeyLayerMode),
        LYT_EXPORT_ENTRY(LytReadSpecialLedNumber),
        LYT_EXPORT_ENTRY(LytWriteSpecialLedNumber),
        LYT_EXPORT_ENTRY(LytReadKeySwitchNumber),
        LYT_EXPORT_ENTRY(LytWriteKeySwitchNumber),
        LYT_EXPORT_ENTRY(LytReadKeyScanCodes),
        LYT_EXPORT_ENTRY(LytWriteKeyScanCodes),
        LYT_EXPORT_ENTRY(LytWriteFileVersionA),
        LYT_EXPORT_ENTRY(LytWriteFileBuildDateA),
        LYT_EXPORT_ENTRY(LytFileIsReadOnly),
        LYT_EXPORT_ENTRY(LytReadPanelLockGroup),
        LYT_EXPORT_ENTRY(LytWritePanelLockGroup),
        LYT_EXPORT_ENTRY(LytReadPanelLockGroupEx),
        LYT_EXPORT_ENTRY(LytWritePanelLockGroupEx),
        LYT_EXPORT_ENTRY(LytReadValidPanelCount),
        LYT_EXPORT_ENTRY(LytOpenFileW),
        LYT_EXPORT_ENTRY(LytCreateFileW),
        LYT_EXPORT_ENTRY(LytReadFileVersionW),
        LYT_EXPORT_ENTRY(LytReadFileBuildDateW),
        LYT_EXPORT_ENTRY(LytReadUserInfoW),
        LYT_EXPORT_ENTRY(LytWriteUserInfoW),
        LYT_EXPORT_ENTRY(LytWriteFileVersionW),
        LYT_EXPORT_ENTRY(LytWriteFileBuildDateW),
        LYT_EXPORT_ENTRY(LytCloseFileEx),
        LYT_EXPORT_ENTRY(LytFileIsModified),
    };
#undef LYT_EXPORT_ENTRY
    return table;
}

// The export with that ordinal; nullptr for an ordinal that is not assigned.
inline Proc procByOrdinal(int ordinal) noexcept {
    for (const Export& e : exports()) {
        if (e.ordinal == ordinal) {
            return e.proc;
        }
    }
    return nullptr;
}

} // namespace lyt
