// The editor's internal clipboard: the definition of one key, or one display unit with the
// extension units attached to it and all their key definitions. It lives in globals of the
// editor, survives closing a project and never reaches the desktop's clipboard.
//
// Hardware description files of copied units that are not in the hardware library are kept as
// copies in a clipboard folder inside the user's private temporary folder (opening or starting
// a project empties the project temp folder, where such files otherwise lie); a paste puts them
// into the project temp folder again.
#pragma once

#include "clipboard/creationhost.h"
#include "editorstate/projectstate.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tav::editor {

// Entries 1 to 16 hold units; entry 0 is not used.
inline constexpr int kClipboardEntries = 17;

struct udtEditorClipboard {
    std::array<systemview::udtTAVPanelViewer_PanelInfo, kClipboardEntries> udtPanels{};
    // For an extension unit in entry n: the connector 1 to 4 of the main unit it hangs at.
    std::array<std::int32_t, kClipboardEntries> lngExtConnector{};
    std::int32_t lngCount = 0;
    Flag blnDisplayUnits = kFalse;
    Flag blnValid = kFalse;
    QString strSourceLinkConnector;
};

// The copied keys by (logical key number, entry); each entry holds as many keys as its unit has.
class udtEditorClipboardKeys {
public:
    // Key k (1 upwards) of entry n (1 to 16); the empty record for one never copied.
    element::udtZukBaseElement_ScanCodeInfo Get(std::int32_t k, std::int32_t n) const;
    void Set(std::int32_t k, std::int32_t n, const element::udtZukBaseElement_ScanCodeInfo& key);
    void Clear(std::int32_t n);

private:
    std::array<std::vector<element::udtZukBaseElement_ScanCodeInfo>, kClipboardEntries> m_keys;
};

// The program's clipboard; empty at start.
udtEditorClipboard& gudtEditorClipboard();
udtEditorClipboardKeys& gudtEditorClipboardKeys();

// Whether a key defined on an element of type `from` may be pasted onto one of type `to`: Led
// only onto Led, Oval and Rect onto each other, OvalLed and RectLed onto each other, Key and
// OvalKeySwitch onto each other; any other type fits nothing.
bool ElementTypesFit(element::enumZukBaseElementType from, element::enumZukBaseElementType to);

// The folder where the clipboard keeps hardware files from outside the library, with a trailing
// '/'; "" when the private temporary folder is refused.
QString ClipboardFolder();

// The clipboard's commands over the main window's members.
class EditorClipboard {
public:
    explicit EditorClipboard(ProjectCreationHost& host, EditorState& state = editorState(),
                             udtEditorClipboard& clipboard = gudtEditorClipboard(),
                             udtEditorClipboardKeys& keys = gudtEditorClipboardKeys());

    // 0 copied; 1 no active channel or a failure; 3 not exactly one unit selected; 4 no key
    // selected; 5 the selected unit is an extension unit.
    std::int32_t ClipboardCopy();
    // 0 cut; 1 copying failed (its message was shown); 2 no active channel or a failure.
    std::int32_t CutPanelKey();
    // 0 pasted; 1 no active channel; 2 a failure; 3 clipboard empty, or the main unit could not
    // be pasted (its message was shown); 4 keypad-port view on; 5 the key types do not match;
    // 6 a second chain-ending unit refused; 7 the user declined a paste whose LEDs are in use.
    std::int32_t ClipboardPaste();

    // The Edit commands; their failures end silently.
    void m_objEditCopy_Click();
    void m_objEditCut_Click();
    void m_objEditPaste_Click();
    // Sets EnablePasteInPopupMenu on the channel views 1 to `channels` (at most 3).
    void EnablePasteInPopupMenus(std::int32_t channels);

    // Pastes entry n: 0 pasted, 2 the unit may not be added, 3 adding failed.
    std::int32_t PasteUnit(SystemViewAccess& view, std::int32_t n, std::int32_t vOffset,
                           std::int32_t hOffset);

private:
    struct SelectedKey {
        std::int32_t address = 0;
        std::int32_t key = -1;
    };
    static SelectedKey FindSelectedKey(const SystemViewAccess& view);
    bool CopyUnit(const SystemViewAccess& view, std::int32_t address);
    std::int32_t PasteUnits(SystemViewAccess& view);
    std::int32_t PasteKey(SystemViewAccess& view);
    QWidget* Owner() const;
    void Hourglass(bool on) const;

    ProjectCreationHost& m_host;
    EditorState& m_state;
    udtEditorClipboard& m_clip;
    udtEditorClipboardKeys& m_keys;
};

} // namespace tav::editor
