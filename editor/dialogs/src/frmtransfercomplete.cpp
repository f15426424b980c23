/*
 * Reports how a transfer ended and, after a success on a target system that needs it, offers a
 * restart. Load turns the transfer result and the project's target system into texts and visible
 * buttons, and both ways of showing the dialog call it first: ShowOverOwner uses the owned,
 * self-deleting window, ExecOverOwner a modal run. The restart button saves the project through
 * the caller's callback before it asks for the restart.
 */
#include "editordialogs/frmtransfercomplete.h"

#include "buildtransfersupport.h"

#include "model/clslanguage.h"
#include "model/clstargetsystem.h"
#include "platform/dialogs.h"
#include "platform/restart.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tav::editordialogs {

namespace {
constexpr int kTextTransfer = 5501;
constexpr int kTextTransferred = 5513;
constexpr int kTextRestartNeeded = 5514;
constexpr int kTextNotTransferred = 5533;
constexpr int kTextRestart = 10832;
constexpr int kTextOK = 100;
} // namespace

frmTransferComplete::frmTransferComplete(QWidget* owner, std::function<std::int32_t()> saveProject,
                                         editor::EditorState& state, std::function<bool()> restart)
    : QDialog(nullptr), m_owner(owner), m_saveProject(std::move(saveProject)), m_state(state),
      m_restart(std::move(restart)) {
    setObjectName(QStringLiteral("frmTransferComplete"));
    setAttribute(Qt::WA_DeleteOnClose);
    SetUpDialog(*this, DialogKind::Owned, 400, 150);
    setWindowTitle(QStringLiteral("@%1").arg(kTextTransfer));
    // A caller may pass its own restart function; without one the platform's is used, so m_restart
    // can be called in either case.
    if (!m_restart) {
        m_restart = [] { return restart::requestRestart() == restart::Result::Requested; };
    }
    picture = new QLabel(this);
    picture->setGeometry(14, 14, 32, 32);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    labStatusMessage = AddLabel(this, QString(), 64, 0, 324, 36, true);
    labRebootMessage = AddLabel(this, QString(), 64, 52, 324, 40);
    cmdReboot = new QPushButton(QStringLiteral("@%1").arg(kTextRestart), this);
    cmdReboot->setGeometry(212, 112, 84, 26);
    cmdOK = new QPushButton(QStringLiteral("@%1").arg(kTextOK), this);
    cmdOK->setGeometry(304, 112, 84, 26);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmTransferComplete::OK_Click);
    connect(cmdReboot, &QPushButton::clicked, this, &frmTransferComplete::Reboot_Click);
}

void frmTransferComplete::Load() {
    const model::clsLanguage language;
    const auto moveStatus = [this](int twips) {
        labStatusMessage->move(labStatusMessage->x(), TwipsToPixels(twips));
    };
    labStatusMessage->show();
    cmdOK->show();
    cmdOK->setEnabled(true);
    // Only 1 counts as success; every other value, 0 included, shows the warning.
    const bool success = m_state.glngTransferResult == 1;
    // The target system is asked only after a success, as && stops at the first false.
    const bool offerRestart = success && model::clsTargetSystem().RebootAfterDownload(
                                             m_state.gudtProject.Settings.strTargetSystem) == 1;
    if (success) {
        labStatusMessage->setText(language.LoadLanguageStringX(kTextTransferred));
        if (offerRestart) {
            labRebootMessage->setText(language.LoadLanguageStringX(kTextRestartNeeded));
            // The message moves up to 120 twips to leave room for the restart text below; alone it
            // sits lower, at 500.
            moveStatus(120);
        } else {
            moveStatus(500);
        }
    } else {
        labStatusMessage->setText(language.LoadLanguageStringX(kTextNotTransferred));
        moveStatus(350);
        picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32));
    }
    labRebootMessage->setVisible(offerRestart);
    cmdReboot->setVisible(offerRestart);
    cmdReboot->setEnabled(offerRestart);
}

void frmTransferComplete::ShowOverOwner() {
    Load();
    ShowOwned(*this, m_owner);
}

int frmTransferComplete::ExecOverOwner() {
    Load();
    // The caller still holds the dialog after a modal run, so closing must not delete it, as the
    // constructor had arranged for the other case.
    setAttribute(Qt::WA_DeleteOnClose, false);
    LoadDialog(*this);
    return dialogs::execDialog(*this);
}

void frmTransferComplete::OK_Click() {
    // The owner is enabled before the dialog closes, so that it can take the focus back; a
    // disabled window could not.
    EnableOwner(m_owner);
    close();
}

void frmTransferComplete::Reboot_Click() {
    // A restart after a failed save would lose the user's changes.
    if (!m_saveProject || m_saveProject() != 0) {
        return;
    }
    m_restart();
}

} // namespace tav::editordialogs
