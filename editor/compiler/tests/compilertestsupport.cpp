/*
 * Stands in for the editor around a compiler run: it builds key records, keeps channels and units
 * in vectors, and hands them to a clsCompiler whose output path lies in a scratch folder. A test
 * adds channels and units, calls SetProject and then Build, and afterwards reads the output bytes,
 * the listing and the warning count. Lookups number channels, units and keys from 1; a number out
 * of range gives a null channel or a default record. State and fakes carry over between builds of
 * the same CompilerRun.
 */
#include "compilertestsupport.h"

#include <QDir>
#include <QFile>

namespace tav::compiler::test {

// NextValue ends up as the index of the closing 0xFF, one more than the number of bytes: E0 75 is
// stored as FF E0 75 FF with NextValue 3. The bytes and both markers must fit in Value.
udtZukBaseElement_ZUK_SCANCODE Codes(std::initializer_list<std::uint8_t> bytes) {
    udtZukBaseElement_ZUK_SCANCODE record;
    record.Value.fill(0);
    record.Value[0] = 0xFF;
    int i = 1;
    for (std::uint8_t b : bytes) {
        record.Value[static_cast<std::size_t>(i++)] = b;
    }
    record.Value[static_cast<std::size_t>(i)] = 0xFF;
    record.NextValue = i;
    return record;
}

udtZukBaseElement_ZUK_SCANCODE ManyCodes(int n) {
    udtZukBaseElement_ZUK_SCANCODE record;
    record.Value.fill(0);
    record.Value[0] = 0xFF;
    for (int i = 1; i <= n; ++i) {
        record.Value[static_cast<std::size_t>(i)] = 0x1C;
    }
    record.Value[static_cast<std::size_t>(n + 1)] = 0xFF;
    record.NextValue = n + 1;
    return record;
}

udtZukBaseElement_ScanCodeInfo NewKey(element::enumZukBaseElementType type) {
    udtZukBaseElement_ScanCodeInfo key;
    key.enumBaseElementType = type;
    key.enumWizardButtonType = element::ManuallyDefined;
    for (int layer = 1; layer <= 4; ++layer) {
        *key.LEDTypeLayer(layer) = element::LedNotEnabled;
    }
    key.lngLedHardwareNumber = -1;
    key.lngButtonHardwareNumber = -1;
    key.lngKeyHardwareNumber = -1;
    for (int position = 1; position <= 7; ++position) {
        *key.KeyHardwareNumber(position) = -1;
    }
    return key;
}

// The reference points into the units vector, so a later AddUnit on this channel can move the
// units and leave it dangling; finish one unit before adding the next. The size is read after the
// insert, which gives the first unit port number 1.
FakeUnit& FakeChannel::AddUnit(const QString& hwcFile, std::int32_t panelLockGroup) {
    FakeUnit& unit = units.emplace_back();
    unit.info.strHwcFileName = hwcFile;
    unit.info.PanelLockGroup = panelLockGroup;
    unit.info.lngVextraPortNumber = static_cast<std::int32_t>(units.size());
    return unit;
}

udtTAVPanelViewer_PanelInfo
FakeChannel::GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) {
    // The hook runs before the range check and the copy, so whatever it changes in the units
    // already shows in the record returned.
    if (onUnitRead) {
        onUnitRead(lngDeviceAddress);
    }
    if (lngDeviceAddress < 1 || lngDeviceAddress > Panels()) {
        return {};
    }
    udtTAVPanelViewer_PanelInfo info = units[static_cast<std::size_t>(lngDeviceAddress - 1)].info;
    // Counted from the keys on each read, so a test can push keys without keeping lngButtons in
    // step.
    info.lngButtons = static_cast<std::int32_t>(
        units[static_cast<std::size_t>(lngDeviceAddress - 1)].keys.size());
    return info;
}

udtZukBaseElement_ScanCodeInfo FakeChannel::GetZukBaseElementInfo(std::int32_t address,
                                                                  std::int32_t l) {
    if (address < 1 || address > Panels()) {
        return {};
    }
    const FakeUnit& unit = units[static_cast<std::size_t>(address - 1)];
    if (l < 1 || l > static_cast<std::int32_t>(unit.keys.size())) {
        return {};
    }
    return unit.keys[static_cast<std::size_t>(l - 1)];
}

// Each channel has its own heap object, so references returned earlier stay valid when the vector
// grows.
FakeChannel& FakeProject::AddChannel(const QString& keyword) {
    return *channels.emplace_back(std::make_unique<FakeChannel>(keyword));
}

CompilerChannel* FakeProject::Channel(int n) {
    if (n < 1 || n > static_cast<int>(channels.size())) {
        return nullptr;
    }
    return channels[static_cast<std::size_t>(n - 1)].get();
}

QString NumberText(std::int32_t id) {
    return QStringLiteral("<%1>").arg(id);
}

CompilerRun::CompilerRun() {
    EXPECT_TRUE(m_dir.isValid());
}

void CompilerRun::SetProject(const QString& name, const QString& targetSystem, int linkConnectors) {
    // OutputPath is built from m_name, so the name has to be stored before strOutputFilePath is
    // set.
    m_name = name;
    auto& data = state.gudtProject.Data;
    data.strProjectName = name;
    data.strProjectPath = m_dir.path() + u'/' + name + QStringLiteral(".tvp");
    data.strOutputFilePath = OutputPath();
    data.blnProjectOpen = editor::kTrue;
    data.lngLinkConnectors = linkConnectors;
    auto& settings = state.gudtProject.Settings;
    settings.strTargetSystem = targetSystem;
    settings.lngHPXEnabled = 1;
    settings.strOutputFileMajorVersion = QStringLiteral("01");
    settings.strOutputFileMinorVersion = QStringLiteral("00");
    project.caption = name;
}

std::int32_t CompilerRun::Build(editor::Flag waitForUser) {
    return Build(OrvLytBinding::Shared(), waitForUser);
}

std::int32_t CompilerRun::Build(OrvLytRoutines& lyt, editor::Flag waitForUser) {
    clsCompiler compiler({project, listing, mainWindow, dialogs, lyt, state,
                          [](std::int32_t id) { return NumberText(id); }});
    // Messages from earlier builds stay in the list; starting from this count reports only those
    // of the present run.
    const std::size_t before = unexpectedMessages.asked().size();
    const std::int32_t result = compiler.CompileOutputFile(waitForUser);
    warningCount = compiler.WarningCount();
    for (std::size_t i = before; i < unexpectedMessages.asked().size(); ++i) {
        ADD_FAILURE() << "unexpected message: " << unexpectedMessages.asked()[i].text.toStdString();
    }
    return result;
}

QByteArray CompilerRun::OutputBytes() const {
    QFile file(OutputPath());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << OutputPath().toStdString();
    return file.readAll();
}

QStringList CompilerRun::FolderEntries() const {
    // Hidden and system files are listed too, so a leftover temporary file shows up; subfolders
    // are not.
    return QDir(m_dir.path())
        .entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList CompilerRun::WarningLines() const {
    const QStringList lines = listing.text.split(QStringLiteral("\r\n"));
    QStringList warnings;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].endsWith(QStringLiteral(" <10764>"))) {
            // The line right after the heading is skipped: with the heading at index 4, lines are
            // taken from index 6 up to the first empty one. Without a heading the result is empty.
            for (qsizetype j = i + 2; j < lines.size() && !lines[j].isEmpty(); ++j) {
                warnings << lines[j];
            }
            break;
        }
    }
    return warnings;
}

} // namespace tav::compiler::test
