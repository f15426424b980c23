/*
 * Copies one key or one display unit with its attached units from the active channel's view into a
 * clipboard record, and pastes that record into a view later. Entry 1 holds the main unit and the
 * following entries its attached units, an order the paste depends on. Copying also moves hardware
 * files from outside the library into the clipboard folder; pasting brings them back to the
 * project temp folder before a unit is added. Pasting writes the new addresses into the clipboard
 * record, and later steps read them from there. A paste is possible only after a copy has marked
 * the record valid.
 */
#include "clipboard/editorclipboard.h"

#include "clipboard/creationtexts.h"

#include <common/file.h>
#include <common/inireader.h>
#include <element/helpscale.h>
#include <model/clsregistry.h>
#include <platform/folders.h>
#include <platform/paths.h>
#include <systemview/ctltavsystemcreator.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace tav::editor {

using element::udtZukBaseElement_ScanCodeInfo;
using systemview::udtTAVPanelViewer_PanelInfo;

namespace {
// Entry 0 is unused, so 17 entries hold 16 units.
constexpr std::int32_t kMaxUnits = kClipboardEntries - 1;

QString LibraryTvdFolder() {
    const QString root = common::File().GetSpecialFolder(35);
    // An empty root must stay empty; otherwise the result would be a relative path, searched in
    // the working folder.
    return root.isEmpty() ? QString() : root + QStringLiteral("Tavora/Hardware/Tvd/");
}

// Cuts after the last separator of either kind: in lib/a\b.tvd the backslash at 5 wins over the
// slash at 3, leaving b.tvd. Without a separator both searches give -1, and the whole text is
// returned.
QString FileNameOf(const QString& path) {
    return path.mid(
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

// The file of that name in the folder: exact first, then without regard to case; "" none.
QString FindIn(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty()) {
        return QString();
    }
    // A name that safeName does not accept counts as not found, so it never reaches the folder
    // search.
    const auto safe = paths::safeName(QFile::encodeName(name).toStdString());
    if (!safe) {
        return QString();
    }
    const auto found = paths::findInFolder(QFile::encodeName(folder).toStdString(), *safe,
                                           paths::EntryKind::Files);
    return found ? QFile::decodeName(found->c_str()) : QString();
}

QString ProjectTemp() {
    const auto temp = common::File().GetTempDirectory();
    return temp.isEmpty() ? QString() : temp + QStringLiteral("TavoraTemp/");
}

// A file that cannot be opened makes the two count as different, which lets a paste refuse instead
// of using a doubtful file.
bool SameBytes(const QString& a, const QString& b) {
    QFile fa(a);
    QFile fb(b);
    return fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly) &&
           fa.readAll() == fb.readAll();
}

// Copies `source` over `target` through a temporary file beside it. False on any failure.
bool CopyFile(const QString& source, const QString& target) {
    const QString part = target + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a part file left from an earlier attempt would make it
    // fail.
    QFile::remove(part);
    if (!QFile::copy(source, part)) {
        return false;
    }
    // QFile::rename does not overwrite either. The old target goes only now, after the new content
    // has been written completely, so a failed copy leaves it untouched.
    QFile::remove(target);
    return QFile::rename(part, target);
}

// The bitmap a description file names, when it lies in the project temp folder; "" otherwise.
QString BitmapInProjectTemp(const QString& hwcFile) {
    QString value;
    if (common::clsIniReader().ReadKey(hwcFile, QStringLiteral("PANEL"), QStringLiteral("bitmap"),
                                       value, 1) != common::clsIniReader::ReadKeyFound) {
        return QString();
    }
    // Only the file name of the entry is used; whatever folder the description gives is ignored.
    return FindIn(ProjectTemp(), FileNameOf(value));
}

// Keeps a hardware file from outside the library (and the bitmap it names from the project temp
// folder) in the clipboard folder; the kept path, or `path` unchanged when it cannot be kept.
QString KeepInClipboard(const QString& path) {
    if (path.isEmpty()) {
        return path;
    }
    // A library file of the same name takes precedence, and the record then points to the library
    // and needs no copy.
    const QString library = FindIn(LibraryTvdFolder(), FileNameOf(path));
    if (!library.isEmpty()) {
        return library;
    }
    const QString folder = ClipboardFolder();
    if (folder.isEmpty() || !QFileInfo(path).isFile()) {
        return path;
    }
    const QString kept = folder + FileNameOf(path);
    // When a unit that already uses the kept file is copied, source and target are the same file
    // and there is nothing to copy.
    if (QFileInfo(path).absoluteFilePath() != QFileInfo(kept).absoluteFilePath() &&
        !CopyFile(path, kept)) {
        return path;
    }
    const QString bitmap = BitmapInProjectTemp(path);
    if (!bitmap.isEmpty()) {
        // The result is not examined: a bitmap that could not be copied does not stop the
        // description file from being kept.
        CopyFile(bitmap, folder + FileNameOf(bitmap));
    }
    return kept;
}

// A kept file put into the project temp folder for pasting: the path to add from, or nullopt
// when the project has a different file of that name (or the copy failed).
std::optional<QString> PlaceFromClipboard(const QString& path) {
    const QString folder = ClipboardFolder();
    // Library files and files that could not be kept are added from where they are. An empty path
    // also comes back as a value, so a unit without an option file is not taken for a failure.
    if (path.isEmpty() || folder.isEmpty() || !path.startsWith(folder)) {
        return path;
    }
    const QString temp = ProjectTemp();
    if (temp.isEmpty()) {
        return std::nullopt;
    }
    QDir().mkpath(temp);
    // Reuses a file of that name with equal content and refuses one with different content, since
    // units of the project may depend on it.
    const auto placeOne = [&](const QString& file) -> std::optional<QString> {
        const QString existing = FindIn(temp, FileNameOf(file));
        if (!existing.isEmpty()) {
            return SameBytes(existing, file) ? std::optional<QString>(existing) : std::nullopt;
        }
        const QString target = temp + FileNameOf(file);
        return CopyFile(file, target) ? std::optional<QString>(target) : std::nullopt;
    };
    const auto placed = placeOne(path);
    if (!placed) {
        return std::nullopt;
    }
    // The bitmap was kept beside its description, so it is looked for in the clipboard folder
    // under the name the description gives.
    const QString bitmap = [&] {
        QString value;
        if (common::clsIniReader().ReadKey(path, QStringLiteral("PANEL"), QStringLiteral("bitmap"),
                                           value, 1) != common::clsIniReader::ReadKeyFound) {
            return QString();
        }
        return FindIn(folder, FileNameOf(value));
    }();
    // No bitmap is fine, but one that clashes with the project's refuses the unit as a whole.
    if (!bitmap.isEmpty() && !placeOne(bitmap)) {
        return std::nullopt;
    }
    return placed;
}

// In the default rounding mode a half goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
std::int32_t RoundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

bool StandAloneExtensionUnits() {
    return model::clsRegistry().LoadTavoraUserSpecificOption(
        model::enumTreatExtUnitsAsStandAloneDevice);
}

// Bits outside 0 to 30 are ignored: shifting by a negative number is undefined, and bit 31 is the
// sign. On CVLINK, address 24 would give bit 31 and so leaves the mask as it was.
void SetMaskBit(std::int32_t& mask, std::int32_t bit) {
    if (bit >= 0 && bit <= 30) {
        mask |= std::int32_t{1} << bit;
    }
}
void ClearMaskBit(std::int32_t& mask, std::int32_t bit) {
    mask = systemview::ctlTAVSystemCreator::ClearLockBit(mask, bit);
}
} // namespace

// --- Records ---

udtZukBaseElement_ScanCodeInfo udtEditorClipboardKeys::Get(std::int32_t k, std::int32_t n) const {
    if (n < 1 || n >= kClipboardEntries || k < 1) {
        return {};
    }
    const auto& keys = m_keys[static_cast<std::size_t>(n)];
    // Keys are numbered from 1 but stored from 0; a number past the stored keys yields the empty
    // record.
    return static_cast<std::size_t>(k) <= keys.size() ? keys[static_cast<std::size_t>(k - 1)]
                                                      : udtZukBaseElement_ScanCodeInfo{};
}

void udtEditorClipboardKeys::Set(std::int32_t k, std::int32_t n,
                                 const udtZukBaseElement_ScanCodeInfo& key) {
    if (n < 1 || n >= kClipboardEntries || k < 1) {
        return;
    }
    auto& keys = m_keys[static_cast<std::size_t>(n)];
    if (keys.size() < static_cast<std::size_t>(k)) {
        // Grows only as far as needed and fills gaps with empty records: setting key 5 in an empty
        // entry creates keys 1 to 4 as empty ones.
        keys.resize(static_cast<std::size_t>(k));
    }
    keys[static_cast<std::size_t>(k - 1)] = key;
}

void udtEditorClipboardKeys::Clear(std::int32_t n) {
    if (n >= 1 && n < kClipboardEntries) {
        m_keys[static_cast<std::size_t>(n)].clear();
    }
}

// Built on first use and kept until the program ends, so EditorClipboard objects made with the
// default arguments share one content.
udtEditorClipboard& gudtEditorClipboard() {
    static udtEditorClipboard clipboard;
    return clipboard;
}

udtEditorClipboardKeys& gudtEditorClipboardKeys() {
    static udtEditorClipboardKeys keys;
    return keys;
}

bool ElementTypesFit(element::enumZukBaseElementType from, element::enumZukBaseElementType to) {
    using namespace element;
    const auto group = [](enumZukBaseElementType type) {
        switch (type) {
        case Led:
            return 1;
        case Oval:
        case Rect:
            return 2;
        case OvalLed:
        case RectLed:
            return 3;
        case Key:
        case OvalKeySwitch:
            return 4;
        default:
            return 0;
        }
    };
    // The test against 0 keeps two types without a group from matching each other. Led is group 1
    // and RectLed group 3, so these do not fit.
    return group(from) != 0 && group(from) == group(to);
}

// Creates the folder when it is needed, so asking for the path can change the disk. Callers must
// handle the empty result: copying then leaves paths as they are.
QString ClipboardFolder() {
    const auto folder = tav::folders::privateTempFolder();
    if (!folder) {
        return QString();
    }
    QString base = QFile::decodeName(folder->c_str());
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    const QString path = base + QStringLiteral("TavoraClipboard/");
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        return QString();
    }
    if (!info.exists() && !QDir().mkpath(path)) {
        return QString();
    }
    // Set on every call, so a folder from an earlier run is narrowed to its owner as well.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// --- Commands ---

EditorClipboard::EditorClipboard(ProjectCreationHost& host, EditorState& state,
                                 udtEditorClipboard& clipboard, udtEditorClipboardKeys& keys)
    : m_host(host), m_state(state), m_clip(clipboard), m_keys(keys) {}

QWidget* EditorClipboard::Owner() const {
    return m_host.Window ? m_host.Window() : nullptr;
}

void EditorClipboard::Hourglass(bool on) const {
    if (m_host.SetHourglass) {
        m_host.SetHourglass(on);
    }
}

// Goes through addresses 1 to Panels() and returns the first unit with a selected button. Callers
// recognise "none" by the default key of -1.
EditorClipboard::SelectedKey EditorClipboard::FindSelectedKey(const SystemViewAccess& view) {
    for (std::int32_t address = 1; address <= view.Panels(); ++address) {
        const auto info = view.GetZukPanelViewerInfoByDeviceAddress(address);
        if (info.lngSelectedButtonIndex != -1) {
            return {address, info.lngSelectedButtonIndex};
        }
    }
    return {};
}

bool EditorClipboard::CopyUnit(const SystemViewAccess& view, std::int32_t address) {
    const std::int32_t n = m_clip.lngCount + 1;
    if (n > kMaxUnits) {
        return false;
    }
    // The count is raised before the entry is filled; ClipboardCopy has marked the clipboard
    // invalid by then, so a half-filled entry cannot be pasted.
    m_clip.lngCount = n;
    auto& entry = m_clip.udtPanels[static_cast<std::size_t>(n)];
    entry = view.GetZukPanelViewerInfoByDeviceAddress(address);
    m_clip.lngExtConnector[static_cast<std::size_t>(n)] = 0;
    if (entry.DeviceType == 2) {
        // An extension unit's record names its main unit, but the connector is known from the main
        // unit's side. First the main address is found, then the main connector that holds this
        // unit: if unit 4 hangs at connector 3 of unit 1, then 3 is stored.
        std::int32_t main = 0;
        for (int k = 1; k <= 4; ++k) {
            if (entry.ExtConnector(k)->lngConnectedPanel != 0) {
                main = entry.ExtConnector(k)->lngConnectedPanel;
            }
        }
        const auto mainInfo = view.GetZukPanelViewerInfoByDeviceAddress(main);
        for (int c = 1; c <= 4; ++c) {
            if (mainInfo.ExtConnector(c)->lngConnectedPanel == address) {
                m_clip.lngExtConnector[static_cast<std::size_t>(n)] = c;
            }
        }
    }
    // Changes the clipboard's copy alone; the unit in the view keeps its own path.
    entry.strHwcFileName = KeepInClipboard(entry.strHwcFileName);
    entry.strExtOptHwcFileName = KeepInClipboard(entry.strExtOptHwcFileName);
    // Without this, keys of a larger unit copied earlier would remain behind the new ones.
    m_keys.Clear(n);
    for (std::int32_t k = 1; k <= entry.lngButtons; ++k) {
        m_keys.Set(k, n, view.GetZukBaseElementInfo(address, k));
    }
    return true;
}

std::int32_t EditorClipboard::ClipboardCopy() {
    SystemViewAccess* view = nullptr;
    if (!m_host.GrabActiveLinkConnector || m_host.GrabActiveLinkConnector(view) <= 0 ||
        view == nullptr) {
        ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10667);
        return 1;
    }
    // No selected unit means that a key is to be copied. The checks in this branch come before any
    // change, so a former clipboard content survives when no key is selected.
    if (view->ActualSelectedDeviceAddress() == -1) {
        const SelectedKey selected = FindSelectedKey(*view);
        if (selected.key == -1) {
            ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10712);
            return 4;
        }
        m_clip.blnDisplayUnits = kFalse;
        m_clip.udtPanels[1] = view->GetZukPanelViewerInfoByDeviceAddress(selected.address);
        m_keys.Clear(1);
        // A single key sits at key 1 of entry 1, whatever its number in the unit; PasteKey reads
        // it from there. lngCount stays as it was, since a paste looks at it only for units.
        m_keys.Set(1, 1, view->GetZukBaseElementInfo(selected.address, selected.key));
    } else {
        if (view->CountSelectedPanels() != 1) {
            ShowText(Owner(), dialogs::Icon::Information, kTitle6002, 10736);
            return 3;
        }
        const std::int32_t address = view->ActualSelectedDeviceAddress();
        const auto unit = view->GetZukPanelViewerInfoByDeviceAddress(address);
        if (unit.DeviceType == 2) {
            ShowText(Owner(), dialogs::Icon::Information, kTitle6002, 10824);
            return 5;
        }
        m_clip.lngCount = 0;
        // Invalid while the entries are being replaced; only the end of the function makes the
        // content usable again.
        m_clip.blnValid = kFalse;
        bool copied = CopyUnit(*view, address);
        // The main unit is already in entry 1, so attached units follow from entry 2 in connector
        // order, without gaps for free connectors. With four connectors at most five entries are
        // filled.
        for (int k = 1; k <= 4 && copied; ++k) {
            const std::int32_t attached = unit.ExtConnector(k)->lngConnectedPanel;
            if (attached != 0) {
                copied = CopyUnit(*view, attached);
            }
        }
        if (!copied) {
            ShowText(Owner(), dialogs::Icon::Critical, kTitle6002, 10891);
            return 1;
        }
        // The paste needs this keyword to turn the recorded addresses into lock mask bits.
        m_clip.strSourceLinkConnector = view->LinkConnector();
        m_clip.blnDisplayUnits = kTrue;
    }
    m_clip.blnValid = kTrue;
    return 0;
}

void EditorClipboard::EnablePasteInPopupMenus(std::int32_t channels) {
    if (m_host.EnablePasteCommand) {
        m_host.EnablePasteCommand(true);
    }
    if (!m_host.Channel) {
        return;
    }
    // At most three channels are visited, and a channel without a view is passed over.
    for (int n = 1; n <= std::min(channels, 3); ++n) {
        if (SystemViewAccess* view = m_host.Channel(n)) {
            view->setEnablePasteInPopupMenu(true);
        }
    }
}

std::int32_t EditorClipboard::CutPanelKey() {
    SystemViewAccess* view = nullptr;
    if (!m_host.GrabActiveLinkConnector || m_host.GrabActiveLinkConnector(view) <= 0 ||
        view == nullptr) {
        ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10667);
        return 2;
    }
    // Taken before copying, because it decides between deleting a key and deleting a unit.
    const std::int32_t selected = view->ActualSelectedDeviceAddress();
    // Nothing is deleted unless the copy succeeded, so a failed cut loses no data.
    if (ClipboardCopy() != 0) {
        return 1;
    }
    if (selected == -1) {
        if (m_host.DeleteKey) {
            m_host.DeleteKey(2);
        }
    } else if (m_host.DeletePanel) {
        m_host.DeletePanel(2);
    }
    EnablePasteInPopupMenus(m_state.gudtProject.Data.lngLinkConnectors);
    return 0;
}

std::int32_t EditorClipboard::PasteUnit(SystemViewAccess& view, std::int32_t n,
                                        std::int32_t vOffset, std::int32_t hOffset) {
    // A reference on purpose: adding the unit writes its new address into the clipboard entry. The
    // keys below and the extension units pasted next rely on that address.
    auto& entry = m_clip.udtPanels[static_cast<std::size_t>(n)];
    std::int32_t limit = 0;
    const std::int32_t allowed =
        m_host.OneMorePanelAllowed
            ? m_host.OneMorePanelAllowed(entry.strHwcFileName, limit, entry.DeviceType)
            : 0;
    if (allowed != 0) {
        ShowOneMorePanelRefusal(Owner(), allowed);
        return 2;
    }
    // The files must lie in the project temp folder before the unit is added from them.
    const auto file = PlaceFromClipboard(entry.strHwcFileName);
    const auto option = PlaceFromClipboard(entry.strExtOptHwcFileName);
    if (!file || !option) {
        // The project has another file of that name: adding ours would change its units.
        ShowText(Owner(), dialogs::Icon::Information, kTitle6002, 10762,
                 QStringLiteral(" ") +
                     FileNameOf(!file ? entry.strHwcFileName : entry.strExtOptHwcFileName));
        return 3;
    }
    // Stands when no routine for extension units is set; the refusal function then shows its
    // general text 10762.
    std::int32_t result = 4;
    if (entry.DeviceType == 2) {
        if (m_host.AddExtensionUnit) {
            // Attaches to the address now in entry 1, which is the new main unit's, so the main
            // unit must have been pasted first.
            result = m_host.AddExtensionUnit(m_clip.udtPanels[1].lngVextraPortNumber, *file,
                                             m_clip.lngExtConnector[static_cast<std::size_t>(n)], 0,
                                             entry.lngVextraPortNumber);
        }
    } else {
        // The four zeros leave the connectors free; the attached units are added afterwards by
        // calls of their own. The horizontal offset comes before the vertical one here, the
        // reverse of this method's own parameters.
        result = view.AddPanel(*file, m_state.gintZoomFactor, -1, -1, entry.lngVextraPortNumber,
                               true, entry.DeviceType, entry.PanelLockGroup, 0, 0, 0, 0, hOffset,
                               vOffset, 0, false, *option);
    }
    if (result != 0) {
        ShowAddPanelRefusal(Owner(), result, false, m_host.OpenOnlineHelp);
        return 3;
    }
    // Possible only after adding, when the new address is known. Keys that were never stored are
    // written as empty records.
    for (std::int32_t k = 1; k <= entry.lngButtons; ++k) {
        view.SetZukBaseElementInfo(entry.lngVextraPortNumber, k, m_keys.Get(k, n));
    }
    if (m_host.RefreshSystemCreator) {
        m_host.RefreshSystemCreator(view);
    }
    return 0;
}

std::int32_t EditorClipboard::PasteUnits(SystemViewAccess& view) {
    // One main unit and four connectors make five; the address array has a sixth place because
    // index 0 is unused.
    const std::int32_t count = std::min(m_clip.lngCount, std::int32_t{5});
    std::array<std::int32_t, 6> oldAddress{};
    for (int n = 1; n <= count; ++n) {
        // Saved first, since PasteUnit overwrites these addresses and the lock mask below needs
        // both old and new ones.
        oldAddress[static_cast<std::size_t>(n)] =
            m_clip.udtPanels[static_cast<std::size_t>(n)].lngVextraPortNumber;
    }
    int pasted = 0;
    if (count == 1) {
        if (PasteUnit(view, 1, 0, 0) == 0) {
            pasted = 1;
        }
    } else {
        std::int32_t widest = 0;
        for (int n = 2; n <= count; ++n) {
            const auto& unit = m_clip.udtPanels[static_cast<std::size_t>(n)];
            // Only attached units taller than wide count towards the horizontal room given to the
            // main unit.
            if (unit.lngWidth < unit.lngHeight) {
                widest = std::max(widest, unit.lngWidth);
            }
        }
        // Width is scaled to pixels first and then to twips, rounding each time. A width of 403 at
        // zoom 150 is 604.5 and becomes 604; at 15 twips per pixel the offset would be 9060.
        const std::int32_t zoomed = RoundHalfEven(widest * m_state.gintZoomFactor / 100.0);
        const std::int32_t hOffset = RoundHalfEven(zoomed * element::TwipsPerPixelX());
        if (PasteUnit(view, 1, 0, hOffset) == 0) {
            pasted = 1;
            for (int n = 2; n <= count; ++n) {
                // Stops at the first attached unit that fails but keeps those already added, so
                // entries 1 to `pasted` are exactly the ones present in the view.
                if (PasteUnit(view, n, 0, 0) != 0) {
                    break;
                }
                pasted = n;
            }
        }
    }
    if (pasted == 0) {
        return 3;
    }
    // Read after pasting, so this is the new address.
    const std::int32_t mainAddress = m_clip.udtPanels[1].lngVextraPortNumber;
    auto main = view.GetZukPanelViewerInfoByDeviceAddress(mainAddress);
    for (int n = 1; n <= pasted; ++n) {
        // For each unit the bit of its former number is set, then that of its new number cleared.
        // From PANELMONITOR address 1 to CVLINK address 4, bit 0 is set and bit 11 cleared. When
        // both numbers are equal, clearing comes last and wins for that unit.
        SetMaskBit(main.PanelLockGroup,
                   ConvertDeviceAddress2QNTRPanelNumberEx(m_clip.strSourceLinkConnector,
                                                          oldAddress[static_cast<std::size_t>(n)]));
        ClearMaskBit(main.PanelLockGroup,
                     ConvertDeviceAddress2QNTRPanelNumberEx(
                         view.LinkConnector(),
                         m_clip.udtPanels[static_cast<std::size_t>(n)].lngVextraPortNumber));
    }
    // Unless extension units count as stand-alone, they carry the same lock mask as their main
    // unit.
    if (!StandAloneExtensionUnits()) {
        for (int n = 2; n <= pasted; ++n) {
            const std::int32_t address =
                m_clip.udtPanels[static_cast<std::size_t>(n)].lngVextraPortNumber;
            auto unit = view.GetZukPanelViewerInfoByDeviceAddress(address);
            unit.PanelLockGroup = main.PanelLockGroup;
            view.SetZukPanelViewerInfoByDeviceAddress(address, unit);
        }
    }
    // `main` is a copy, so the new mask takes effect in the view only through this call.
    view.SetZukPanelViewerInfoByDeviceAddress(mainAddress, main);
    if (m_host.HardwareTreeShown && m_host.HardwareTreeShown() && m_host.TreeViewRefresh) {
        m_host.TreeViewRefresh();
    }
    return 0;
}

std::int32_t EditorClipboard::PasteKey(SystemViewAccess& view) {
    const SelectedKey selected = FindSelectedKey(view);
    if (selected.key == -1) {
        ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10712);
        // Tells the caller that the message has been shown and nothing changed; ClipboardPaste
        // turns it into 0.
        return -1;
    }
    const udtZukBaseElement_ScanCodeInfo target =
        view.GetZukBaseElementInfo(selected.address, selected.key);
    const udtZukBaseElement_ScanCodeInfo source = m_keys.Get(1, 1);
    if (!ElementTypesFit(source.enumBaseElementType, target.enumBaseElementType)) {
        // The wait cursor set by ClipboardPaste goes off before the box appears.
        Hourglass(false);
        ShowText(Owner(), dialogs::Icon::Critical, kTitle6001, 10881);
        return 5;
    }
    // The target's own LEDs must not count in the check.
    udtZukBaseElement_ScanCodeInfo cleared = target;
    for (int layer = 1; layer <= 4; ++layer) {
        *cleared.LEDTypeLayer(layer) = element::LedNotEnabled;
    }
    // From here on the view holds a record without LEDs, so each later exit has to write either
    // the pasted key or the original one.
    if (view.SetZukBaseElementInfo(selected.address, selected.key, cleared) != 0) {
        return 2;
    }
    udtZukBaseElement_ScanCodeInfo pasted = source;
    // The check runs on the copied key with the target unit's address. Without a callback the LEDs
    // count as free.
    const bool free =
        !m_host.KeyLedsAreFree || m_host.KeyLedsAreFree(view, source, selected.address);
    if (!free) {
        if (ShowText(Owner(), dialogs::Icon::Question, kTitle6001, 10953, QString(),
                     dialogs::Buttons::YesNo, dialogs::Button::No) != dialogs::Button::Yes) {
            // Any answer but Yes puts the original key back, including the LEDs removed for the
            // check.
            view.SetZukBaseElementInfo(selected.address, selected.key, target);
            return 7;
        }
        // After Yes the key is pasted without its LED functions, so those in use elsewhere stay
        // where they are.
        for (int layer = 1; layer <= 4; ++layer) {
            *pasted.LEDTypeLayer(layer) = element::LedNotEnabled;
        }
    }
    // Hardware numbers belong to the place on the unit and not to the definition; taking the
    // source's would tie this key to another position.
    pasted.lngButtonHardwareNumber = target.lngButtonHardwareNumber;
    pasted.lngKeyHardwareNumber = target.lngKeyHardwareNumber;
    pasted.lngLedHardwareNumber = target.lngLedHardwareNumber;
    if (view.SetZukBaseElementInfo(selected.address, selected.key, pasted) != 0) {
        view.SetZukBaseElementInfo(selected.address, selected.key, target);
        return 2;
    }
    if (m_host.UpdateActualKeyConfigurationInDebugWindow) {
        m_host.UpdateActualKeyConfigurationInDebugWindow(
            pasted.strLayer1PressString, pasted.strLayer1ReleaseString, pasted.strLayer2PressString,
            pasted.strLayer2ReleaseString, pasted.strLayer3PressString,
            pasted.strLayer3ReleaseString, pasted.strLayer4PressString,
            pasted.strLayer4ReleaseString, pasted.lngLEDTypeLayer1, pasted.lngLEDTypeLayer2,
            pasted.lngLEDTypeLayer3, pasted.lngLEDTypeLayer4);
    }
    return 0;
}

std::int32_t EditorClipboard::ClipboardPaste() {
    // Tested first, so an empty clipboard is reported even when no channel is active.
    if (m_clip.blnValid != kTrue) {
        ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10714);
        return 3;
    }
    SystemViewAccess* view = nullptr;
    std::int32_t channel = 0;
    if (m_host.GrabActiveLinkConnector) {
        channel = m_host.GrabActiveLinkConnector(view);
    }
    if (channel <= 0 || view == nullptr) {
        ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10667);
        return 1;
    }
    if (view->ShowVextraPort()) {
        ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10733);
        return 4;
    }
    const bool units = m_clip.blnDisplayUnits == kTrue;
    // Applies to a unit without attached units only. A user option decides between refusing at
    // once and asking, where No is the default button.
    if (units && m_clip.lngCount == 1 && m_host.CV4InTheProject && m_host.CV4InTheProject()) {
        if (!model::clsRegistry().LoadTavoraUserSpecificOption(model::enumShowCV5ifCV4Exists)) {
            ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10946);
            return 6;
        }
        if (ShowText(Owner(), dialogs::Icon::Information, kTitle6001, 10947, QString(),
                     dialogs::Buttons::YesNo, dialogs::Button::No) != dialogs::Button::Yes) {
            return 6;
        }
    }
    // Every way out below has to switch this off again.
    Hourglass(true);
    if (units) {
        if (PasteUnits(*view) != 0) {
            // The main unit's refusal has been shown; nothing was added.
            Hourglass(false);
            return 3;
        }
        if (m_host.SetGUIState) {
            m_host.SetGUIState(-1, channel, -1);
        }
    } else {
        const std::int32_t result = PasteKey(*view);
        if (result != 0) {
            Hourglass(false);
            // With no key selected the result is 0, but the return comes before the project is
            // marked as modified.
            return result == -1 ? 0 : result;
        }
    }
    // Also reached when some attached units could not be added, since the main unit alone already
    // changes the project. A compiled result no longer matches after that.
    m_state.gudtProject.Data.blnModified = kTrue;
    m_state.gudtProject.Data.blnCompiled = kFalse;
    if (m_host.UpdateProjectNameInCaption) {
        m_host.UpdateProjectNameInCaption();
    }
    Hourglass(false);
    return 0;
}

void EditorClipboard::m_objEditCopy_Click() {
    // Paste is enabled only after a successful copy; CutPanelKey does the same for cutting by
    // itself.
    if (ClipboardCopy() == 0) {
        EnablePasteInPopupMenus(m_state.gudtProject.Data.lngLinkConnectors);
    }
}

void EditorClipboard::m_objEditCut_Click() {
    CutPanelKey();
}

void EditorClipboard::m_objEditPaste_Click() {
    ClipboardPaste();
}

} // namespace tav::editor
