// Test support for the project creation dialogs and the clipboard: a system view fake over plain
// records, the user's options in a private hive, and saving a dialog's picture.
#pragma once

#include "clipboard/creationhost.h"
#include "clipboard/creationtexts.h"
#include "editorstate/projectstate.h"

#include <model/clsregistry.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <map>
#include <utility>
#include <vector>

#include "scopedenv.h"
#include "screenshots.h"

namespace tav::editor::test {

using element::udtZukBaseElement_ScanCodeInfo;
using systemview::udtTAVPanelViewer_PanelInfo;

// A channel's units as records, addresses 1 to Panels() in order.
class FakeView : public SystemViewAccess {
public:
    // Inside the parentheses the name means the parameter, which hides the member, so the argument
    // is what gets moved into the field.
    explicit FakeView(QString keyword) : keyword(std::move(keyword)) {}

    QString keyword;
    // The address is the position plus one: the unit at address 3 is units[2]. Units are only
    // appended, so an address stays valid for the life of the view, even if a caller writes
    // another lngVextraPortNumber into the record.
    std::vector<udtTAVPanelViewer_PanelInfo> units;
    // Keys by (address, element).
    std::map<std::pair<int, int>, udtZukBaseElement_ScanCodeInfo> keys;
    bool vextraPort = false;
    bool pasteInMenu = false;
    std::int32_t selected = -1;
    std::int32_t selectedCount = 0;
    // Any value but 0 makes AddPanel refuse and return that value. The call is still noted in
    // added, but no unit is appended and the caller's address is left as it was.
    std::int32_t addResult = 0;
    // The addresses in call order, with repeats kept, so a test can check both how often and in
    // which order updates were asked for.
    std::vector<std::int32_t> extensionUpdates;
    // The file of each AddPanel call, refused ones included, so this list can be longer than
    // units. Units a test puts in through Add are not noted here.
    std::vector<QString> added;

    // Adds a unit and gives it the next address.
    udtTAVPanelViewer_PanelInfo& Add(const QString& type, std::int32_t deviceType = 1,
                                     std::int32_t buttons = 0) {
        udtTAVPanelViewer_PanelInfo info;
        info.PanelType = type;
        info.DeviceType = deviceType;
        info.lngButtons = buttons;
        info.lngSelectedButtonIndex = -1;
        // Worked out before push_back: the first unit gets 0 + 1 = 1, the third 2 + 1 = 3. Moving
        // this below the push would make every number one too high.
        info.lngVextraPortNumber = static_cast<std::int32_t>(units.size()) + 1;
        units.push_back(info);
        // The reference points into the vector, and a later Add may move the records. Fetch the
        // unit again with Unit(address) rather than keeping the reference across an Add.
        return units.back();
    }
    // For the tests' direct access. An address outside 1 to Panels() throws std::out_of_range; 0
    // becomes a huge index after the cast and is caught the same way.
    udtTAVPanelViewer_PanelInfo& Unit(std::int32_t address) {
        return units.at(static_cast<std::size_t>(address - 1));
    }

    std::int32_t Panels() const override { return static_cast<std::int32_t>(units.size()); }
    QString LinkConnector() const override { return keyword; }
    bool ShowVextraPort() const override { return vextraPort; }
    bool CheckResolution() const override { return true; }
    std::int32_t ActualSelectedDeviceAddress() const override { return selected; }
    std::int32_t CountSelectedPanels() const override { return selectedCount; }
    void setEnablePasteInPopupMenu(bool value) override { pasteInMenu = value; }
    std::int32_t AddPanel(const QString& file, std::int16_t, std::int32_t, std::int32_t,
                          std::int32_t& address, bool deletable, std::int32_t deviceType,
                          std::int32_t lockGroup, std::int32_t, std::int32_t, std::int32_t,
                          std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool,
                          const QString&) override {
        // Noted before the refusal check, so that a test can see a refused attempt too.
        added.push_back(file);
        if (addResult != 0) {
            return addResult;
        }
        // The file also serves as the unit's PanelType, and the button count stays at Add's
        // default of 0.
        auto& info = Add(file, deviceType);
        info.strHwcFileName = file;
        info.bDeleteable = deletable;
        info.PanelLockGroup = lockGroup;
        address = info.lngVextraPortNumber;
        return 0;
    }
    // Returns a copy, so changes to it reach the view only through
    // SetZukPanelViewerInfoByDeviceAddress. An address without a unit gives a default record
    // instead of an error.
    udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t a) const override {
        return a >= 1 && a <= Panels() ? units.at(static_cast<std::size_t>(a - 1))
                                       : udtTAVPanelViewer_PanelInfo{};
    }
    udtTAVPanelViewer_PanelInfo GetZukPanelViewerInfoOfFirstDeviceInProject() const override {
        return units.empty() ? udtTAVPanelViewer_PanelInfo{} : units.front();
    }
    std::int32_t
    SetZukPanelViewerInfoByDeviceAddress(std::int32_t a,
                                         const udtTAVPanelViewer_PanelInfo& info) override {
        // Checked before Unit is called, because Unit would throw for such an address; callers of
        // this interface get a result of 1 instead.
        if (a < 1 || a > Panels()) {
            return 1;
        }
        // Only the port number, the lock group and the extension connector fields are taken over.
        // Type, file name, button data and the deletable flag keep their old values, whatever the
        // caller's record says.
        auto& unit = Unit(a);
        unit.lngVextraPortNumber = info.lngVextraPortNumber;
        unit.PanelLockGroup = info.PanelLockGroup;
        unit.ExtConnector1 = info.ExtConnector1;
        unit.ExtConnector2 = info.ExtConnector2;
        unit.ExtConnector3 = info.ExtConnector3;
        unit.ExtConnector4 = info.ExtConnector4;
        unit.nExtensionConnectors = info.nExtensionConnectors;
        return 0;
    }
    udtZukBaseElement_ScanCodeInfo GetZukBaseElementInfo(std::int32_t a,
                                                         std::int32_t k) const override {
        // Looked up with find because the method is const and a read must not create an entry. A
        // key that was never written gives a default record.
        const auto it = keys.find({a, k});
        return it == keys.end() ? udtZukBaseElement_ScanCodeInfo{} : it->second;
    }
    std::int32_t SetZukBaseElementInfo(std::int32_t a, std::int32_t k,
                                       const udtZukBaseElement_ScanCodeInfo& record) override {
        if (a < 1 || a > Panels()) {
            return 1;
        }
        // Replaces an earlier record for the same key. Only the address is checked against the
        // units; the element number is stored as given.
        keys[{a, k}] = record;
        return 0;
    }
    std::int32_t UpdatePanelLockGroup_ExtensionUnit(std::int32_t a) override {
        extensionUpdates.push_back(a);
        return 0;
    }
};

// A user hive of the test's own: test cases run in parallel and must not see each other's options.
class PrivateUserHive {
public:
    PrivateUserHive() : m_env("XDG_CONFIG_HOME", m_dir.path()) {}

private:
    // Declared before m_env on purpose: members are built in this order, so the path exists when
    // m_env reads it, and they are destroyed in reverse, so the folder outlives the variable that
    // names it.
    QTemporaryDir m_dir;
    tav::testing::ScopedEnv m_env;
};

// An installation of the test's own: the repository's data linked in, with a templates folder
// and a target systems folder the test may add to.
class PrivateInstallation {
public:
    PrivateInstallation() : m_env("TAVORA_ROOT", m_dir.path() + QStringLiteral("/")) {
        const QString data = QStringLiteral(TAV_SOURCE_DATA_DIR);
        QDir root(m_dir.path());
        // These folders are linked whole, so writing through them would reach the repository's own
        // data. Tests add files only below Templates and Targetsystems.
        for (const char* name : {"Language", "Registry", "Help"}) {
            QFile::link(data + QLatin1Char('/') + QLatin1String(name),
                        root.filePath(QLatin1String(name)));
        }
        // Real folders, not links, so that added files stay in the temporary directory. This also
        // creates the Tavora folder, which has to exist before the Hardware link is placed in it.
        root.mkpath(QStringLiteral("Tavora/Templates"));
        root.mkpath(QStringLiteral("Tavora/Targetsystems"));
        QFile::link(data + QStringLiteral("/Tavora/Hardware"),
                    root.filePath(QStringLiteral("Tavora/Hardware")));
        QDir systems(data + QStringLiteral("/Tavora/Targetsystems"));
        // Linked entry by entry because the folder itself is real: the repository's target systems
        // then stand beside those that AddTargetSystem writes.
        for (const QString& name :
             systems.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile::link(systems.filePath(name), TargetSystems() + name);
        }
    }
    QString Root() const { return m_dir.path() + QStringLiteral("/"); }
    QString Templates() const { return Root() + QStringLiteral("Tavora/Templates/"); }
    QString TargetSystems() const { return Root() + QStringLiteral("Tavora/Targetsystems/"); }
    // A copy of a target system with its MULTIPANEL value replaced.
    void AddTargetSystem(const QString& name, const QString& from, int multiPanel) {
        QFile source(TargetSystems() + from + QStringLiteral(".tsy"));
        source.open(QIODevice::ReadOnly);
        QByteArray bytes = source.readAll();
        // Replaces the text from the key up to, but not including, the carriage return, so the
        // line end survives. With -1 the line becomes MULTIPANEL=-1. The source file must contain
        // the key followed by a carriage return.
        const int at = bytes.indexOf("MULTIPANEL=");
        const int end = bytes.indexOf('\r', at);
        bytes.replace(at, end - at, "MULTIPANEL=" + QByteArray::number(multiPanel));
        // Use a name that is not among the linked systems, since opening a link for writing would
        // write to the file it points to.
        QFile target(TargetSystems() + name + QStringLiteral(".tsy"));
        target.open(QIODevice::WriteOnly);
        target.write(bytes);
    }
    // The two bytes are just content for a file that is listed by name. Opening for writing
    // truncates, so adding the same name twice leaves one template.
    void AddTemplate(const QString& name) {
        QFile file(Templates() + name);
        file.open(QIODevice::WriteOnly);
        file.write("PK");
    }

private:
    QTemporaryDir m_dir;
    tav::testing::ScopedEnv m_env;
};

// The machine's defaults copied into the private user hive, then one option set.
inline void SetOption(model::enumZukOption option, bool on) {
    const model::clsRegistry registry;
    // The copy runs only while the user hive has no options key, so a second call keeps the
    // options set by an earlier one. A PrivateUserHive must already exist, or the calls would work
    // on the real user's options.
    if (!registry.KeyExists(model::HKEY_CURRENT_USER, model::clsRegistry::KeyOptions)) {
        registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, model::clsRegistry::KeyOptions,
                             model::HKEY_CURRENT_USER, model::clsRegistry::KeyOptions);
        registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, model::clsRegistry::KeyParameters,
                             model::HKEY_CURRENT_USER, model::clsRegistry::KeyParameters);
    }
    // Options are stored as the texts 1 and 0, not as numbers.
    registry.WriteValue(model::HKEY_CURRENT_USER, model::clsRegistry::KeyOptions,
                        model::clsRegistry::OptionValueName(option),
                        on ? QStringLiteral("1") : QStringLiteral("0"));
}

// The dialog under a plain title bar with its caption (the test X server draws none), saved
// as <name>.png in the screenshot folder.
inline QString SaveDialogPicture(QWidget& dialog, const QString& name) {
    constexpr int kTitle = 24;
    const QImage body = dialog.grab().toImage();
    // Leaves one pixel at the left, the right and the bottom for the gray frame: a 400 by 300 body
    // gives a 402 by 325 picture.
    QImage picture(body.width() + 2, body.height() + kTitle + 1, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    QPainter painter(&picture);
    painter.fillRect(QRect(1, 0, body.width(), kTitle), QColor(0x3c, 0x5a, 0x82));
    painter.setPen(Qt::white);
    // Starts at 9 and is 16 narrower than the body, which leaves 8 pixels free at either end of
    // the bar.
    painter.drawText(QRect(9, 0, body.width() - 16, kTitle), Qt::AlignVCenter | Qt::AlignLeft,
                     dialog.windowTitle());
    painter.drawImage(1, kTitle, body);
    // Painting must be finished before the image is saved, and the painter object itself lives
    // until the function returns.
    painter.end();
    const QString path = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR) +
                                                        QStringLiteral("/screenshots")) +
                         QLatin1Char('/') + name + QStringLiteral(".png");
    picture.save(path);
    return path;
}

} // namespace tav::editor::test
