/*
 * Asks the user whether a transfer should go on, showing the project's target system beside the
 * connected one. Ask builds the dialog, has Load fill in the two names and runs it modally; the
 * answer comes back through gblnContinueTransfer in the shared editor state, not through the
 * dialog's result code. Load has to run before the dialog is shown, since it clears that flag and
 * fills the two labels that the constructor leaves empty.
 */
#include "editordialogs/frmtargetsystemconnectedsystem.h"

#include "buildtransfersupport.h"

#include "model/clslanguage.h"
#include "platform/dialogs.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace tav::editordialogs {

namespace {
constexpr int kTextNoTargetSystem = 5499;
constexpr int kTextCaption = 5522;
constexpr int kTextDescription = 5523;
constexpr int kTextSystems = 5524;
constexpr int kTextProject = 5525;
constexpr int kTextConnected = 5526;
constexpr int kTextHowToGoOn = 5527;
constexpr int kTextGoOn = 5528;
constexpr int kTextAbort = 5529;
constexpr int kTextOK = 100;
constexpr int kTextCancel = 101;

// Turns a text number into a placeholder, so 5522 becomes "@5522".
QString caption(int text) {
    return QStringLiteral("@%1").arg(text);
}
} // namespace

frmTargetSystemConnectedSystem::frmTargetSystemConnectedSystem(editor::EditorState& state)
    : QDialog(nullptr), m_state(state) {
    setObjectName(QStringLiteral("frmTargetSystemConnectedSystem"));
    SetUpDialog(*this, DialogKind::Question, 440, 290);
    setWindowTitle(caption(kTextCaption));
    picture = new QLabel(this);
    picture->setGeometry(16, 16, 32, 32);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32));
    labDescription = AddLabel(this, caption(kTextDescription), 60, 16, 364, 40);

    fraSystems = new QGroupBox(caption(kTextSystems), this);
    fraSystems->setGeometry(16, 64, 408, 76);
    AddLabel(fraSystems, caption(kTextProject), 12, 24, 100, 20);
    labTargetSystem = AddLabel(fraSystems, QString(), 116, 24, 280, 20);
    AddLabel(fraSystems, caption(kTextConnected), 12, 48, 100, 20);
    labConnectedSystem = AddLabel(fraSystems, QString(), 116, 48, 280, 20);

    fraErrorHandling = new QGroupBox(caption(kTextHowToGoOn), this);
    fraErrorHandling->setGeometry(16, 148, 408, 80);
    optErrorHandling[0] = new QRadioButton(caption(kTextAbort), fraErrorHandling);
    optErrorHandling[0]->setGeometry(12, 24, 380, 22);
    optErrorHandling[1] = new QRadioButton(caption(kTextGoOn), fraErrorHandling);
    optErrorHandling[1]->setGeometry(12, 48, 380, 22);
    // Abort is preselected, so pressing Enter on the default OK button without choosing stops the
    // transfer.
    optErrorHandling[0]->setChecked(true);

    cmdOK = new QPushButton(caption(kTextOK), this);
    cmdOK->setGeometry(248, 248, 84, 26);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(caption(kTextCancel), this);
    cmdCancel->setGeometry(340, 248, 84, 26);
    connect(cmdOK, &QPushButton::clicked, this, &frmTargetSystemConnectedSystem::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTargetSystemConnectedSystem::Load() {
    LoadDialog(*this);
    const model::clsLanguage language;
    const auto& connection = m_state.gudtProject.Connection;
    QString connected = language.LoadLanguageStringX(kTextNoTargetSystem);
    // The first name that is not empty wins, in the order local, HPX, CE. If all three are empty,
    // the text for no target system stays in place.
    for (const QString* name :
         {&connection.strLocalSystem, &connection.strHPXSystem, &connection.strCESystem}) {
        if (!name->isEmpty()) {
            connected = *name;
            break;
        }
    }
    labConnectedSystem->setText(connected);
    const QString& target = m_state.gudtProject.Settings.strTargetSystem;
    labTargetSystem->setText(target.isEmpty() ? language.LoadLanguageStringX(kTextNoTargetSystem)
                                              : target);
    // Cleared before the dialog runs, because Cancel only rejects and writes no flag; a yes left
    // from an earlier question would otherwise count again.
    m_state.gblnContinueTransfer = editor::kFalse;
    CentreOnScreen(*this);
}

void frmTargetSystemConnectedSystem::OK_Click() {
    // Index 1 is the option to go on. OK accepts the dialog for both options, so only this flag
    // tells them apart.
    m_state.gblnContinueTransfer = editor::toFlag(optErrorHandling[1]->isChecked());
    accept();
}

bool frmTargetSystemConnectedSystem::Ask(editor::EditorState& state) {
    frmTargetSystemConnectedSystem dialog(state);
    dialog.Load();
    dialogs::execDialog(dialog);
    return state.gblnContinueTransfer == editor::kTrue;
}

} // namespace tav::editordialogs
