/*
 * Reports a finished build and offers to start the transfer. ShowOverOwner fills in the texts
 * through Load and then shows the dialog over its owner, so the warning count has to be set before
 * that call. OK enables the owner again, while the transfer button leaves that to the transfer
 * function. Either way the dialog closes and with that deletes itself.
 */
#include "editordialogs/frmbuildready.h"

#include "buildtransfersupport.h"

#include "common/forms.h"
#include "model/clslanguage.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace tav::editordialogs {

namespace {
constexpr int kTextBuild = 5500;
constexpr int kTextBuilt = 5506;
constexpr int kTextBuiltNext = 5507;
constexpr int kTextBuiltWithWarnings = 10794;
constexpr int kTextCheckWarnings = 10795;
constexpr int kTextOK = 100;
constexpr int kTextTransfer = 5501;
} // namespace

// The owner is stored instead of being made the Qt parent, so it does not delete this dialog. The
// state is held by reference and has to outlive it.
frmBuildReady::frmBuildReady(QWidget* owner, std::function<void()> transfer,
                             editor::EditorState& state)
    : QDialog(nullptr), m_owner(owner), m_transfer(std::move(transfer)), m_state(state) {
    setObjectName(QStringLiteral("frmBuildReady"));
    // Requires the dialog to be created with new, and nobody may use the pointer once it has
    // closed.
    setAttribute(Qt::WA_DeleteOnClose);
    SetUpDialog(*this, DialogKind::Owned, 400, 150);
    setWindowTitle(QStringLiteral("@%1").arg(kTextBuild));
    // The pictures' own places are relative to the picture column at the left.
    auto* pictures = new QWidget(this);
    pictures->setGeometry(14, 0, 40, 60);
    imgBuildReady = new QLabel(pictures);
    imgBuildReady->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32));
    imgBuildReady->setGeometry(0, TwipsToPixels(204), 32, 32);
    // Both pictures start hidden, and Load shows the one that fits the result.
    imgBuildReady->hide();
    imgBuildError = new QLabel(pictures);
    imgBuildError->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32));
    imgBuildError->setGeometry(0, TwipsToPixels(240), 32, 32);
    imgBuildError->hide();
    labSentence1 = AddLabel(this, QString(), 64, 14, 324, 36, true);
    labSentence2 = AddLabel(this, QString(), 64, 54, 324, 40);
    cmdOK = new QPushButton(QStringLiteral("@%1").arg(kTextOK), this);
    cmdOK->setGeometry(212, 112, 84, 26);
    cmdOK->setDefault(true);
    cmdTransfer = new QPushButton(QStringLiteral("@%1").arg(kTextTransfer), this);
    cmdTransfer->setGeometry(304, 112, 84, 26);
    connect(cmdOK, &QPushButton::clicked, this, &frmBuildReady::OK_Click);
    connect(cmdTransfer, &QPushButton::clicked, this, &frmBuildReady::Transfer_Click);
}

void frmBuildReady::Load() {
    const model::clsLanguage language;
    if (m_Warnings != 0) {
        labSentence1->setText(language.LoadLanguageStringX(kTextBuiltWithWarnings));
        labSentence2->setText(language.LoadLanguageStringX(kTextCheckWarnings));
        imgBuildError->show();
    } else {
        labSentence1->setText(language.LoadLanguageStringX(kTextBuilt));
        labSentence2->setText(language.LoadLanguageStringX(kTextBuiltNext));
        imgBuildReady->show();
    }
    // Besides a transfer function, one of three flags in the project's connection must be set: CE,
    // HPX or local system.
    const auto& connection = m_state.gudtProject.Connection;
    // Without a transfer to start the button would leave the main window disabled for good.
    cmdTransfer->setEnabled(m_transfer && (connection.blnCEConnection == editor::kTrue ||
                                           connection.blnHPXConnection == editor::kTrue ||
                                           connection.blnLocalSystem == editor::kTrue));
}

void frmBuildReady::ShowOverOwner() {
    Load();
    ShowOwned(*this, m_owner);
}

void frmBuildReady::OK_Click() {
    EnableOwner(m_owner);
    close();
}

void frmBuildReady::Transfer_Click() {
    common::Forms().Form_OnTop(this);
    // Keeps a second click from starting another transfer while this one runs.
    cmdTransfer->setEnabled(false);
    if (m_transfer) {
        m_transfer();
    }
    // Comes last because closing also schedules the dialog's deletion.
    close();
}

} // namespace tav::editordialogs
