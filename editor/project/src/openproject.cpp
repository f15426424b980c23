// Opening a project: close the current one, unpack the file into the emptied temp folder, read
// the description into the project record, add every unit to its channel and hand each key
// down into it.
#include "project/projectfiles.h"

#include "project/frmprogress.h"
#include "project/keyfile.h"
#include "project/legacyfiles.h"
#include "project/projectformat.h"
#include "projectsupport.h"
#include "projecttext.h"

#include <common/inireader.h>
#include <editorstate/projectstate.h>
#include <editorstate/tempfolder.h>
#include <element/helpscale.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <platform/files.h>

#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QProgressBar>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>

namespace tav::project {

namespace {

constexpr std::int32_t kTextOpenTitle = 5700;
constexpr std::int32_t kTextProjectFilter = 5701;
constexpr std::int32_t kTextOldFileVersion = 10668;
constexpr std::int32_t kTextNewerFileVersion = 10739;
constexpr std::int32_t kTextOpenFailed = 10741;
constexpr std::int32_t kTextStartingOpen = 10742;
constexpr std::int32_t kTextNotSupported = 10962;
constexpr std::int32_t kTextDiskFull = 5813;
constexpr std::int32_t kTextAddPanel1 = 5800;
constexpr std::int32_t kTextAddPanel2 = 5801;
constexpr std::int32_t kTextAddPanel3 = 5802;
constexpr std::int32_t kTextAddPanel5 = 10761;
constexpr std::int32_t kTextAddPanel6 = 10767;
constexpr std::int32_t kTextAddPanel7 = 10836;
constexpr std::int32_t kTextAddPanel8 = 10843;
constexpr std::int32_t kTextAddPanelOther = 10762;
constexpr std::int32_t kHelpContextAddPanel = 2605;
// Unpacking and adding the units share this one range; the units' step is worked out from what
// unpacking leaves of it.
constexpr int kOpenBarMaximum = 100;

// Ends the open in its failure handler.
struct OpenFailure {
    // Silent is for cases where the user cancelled, declined or has already seen a message, and
    // also for a version that is not a number. The other kinds choose the text shown after the
    // form is gone.
    enum class Kind { Silent, NotSupported, DiskFull, Other };
    Kind kind = Kind::Other;
    QString description;
};

// Turns a nonzero AddPanel result into the number of its message. Results 6 and 10 share one text,
// and any value not listed, such as the 4 that OpenProject passes for a missing channel or a
// malformed entry, gets the general one.
std::int32_t AddPanelText(std::int32_t result) {
    switch (result) {
    case 1:
        return kTextAddPanel1;
    case 2:
        return kTextAddPanel2;
    case 3:
        return kTextAddPanel3;
    case 5:
        return kTextAddPanel5;
    case 6:
    case 10:
        return kTextAddPanel6;
    case 7:
        return kTextAddPanel7;
    case 8:
        return kTextAddPanel8;
    default:
        return kTextAddPanelOther;
    }
}

// The key file's bytes; "" when there is none or it cannot be read.
QByteArray ReadKeyFile(const QString& path, std::int32_t keys) {
    if (path.isEmpty()) {
        return {};
    }
    // Bounds the read by the number of keys the unit has, with room for at least one. A shorter
    // file just returns fewer bytes, and DecodeKey then reports the first incomplete key.
    const std::size_t limit = static_cast<std::size_t>(std::max(keys, 1)) * keyfile::KeySize;
    // A longer file holds keys no element takes; only the ones needed are read.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.read(static_cast<qint64>(limit));
}

} // namespace

// Runs the whole open in numbered steps. Anything that makes the project unusable is thrown and
// ends in the common cleanup at the bottom, while a unit that cannot be added is reported and
// skipped. The order matters: the temp folder is emptied before unpacking, the settings are read
// before the channels are set up, and the project is marked open only once everything is loaded.
void ProjectFiles::OpenProject(const QString& strProjectFile) {
    auto& state = editor::editorState();
    auto& project = state.gudtProject;

    // 1. Close the current project.
    const std::int32_t closed = CloseProject(true);
    // Any result other than 0 or 1 stops here, ahead of the try block, so the cleanup that clears
    // the channels and the project record does not run.
    if (closed != 0 && closed != 1) {
        return;
    }

    // Declared outside the try block so that the catch blocks can delete the form. The QPointer
    // turns null if the form is destroyed elsewhere, for instance along with its owner, and
    // deleting a null pointer does nothing.
    QPointer<frmOpen> form;
    try {
        // 2.
        m_host.ClearOutput();
        m_unzip = std::make_unique<cUnzip>();
        m_host.SetGUIState(0, -1, -1);
        // Events are processed several times during the open; with the host disabled, the user
        // cannot start another command in the middle of it. Success and failure both have to
        // enable it again.
        m_host.SetEnabled(false);
        m_host.SetHourglass(true);
        m_host.ProcessEvents();

        // 3. A fresh temp folder: no file of an earlier project may be taken for this one.
        QString error;
        const auto temp = PreparedTempFolder(&error);
        if (!temp) {
            throw OpenFailure{OpenFailure::Kind::Other, error};
        }
        // Has to happen before unpacking, since later steps look files up in this folder by name
        // alone and would accept a leftover.
        if (editor::EmptyTempFolder(&error) != 0) {
            throw OpenFailure{OpenFailure::Kind::Other, error};
        }

        // 4. The file.
        QString path = strProjectFile;
        // The file dialog appears only when the caller gave no path, and only a path chosen there
        // is remembered as the default folder.
        if (path.isEmpty()) {
            dialogs::FileRequest request;
            request.mode = dialogs::FileMode::Open;
            request.title = Text(kTextOpenTitle);
            request.folder = DefaultProjectFolder();
            request.filter = Text(kTextProjectFilter) + QStringLiteral("|*.tvp");
            request.defaultSuffix = QStringLiteral("tvp");
            path = dialogs::pickFile(m_host.Window(), request);
            if (path.isEmpty()) {
                // Cancelling still goes through the failure handler, which is needed to enable the
                // host again and restore the cursor.
                throw OpenFailure{OpenFailure::Kind::Silent, {}};
            }
            RememberProjectFolder(path);
        }
        project.Data.strProjectPath = path;
        // The output file sits beside the project: "demo.tvp" leads to "demo.lyt".
        project.Data.strOutputFilePath = ChangeExtension(path, QStringLiteral("lyt"));

        // 5.
        form = new frmOpen(m_host.Window());
        form->labNameOftheProject->setText(ProjectProgressForm::LabelText(FileNameOf(path)));
        form->labActualPanel->setText(Text(kTextStartingOpen));
        // Set before unpacking starts, because the progress callback moves the bar and Advance
        // stops at this maximum.
        form->prbProgressBar->setMaximum(kOpenBarMaximum);
        form->ShowModeless();

        // 6. Unpack; the archive must unpack whole.
        m_unzip->setZipFile(path);
        m_unzip->UnzipFolder = *temp;
        m_unzip->OverwriteExisting = true;
        m_unzip->PromptToOverwrite = false;
        m_unzip->Progress = [&form]() {
            // The form can vanish while events are processed, so the pointer is tested on each
            // call.
            if (form) {
                form->Advance(1);
            }
        };
        // Checked beforehand so that a missing file gives the system's "no such file" text
        // together with the path.
        if (!QFileInfo(path).isFile()) {
            throw OpenFailure{OpenFailure::Kind::Other,
                              QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral(": ") +
                                  path};
        }
        // A true result means failure here. A full disk is told apart because it has its own
        // message.
        if (m_unzip->Unzip()) {
            const ArchiveError& e = m_unzip->LastError();
            throw OpenFailure{e.isDiskFull() ? OpenFailure::Kind::DiskFull
                                             : OpenFailure::Kind::Other,
                              e.Description()};
        }
        // Everything after this is driven by the description, so an archive that unpacks without
        // one cannot be opened.
        const QString descriptionPath = FindInFolder(*temp, QString::fromLatin1(kDescriptionFile));
        if (descriptionPath.isEmpty()) {
            throw OpenFailure{OpenFailure::Kind::Other,
                              QString::fromLatin1(kDescriptionFile) + QStringLiteral(": missing")};
        }
        const DescriptionReader description(descriptionPath);

        // 7. The format version.
        if (const auto version = description.FileVersion()) {
            // A description without a version skips these checks and the open goes on; one whose
            // version is not a number ends it without a message.
            bool isNumber = false;
            const int n = version->trimmed().toInt(&isNumber);
            if (!isNumber) {
                throw OpenFailure{OpenFailure::Kind::Silent, {}};
            }
            // An older format opens only if the user agrees, a newer one is refused outright, and
            // the current version passes both tests.
            if (n <= kCurrentFileVersion - 1) {
                if (dialogs::messageBox(m_host.Window(), {dialogs::Icon::Critical,
                                                          Text(kTextTitleMain),
                                                          Text(kTextOldFileVersion),
                                                          dialogs::Buttons::YesNo,
                                                          dialogs::Button::None,
                                                          {}}) != dialogs::Button::Yes) {
                    throw OpenFailure{OpenFailure::Kind::Silent, {}};
                }
            } else if (n >= kCurrentFileVersion + 1) {
                ShowError(m_host.Window(), kTextTitleMain, Text(kTextNewerFileVersion));
                throw OpenFailure{OpenFailure::Kind::Silent, {}};
            }
        }

        // 8. The project is named after its file.
        project.Data.strProjectName = FileNameOf(path);
        // The file may have been renamed since it was saved. The new name is also written to the
        // unpacked description, so that it agrees with the project record.
        if (description.ProjectName() != project.Data.strProjectName) {
            common::clsIniReader ini;
            ini.setSeparator(QStringLiteral("="));
            ini.WriteKey(descriptionPath, QStringLiteral("INFO"), QStringLiteral("PROJECTNAME"),
                         project.Data.strProjectName);
        }
        m_host.SetChannelWindow1Caption(project.Data.strProjectName);

        // 9. The count of units and the bar's step.
        int total = 0;
        for (int c = 1; c <= kMaxChannels; ++c) {
            total += description.CountPanelEntries(c);
        }
        // Shares what unpacking left of the bar among the units, plus one part for the finish.
        // With the bar at 20 and 7 units, the step is 80 / 8 = 10. The added 1 also prevents a
        // division by zero for a project without units. With very many units the step can round to
        // 0, and the bar then stands still until the finish fills it.
        const int step = static_cast<int>(std::nearbyint(
            double(form->prbProgressBar->maximum() - form->prbProgressBar->value()) / (total + 1)));

        // 10. The settings, each on its own.
        project.Data.blnModified = editor::kFalse;
        project.Data.blnCompiled = editor::kFalse;
        QStringList warnings;
        // Settings that cannot be taken add a warning instead of ending the open; the warnings go
        // to the debug output below.
        description.ReadSettings(project.Settings, project.Data.lngLinkConnectors, warnings);
        for (const QString& w : warnings) {
            m_host.DebugOutput(w);
        }

        // 11.
        if (project.Settings.lngHPXEnabled == 0) {
            throw OpenFailure{OpenFailure::Kind::NotSupported, {}};
        }

        // 12.
        for (int c = 1; c <= kMaxChannels; ++c) {
            // The host may have no channel for a number, so each pointer is tested before use.
            if (ProjectChannel* channel = m_host.Channel(c)) {
                channel->setTargetSystem(project.Settings.strTargetSystem);
                channel->setHPXEnabled(project.Settings.lngHPXEnabled == 1);
            }
        }

        // 13, 14.
        LegacyContext legacy{*temp, [this](const QString& line) { m_host.DebugOutput(line); },
                             m_host.Window(), m_host.ProgramVersion()};
        // Both calls use the unpacked files and run ahead of the units, so installed files are
        // brought up to date before the first AddPanel.
        RefreshTargetSystem(project.Settings.strTargetSystem, legacy);
        InstallLegendStrips(description.LegendStrips(), legacy);

        // 15. The units.
        const double scale = element::GetDpiScaleFactor();
        int begun = 0;
        // At least one channel is read, even if the settings give a connector count of 0.
        const int channels = std::max(1, project.Data.lngLinkConnectors);
        for (int c = 1; c <= channels; ++c) {
            ProjectChannel* channel = m_host.Channel(c);
            // Stored address (entry number) -> address the unit was given; 0 for a skipped one.
            QMap<std::int32_t, std::int32_t> addresses;
            bool skipped = false;
            for (int j = 1; j <= kMaxPanelKeys; ++j) {
                PanelEntryRead read = description.PanelEntry(c, j);
                // Entries are numbered without gaps, so the first missing one ends the channel. A
                // malformed entry is different: it is reported, and the loop goes on to the next.
                if (read.status == PanelEntryRead::Status::Missing) {
                    break;
                }
                m_host.ProcessEvents();
                // Progress moves before the unit is added, so a skipped unit takes its share of
                // the bar too.
                form->Advance(step);
                ++begun;
                form->labActualPanel->setText(QStringLiteral("%1/%2").arg(total).arg(begun));
                m_host.ProcessEvents();

                // Reports one unit and lets the open continue. Recording address 0 for the entry
                // and setting skipped is what makes the connector pass after the loop run.
                auto reportFailure = [&](std::int32_t result, const QString& name) {
                    const QString text = Text(AddPanelText(result)) + QStringLiteral("(") + name +
                                         QStringLiteral(")");
                    ShowError(m_host.Window(), kTextTitleMessage, text, kHelpContextAddPanel);
                    m_host.DebugOutput(text);
                    addresses.insert(j, 0);
                    skipped = true;
                };
                // Comes before the test for a malformed entry, so without a channel each entry is
                // reported by its hardware file name.
                if (channel == nullptr) {
                    reportFailure(4, read.entry.strHwcFileName);
                    continue;
                }
                if (read.status == PanelEntryRead::Status::Malformed) {
                    reportFailure(4, read.value + QStringLiteral(": ") + read.reason);
                    continue;
                }
                udtProjectPanelEntry& e = read.entry;
                const std::int32_t x = OpenedPosition(e.lngPosX, state.gintZoomFactor, scale);
                const std::int32_t y = OpenedPosition(e.lngPosY, state.gintZoomFactor, scale);
                // May change the name in the entry from .HWC to .tvd, so it has to run before the
                // revision check and before the path for AddPanel is built.
                ConvertLegacyHardwareFile(e.strHwcFileName, legacy);
                CheckLibraryRevision(e.strHwcFileName, legacy);
                if (!e.strExtOptHwcFileName.isEmpty()) {
                    ConvertLegacyHardwareFile(e.strExtOptHwcFileName, legacy);
                    CheckLibraryRevision(e.strExtOptHwcFileName, legacy);
                }
                auto inTemp = [&](const QString& name) {
                    const QString found = FindInFolder(*temp, name);
                    // If the file is not found, the plain joined path is used, so that AddPanel
                    // still gets a full path and its result decides how the unit is reported.
                    return found.isEmpty() ? JoinPath(*temp, name) : found;
                };
                std::int32_t address = 0;
                // Fills in address, which can differ from the entry number j once an earlier entry
                // was skipped. The four connected panels are passed as stored and may therefore
                // need correcting after the loop.
                const std::int32_t result = channel->AddPanel(
                    inTemp(e.strHwcFileName), state.gintZoomFactor, x, y, address, !e.bFixed,
                    e.DeviceType, e.PanelLockGroup, e.ConnectedPanel[0], e.ConnectedPanel[1],
                    e.ConnectedPanel[2], e.ConnectedPanel[3], 0, 0, 0, true,
                    e.strExtOptHwcFileName.isEmpty() ? QString() : inTemp(e.strExtOptHwcFileName));
                if (result != 0) {
                    reportFailure(result, e.strHwcFileName);
                    // Leaves before the keys are read, as there is no unit to give them to.
                    continue;
                }
                addresses.insert(j, address);

                // The keys. A key the file lacks keeps the definition the unit loaded with.
                const auto info = channel->GetZukPanelViewerInfoByDeviceAddress(address);
                const QString keyFileName = KeyFileName(c, j);
                // The key file is found by the stored channel and entry number, not by the new
                // address.
                const QByteArray keys =
                    ReadKeyFile(FindInFolder(*temp, keyFileName), info.lngButtons);
                std::int32_t keysRead = 0;
                for (std::int32_t k = 1; k <= info.lngButtons; ++k) {
                    const auto key = DecodeKey(keys, k);
                    // Keys lie one after another, so once one is incomplete no later one can be
                    // complete. With 10 buttons and 6 whole keys in the file, keys 7 to 10 are
                    // left alone and the message says 6 of 10.
                    if (!key) {
                        break;
                    }
                    channel->SetZukBaseElementInfo(address, k, *key);
                    ++keysRead;
                }
                if (keysRead < info.lngButtons) {
                    m_host.DebugOutput(QStringLiteral("%1 (%2): %3 of %4 keys found in %5; the "
                                                      "others keep their definitions.")
                                           .arg(e.strHwcFileName)
                                           .arg(address)
                                           .arg(keysRead)
                                           .arg(info.lngButtons)
                                           .arg(keyFileName));
                }
            }
            // After a skipped entry the later units have lower addresses than stored: their
            // connectors are pointed at the units' new addresses (0 for a skipped unit).
            if (skipped && channel != nullptr) {
                for (auto it = addresses.cbegin(); it != addresses.cend(); ++it) {
                    // The entry was skipped, so no unit has connectors to correct.
                    if (it.value() == 0) {
                        continue;
                    }
                    // This is a local copy. Changes made through ExtConnector reach the channel
                    // only when the record is set again below.
                    auto info = channel->GetZukPanelViewerInfoByDeviceAddress(it.value());
                    bool changed = false;
                    for (int k = 1; k <= 4; ++k) {
                        auto* connector = info.ExtConnector(k);
                        // Zero stands for no connection and stays as it is.
                        if (connector->lngConnectedPanel != 0) {
                            // The stored number is the key into the map; a number that matches no
                            // entry also becomes 0, which clears the connection.
                            const std::int32_t now =
                                addresses.value(connector->lngConnectedPanel, 0);
                            // Compared before the new value is stored, and earlier changes are
                            // kept, so one altered connector out of four is enough to write the
                            // record back.
                            changed = changed || now != connector->lngConnectedPanel;
                            connector->lngConnectedPanel = now;
                        }
                    }
                    if (changed) {
                        channel->SetZukPanelViewerInfoByDeviceAddress(it.value(), info);
                        m_host.DebugOutput(
                            QStringLiteral("%1 (%2): connectors renumbered after a skipped unit.")
                                .arg(FileNameOf(info.strHwcFileName))
                                .arg(it.value()));
                    }
                }
            }
        }

        // 16. Finish.
        editor::UpdateFixedPanel(state, model::clsTargetSystem());
        // Rounded steps seldom add up to exactly the maximum, so the bar is filled here.
        form->prbProgressBar->setValue(form->prbProgressBar->maximum());
        m_host.ActivateChannelWindow1();
        m_host.ProcessEvents();
        m_host.SetGUIState(-1, -1, -1);
        m_host.SetEnabled(true);
        m_host.SetHourglass(false);
        m_host.Focus();
        m_host.RefreshAllSystemCreators();
        // Set only at this late point; a failure in any earlier step never leaves the record
        // marked as open.
        project.Data.blnProjectOpen = editor::kTrue;
        m_host.ShowFirstLinkConnector();
        m_host.UpdateStatusBar();
        m_host.UpdateProjectNameInCaption();
        AddProject2Menu();
        delete form;
        // Returning here keeps a successful open out of the cleanup below, which would clear the
        // units just added.
        return;
    } catch (const OpenFailure& failure) {
        // The form goes before any message is shown, so that it does not stay on screen behind or
        // over the message box.
        delete form;
        switch (failure.kind) {
        case OpenFailure::Kind::Silent:
            break;
        case OpenFailure::Kind::NotSupported:
            ShowError(m_host.Window(), kTextTitleMessage,
                      Text(kTextOpenFailed) + QLatin1Char(' ') + Text(kTextNotSupported));
            break;
        case OpenFailure::Kind::DiskFull:
            ShowError(m_host.Window(), kTextTitleMessage,
                      Text(kTextOpenFailed) + QLatin1Char(' ') + Text(kTextDiskFull));
            break;
        case OpenFailure::Kind::Other:
            ShowError(m_host.Window(), kTextTitleMessage,
                      Text(kTextOpenFailed) + QLatin1Char(' ') + failure.description);
            break;
        }
    } catch (const std::exception& e) {
        delete form;
        ShowError(m_host.Window(), kTextTitleMessage,
                  Text(kTextOpenFailed) + QLatin1Char(' ') + QString::fromLocal8Bit(e.what()));
    }
    // The failure handler: no unit or file of a failed open may stay for a later project.
    editor::EmptyTempFolder();
    m_host.SetEnabled(true);
    m_host.SetHourglass(false);
    m_host.SetGUIState(0, -1, -1);
    // Covers all channels, not just those the project uses, because the failure may have come
    // after some units were already added.
    for (int c = 1; c <= kMaxChannels; ++c) {
        if (ProjectChannel* channel = m_host.Channel(c)) {
            channel->Clear();
        }
    }
    m_host.EnableFileCommands();
    // Drops the path, name and settings that the steps above had already written to the project
    // record.
    ResetProjectRecord();
}

} // namespace tav::project
