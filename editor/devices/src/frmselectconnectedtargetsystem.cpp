/*
 * Lets the user pick which of two detected target systems the editor connects to, and writes the
 * choice into the caller's connection record. The constructor reads the names from that record,
 * and accept turns the checked button into its three flags. The record is held by reference, so it
 * must outlive the dialog.
 */
#include "devices/frmselectconnectedtargetsystem.h"

#include "model/clslanguage.h"
#include "platform/dialogs.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tav::editor {

namespace {
constexpr int kTextNoTargetSystem = 5499;
}

// CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back only the
// title.
frmSelectConnectedTargetSystem::frmSelectConnectedTargetSystem(udtConnectionInfo& connection,
                                                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_connection(connection) {
    setObjectName(QStringLiteral("frmSelectConnectedTargetSystem"));
    setWindowTitle(QStringLiteral("@6002"));
    setModal(true);

    auto* frame = new QGroupBox(QStringLiteral("@10201"), this);
    frame->setObjectName(QStringLiteral("fraTargetSystems"));
    m_optCE = new QRadioButton(frame);
    m_optCE->setObjectName(QStringLiteral("optCESystem"));
    m_optLocal = new QRadioButton(frame);
    m_optLocal->setObjectName(QStringLiteral("optLocalSystem"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_optCE);
    frameLayout->addWidget(m_optLocal);

    auto* note = new QLabel(QStringLiteral("@10200"), this);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("@100"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &frmSelectConnectedTargetSystem::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(frame);
    layout->addWidget(buttons);

    const tav::model::clsLanguage language;
    // Runs once every child widget exists, and before the system names are set, so those names are
    // never taken for text keys.
    language.TranslateAllTexts(this, QStringLiteral("@"));
    const QString none = language.LoadLanguageStringX(kTextNoTargetSystem);
    m_optCE->setText(m_connection.strCESystem.isEmpty() ? none : m_connection.strCESystem);
    QString local = m_connection.strLocalSystem;
    // One button stands for both local kinds: strLocalSystem wins, and strHPXSystem shows only
    // when it is empty.
    if (local.isEmpty()) {
        local = m_connection.strHPXSystem;
    }
    m_optLocal->setText(local.isEmpty() ? none : local);
    m_optCE->setChecked(true);
    setMinimumWidth(360);
}

void frmSelectConnectedTargetSystem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the screen, not on the owner.
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        // With an area of 1920x1040 at the origin and a 360x200 dialog, 959,519 minus 179,99 puts
        // the corner at 780,420.
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void frmSelectConnectedTargetSystem::accept() {
    if (m_optCE->isChecked()) {
        m_connection.blnCEConnection = kTrue;
        m_connection.blnLocalSystem = kFalse;
        m_connection.blnHPXConnection = kFalse;
    } else {
        m_connection.blnCEConnection = kFalse;
        // blnHPXConnection is only read here: if it is kTrue it stays the chosen local kind and
        // blnLocalSystem is cleared, otherwise blnLocalSystem is set.
        if (m_connection.blnHPXConnection != kTrue) {
            m_connection.blnLocalSystem = kTrue;
        } else {
            m_connection.blnLocalSystem = kFalse;
        }
    }
    // The flags are set before the base class ends the dialog, so they are complete when
    // execDialog returns.
    QDialog::accept();
}

void ChooseConnectedTargetSystem(udtConnectionInfo& connection, QWidget* parent) {
    frmSelectConnectedTargetSystem dialog(connection, parent);
    tav::dialogs::execDialog(dialog);
}

} // namespace tav::editor
