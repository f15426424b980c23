// The legend strip export of a display unit (a copy of its legend strips file from the hardware
// library into a folder of the user's choice), and the unit menu's items that reach it and the
// device properties dialog.
#include "panelview/ctltavpanelviewer.h"

#include "common/file.h"
#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <filesystem>
#include <system_error>

namespace tav::panelview {

namespace {

constexpr std::int32_t TextFolderPrompt = 10778;
constexpr std::int32_t TextExported = 10779;
constexpr std::int32_t TextNotExported = 10780;
constexpr std::int32_t TextTitle = 6002;
// The common application data folder.
constexpr std::int32_t CommonAppData = 35;

constexpr std::int32_t ExportDone = 0;
constexpr std::int32_t ExportNoSource = 1;
constexpr std::int32_t ExportFailed = 2;
constexpr std::int32_t ExportCancelled = 3;

std::filesystem::path LocalPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

std::int32_t ctlTAVPanelViewer::ExportLegendStrips(const QString& strFolderName,
                                                   QString& strExportFileName) {
    // 1., 2.
    QString folder = strFolderName;
    if (folder.isEmpty()) {
        const model::clsLanguage language;
        const QString start = model::clsRegistry().LoadTavoraUserSpecificParameters(
            model::enumZukWinEditProjectFolder);
        folder = common::File().DirectoryBrowser(
            this, language.LoadLanguageStringX(TextFolderPrompt), start);
    }
    if (folder.isEmpty()) {
        return ExportCancelled;
    }
    // 3. The name comes from a hardware description file, which may come with any project: it
    // names a file inside the library and inside the chosen folder, never a path.
    const std::optional<std::string> name = paths::safeName(m_LegendStrips.toStdString());
    if (!name) {
        return ExportNoSource;
    }
    const QString folderWithSlash =
        QString::fromStdString(paths::withTrailingSlash(folder.toStdString()));

    // 4.
    const QString library = common::File().GetSpecialFolder(CommonAppData) +
                            QStringLiteral("Tavora/Hardware/LegendStrips");
    const std::optional<std::filesystem::path> source =
        paths::findInFolder(LocalPath(library), *name, paths::EntryKind::Files);
    std::error_code ec;
    if (!source || !std::filesystem::is_regular_file(*source, ec)) {
        return ExportNoSource;
    }

    // 5. The copy replaces an existing file of that name only once it is complete.
    strExportFileName = folderWithSlash + QString::fromStdString(*name);
    const std::optional<std::string> bytes = files::readAll(*source, ec);
    if (!bytes || !files::atomicWrite(LocalPath(strExportFileName), *bytes, ec)) {
        return ExportFailed;
    }
    return ExportDone;
}

void ctlTAVPanelViewer::MenuExportLegendStrips() {
    QString file;
    const std::int32_t result = ExportLegendStrips(QString(), file);
    if (result == ExportCancelled) {
        return;
    }
    const model::clsLanguage language;
    const QString title = language.LoadLanguageStringX(TextTitle);
    if (result == ExportDone) {
        dialogs::information(this, title,
                             language.LoadLanguageStringX(TextExported) + QLatin1Char(' ') + file);
    } else {
        dialogs::critical(this, title, language.LoadLanguageStringX(TextNotExported));
    }
}

void ctlTAVPanelViewer::connectDeviceMenuItems() {
    const auto on = [this](const char* name, auto&& handler) {
        if (auto* action = m_PanelMenu->findChild<QAction*>(QString::fromLatin1(name),
                                                            Qt::FindDirectChildrenOnly)) {
            connect(action, &QAction::triggered, this, handler);
        }
    };
    on("MNU_POPUP_PANEL_LEGENDSTRIPS", [this] { MenuExportLegendStrips(); });
    on("MNU_POPUP_PANEL_PROPERTIES", [this] { ShowDevicePropertiesDialog(); });
}

} // namespace tav::panelview
