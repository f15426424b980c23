/*
 * Holds the editor's single state record and derives its fixed panel fields from the chosen target
 * system and device. The record is created on the first call of editorState, and later calls
 * return the same object.
 */
#include "editorstate/projectstate.h"

#include <model/clstargetsystem.h>

#include <exception>

namespace tav::editor {

EditorState& editorState() {
    static EditorState state;
    return state;
}

std::int32_t UpdateFixedPanel(EditorState& state,
                              const tav::model::clsTargetSystem& targetSystems) {
    try {
        const udtProjectSettings& settings = state.gudtProject.Settings;
        // Both lookups fill local strings before any field is written, so an exception from either
        // leaves the three fields consistent with one another.
        const QString hwcFile =
            targetSystems.DeviceFixedPanelHWCFile(settings.strTargetSystem, settings.strDeviceID);
        QString linkConnector;
        if (!hwcFile.isEmpty()) {
            linkConnector = targetSystems.DeviceFixedPanelLinkConnecto(settings.strTargetSystem,
                                                                       settings.strDeviceID);
        }
        udtProjectData& data = state.gudtProject.Data;
        data.blnFixedPanel = toFlag(!hwcFile.isEmpty());
        data.strFixedPanelHWCFile = hwcFile;
        data.strFixedPanelLinkConnector = linkConnector;
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

} // namespace tav::editor
