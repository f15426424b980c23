/*
 * Holds the editor's commands and bars as two constant tables, with lookups by key. Nothing is
 * built here: DockingControl first walks the commands and makes an action of each row except the
 * status panels, then walks the bars and puts those actions into menus and tool bars by the same
 * keys. The key text is therefore the link between the two tables, and a bar entry spelled
 * differently from its command row finds nothing. FindCommand and FindBar search in row order, and
 * ZoomCommandKey turns a zoom level into the key of its row.
 */
#include "editorshell/commandtable.h"

namespace tav::editor {

// The table is built on the first call and lives until the program ends, so pointers into it stay
// valid. Row order counts: DockingControl makes the actions in this order, and saveLayout writes
// the checked commands in it.
const std::vector<CommandDef>& CommandTable() {
    // The columns are the key, the name of the command object, the text id, a literal caption, the
    // shortcut and whether the command can be checked. A text id other than 0 wins over the
    // literal: FileNew gives "@113", while ViewZoom10 has id 0 and shows "10%". Keys must be
    // unique, as a second row would replace the first action in the lookup. The key of a checkable
    // command is also written to the layout file, so renaming it drops the user's stored check
    // mark.
    static const std::vector<CommandDef> table = {
        {"FileNew", "m_objFileNewProject", 113, "", "Ctrl+N", false},
        {"FileOpenProject", "m_objFileOpenProject", 114, "", "Ctrl+O", false},
        {"FileCloseProject", "m_objFileCloseProject", 150, "", "", false},
        {"FileSaveProject", "m_objFileSaveProject", 136, "", "Ctrl+S", false},
        {"FileSaveAsProject", "m_objFileSaveProjectAs", 137, "", "", false},
        {"FileSaveAsTemplate", "m_objFileSaveasTemplate", 143, "", "", false},
        {"FileOpenExplorer", "m_objFileOpenExplorer", 152, "", "", false},
        {"MRUFileList1", "m_objFileRecentFiles", 0, "(List of Recently Used Files)", "", false},
        {"FileClose", "m_objFileClose", 104, "", "", false},
        {"EditAlignTop", "m_objEditAlignTop", 126, "", "", false},
        {"EditCopy", "m_objEditCopy", 159, "", "Ctrl+C", false},
        {"EditPaste", "m_objEditPaste", 160, "", "Ctrl+V", false},
        {"EditCut", "m_objEditCut", 161, "", "Ctrl+X", false},
        {"EditFitTogether", "m_objEditFitTogether", 128, "", "", false},
        {"EditAlignBottom", "m_objEditAlignBottom", 127, "", "", false},
        {"EditLockPosition", "m_objEditLockPosition", 129, "", "", true},
        {"EditDeleteDisplayUnit", "m_objEditDelete", 139, "", "", false},
        {"ViewMagnifier", "m_objViewMagnifier", 10769, "", "", true},
        {"ViewZoomPlus", "m_objViewZoomPlus", 130, "", "", false},
        {"ViewZoomMinus", "m_objViewZoomMinus", 131, "", "", false},
        {"ViewZoom", "m_objViewZoomMenu", 132, "", "", false},
        {"ViewZoom10", "m_objViewZoom10", 0, "10%", "", true},
        {"ViewZoom20", "m_objViewZoom20", 0, "20%", "", true},
        {"ViewZoom30", "m_objViewZoom30", 0, "30%", "", true},
        {"ViewZoom40", "m_objViewZoom40", 0, "40%", "", true},
        {"ViewZoom50", "m_objViewZoom50", 0, "50%", "", true},
        {"ViewZoom60", "m_objViewZoom60", 0, "60%", "", true},
        {"ViewZoom70", "m_objViewZoom70", 0, "70%", "", true},
        {"ViewZoom80", "m_objViewZoom80", 0, "80%", "", true},
        {"ViewZoom90", "m_objViewZoom90", 0, "90%", "", true},
        {"ViewZoom100", "m_objViewZoom100", 0, "100%", "", true},
        {"ViewZoom110", "m_objViewZoom110", 0, "110%", "", true},
        {"ViewZoom120", "m_objViewZoom120", 0, "120%", "", true},
        {"ViewZoom130", "m_objViewZoom130", 0, "130%", "", true},
        {"ViewZoom140", "m_objViewZoom140", 0, "140%", "", true},
        {"ViewZoom150", "m_objViewZoom150", 0, "150%", "", true},
        {"ViewZoom160", "m_objViewZoom160", 0, "160%", "", true},
        {"ViewZoom170", "m_objViewZoom170", 0, "170%", "", true},
        {"ViewZoom180", "m_objViewZoom180", 0, "180%", "", true},
        {"ViewZoom190", "m_objViewZoom190", 0, "190%", "", true},
        {"ViewZoom200", "m_objViewZoom200", 0, "200%", "", true},
        {"ViewFitToPage", "m_objViewZoomFitAll", 147, "", "", false},
        {"ViewFitToHeight", "m_objViewZoomFitHeight", 148, "", "", false},
        {"ViewFitToWidth", "m_objViewZoomFitWidth", 149, "", "", false},
        {"ViewOnlineMode", "m_objViewOnlineMode", 124, "", "", true},
        {"ViewVextraport", "m_objViewVextra", 125, "", "Ctrl+A", true},
        {"ViewToolbarsCustomize", "m_objViewToolbarCustomize", 146, "", "", false},
        {"ViewToolbarsStandard", "m_objViewToolbarStandard", 5805, "", "", true},
        {"ViewToolbarsDraw", "m_objViewToolbarDraw", 5806, "", "", true},
        {"ViewToolbarsZoom", "m_objViewToolbarZoom", 5804, "", "", true},
        {"ViewHardwareTree", "m_objViewHardwareTreeButton", 157, "", "", true},
        {"ViewDebugWindow", "m_objViewDebugWindowButton", 151, "", "", true},
        {"ViewShowAllKeys", "m_objViewShowAllKeys", 141, "", "", true},
        {"ViewDeviceOverviewTabbed", "m_objViewDeviceOverviewTabbed", 10804, "", "", false},
        {"ViewDeviceOverviewHorizontal", "m_objViewDeviceOverviewHorizontal", 10805, "", "", false},
        {"ViewDeviceOverviewVertical", "m_objViewDeviceOverviewVertical", 10806, "", "", false},
        {"InsertNewDisplayunit", "m_objInsertNewDisplayUnit", 119, "", "", false},
        {"DeviceExportLegendStrip", "m_objDeviceExportLegendStrips", 10777, "", "", false},
        {"DeviceDefineLockedDevices", "m_objDeviceDefineLockedDevices", 10776, "", "", false},
        {"ProjectCreate", "m_objProjectBuildAll", 121, "", "", false},
        {"ProjectTransfer", "m_objProjectTransfer", 122, "", "Ctrl+F5", false},
        {"ProjectSettings", "m_objProjectSettings", 123, "", "", false},
        {"ProjectSetup", "m_objProjectSetupDisk", 140, "", "", false},
        {"ProjectExportEmptyFile", "m_objProjectExportEmptyFile", 10818, "", "", false},
        {"ExtrasOptionen", "m_objExtrasOptionen", 116, "", "", false},
        {"ExtrasAddDisplayUnitToHardwarelibrary", "m_objExtrasAddHWCFile", 156, "", "", false},
        {"ExtrasImportTargetSystemFile", "m_objExtrasImportTSYFile", 158, "", "", false},
        {"HelpHelp", "m_objHelpHelp", 105, "", "", false},
        {"HelpOrvInternet", "m_objHelpORVAtTheWeb", 133, "", "", false},
        {"HelpAbout", "m_objHelpAbout", 106, "", "", false},
        {"cmbZoom", "m_objZoomCombo", 10740, "", "", false},
        {"Panel_TargetSystem", "m_objPanelTargetSystem", 0, "Target System", "", false},
        {"Panel_ConnectedSystem", "m_objPanelConnectedSystem", 0, "Connected System", "", false},
    };
    return table;
}

// Describes a bar by its kind, title and entries in display order. buildBars adds the tool bars to
// the window in the order of their rows. A Menu row is not built on its own: it appears when the
// MenuBar row or another menu names it.
const std::vector<BarDef>& BarTable() {
    // Each entry of MenuBar must have a Menu row, since buildBars takes the result of FindBar
    // there as given. Inside a menu, an entry with a Menu row becomes a submenu even if a command
    // has the same key, as with ViewZoom. A command may stand in several bars, such as
    // ViewDeviceOverviewTabbed in two menus and a tool bar, and is one action in all of them. Tool
    // bar keys become object names, by which Qt finds the bars in a saved window state, so keep
    // their spelling.
    static const std::vector<BarDef> table = {
        {"MenuBar",
         BarKind::MenuBar,
         0,
         "",
         {"File", "Edit", "View", "Insert", "Project", "Extras", "Window", "Help"}},
        {"File",
         BarKind::Menu,
         108,
         "",
         {"FileNew", "FileOpenProject", "FileCloseProject", kSeparator, "FileSaveProject",
          "FileSaveAsProject", "FileSaveAsTemplate", kSeparator, "FileOpenExplorer", kSeparator,
          "MRUFileList1", kSeparator, "FileClose"}},
        {"Edit",
         BarKind::Menu,
         107,
         "",
         {"EditCut", "EditCopy", "EditPaste", kSeparator, "EditAlignTop", "EditAlignBottom",
          "EditFitTogether", kSeparator, "EditLockPosition"}},
        {"View",
         BarKind::Menu,
         117,
         "",
         {"ViewZoomPlus", "ViewZoomMinus", "ViewZoom", "ViewMagnifier", "ViewFitToHeight",
          "ViewFitToWidth", "ViewFitToPage", kSeparator, "ViewVextraport", "ViewOnlineMode",
          kSeparator, "ViewToolbars", "ViewDeviceOverview", kSeparator, "ViewHardwareTree",
          "ViewDebugWindow", "ViewShowAllKeys"}},
        {"ViewZoom", BarKind::Menu, 132, "", {"ViewZoom200", "ViewZoom190", "ViewZoom180",
                                              "ViewZoom170", "ViewZoom160", "ViewZoom150",
                                              "ViewZoom140", "ViewZoom130", "ViewZoom120",
                                              "ViewZoom110", "ViewZoom100", "ViewZoom90",
                                              "ViewZoom80",  "ViewZoom70",  "ViewZoom60",
                                              "ViewZoom50",  "ViewZoom40",  "ViewZoom30",
                                              "ViewZoom20",  "ViewZoom10"}},
        {"ViewToolbars",
         BarKind::Menu,
         145,
         "",
         {"ViewToolbarsStandard", "ViewToolbarsDraw", "ViewToolbarsZoom", kSeparator,
          "ViewToolbarsCustomize"}},
        {"ViewDeviceOverview",
         BarKind::Menu,
         10803,
         "",
         {"ViewDeviceOverviewTabbed", "ViewDeviceOverviewHorizontal",
          "ViewDeviceOverviewVertical"}},
        {"Insert",
         BarKind::Menu,
         118,
         "",
         {"InsertNewDisplayunit", "EditDeleteDisplayUnit", kSeparator,
          "ExtrasAddDisplayUnitToHardwarelibrary", kSeparator, "DeviceExportLegendStrip",
          kSeparator, "DeviceDefineLockedDevices"}},
        {"Project",
         BarKind::Menu,
         120,
         "",
         {"ProjectCreate", "ProjectTransfer", "ProjectSetup", "ProjectExportEmptyFile", kSeparator,
          "ProjectSettings"}},
        {"Extras",
         BarKind::Menu,
         115,
         "",
         {"ExtrasImportTargetSystemFile", kSeparator, "ExtrasOptionen"}},
        {"Window",
         BarKind::Menu,
         10877,
         "",
         {"ViewDeviceOverviewVertical", "ViewDeviceOverviewHorizontal", "ViewDeviceOverviewTabbed",
          kSeparator, kWindowListKey}},
        {"Help",
         BarKind::Menu,
         0,
         "?",
         {"HelpHelp", kSeparator, "HelpOrvInternet", kSeparator, "HelpAbout"}},
        {"ToolBar_Standard",
         BarKind::Toolbar,
         5805,
         "",
         {"FileNew", "FileOpenProject", "FileSaveProject", "ProjectSetup", "FileOpenExplorer",
          kSeparator, "InsertNewDisplayunit", "ViewVextraport", "DeviceDefineLockedDevices",
          kSeparator, "ProjectCreate", "ProjectTransfer", kSeparator, "HelpHelp"}},
        {"Toolbar_Draw",
         BarKind::Toolbar,
         5806,
         "",
         {"EditAlignTop", "EditAlignBottom", "EditFitTogether", "EditLockPosition", kSeparator,
          "ViewDeviceOverviewTabbed", "ViewDeviceOverviewHorizontal",
          "ViewDeviceOverviewVertical"}},
        {"ToolBar_Zoom",
         BarKind::Toolbar,
         5804,
         "",
         {"ViewZoomMinus", "cmbZoom", "ViewZoomPlus", kSeparator, "ViewFitToHeight",
          "ViewFitToWidth", "ViewMagnifier", kSeparator, "ViewFitToPage"}},
        {"StatusBar",
         BarKind::StatusBar,
         0,
         "",
         {kDummyPanelKey, "Panel_ConnectedSystem", "Panel_TargetSystem"}},
    };
    return table;
}

// Compares case-sensitively and returns the first match, or nullptr for an unknown key. The
// pointer leads into the static table, so the caller must not delete it. Status panels are found
// here too, which is how buildBars gets the caption of "Panel_TargetSystem".
const CommandDef* FindCommand(const QString& key) {
    for (const CommandDef& command : CommandTable()) {
        if (key == QLatin1String(command.key)) {
            return &command;
        }
    }
    return nullptr;
}

// Finds a bar of any kind, so a caller that wants a submenu must check the kind too, as fillMenu
// does. nullptr is an ordinary answer there: "FileNew" has no bar row, and fillMenu goes on to
// look it up as a command.
const BarDef* FindBar(const QString& key) {
    for (const BarDef& bar : BarTable()) {
        if (key == QLatin1String(bar.key)) {
            return &bar;
        }
    }
    return nullptr;
}

// Gives a key that can go straight to DockingControl::command, for example "ViewZoom130" for 130.
QString ZoomCommandKey(int percent) {
    // The limits and the step repeat the rows ViewZoom10 to ViewZoom200, so a new level needs a
    // change in both places. 125 fails on the remainder 5, 0 on the lower limit and 210 on the
    // upper one.
    if (percent < 10 || percent > 200 || percent % 10 != 0) {
        // An empty key matches no command row, so looking it up gives nullptr instead of a wrong
        // level.
        return {};
    }
    return QStringLiteral("ViewZoom%1").arg(percent);
}

} // namespace tav::editor
