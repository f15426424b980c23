#include "wizard/buttonwizardpage2.h"

#include "wizard/buttonwizardpage3.h"

#include "wizardpictures.h"

#include "dialogs/restrictedcombobox.h"
#include "element/codetables.h"
#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"
#include "element/modconstants.h"

#include "model/clslanguage.h"
#include "model/clstargetsystem.h"

#include "platform/dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <exception>

namespace tav::element {

namespace {

// One support query of the target system model, as a plain function for the tables below.
template <std::int32_t (model::clsTargetSystem::*Member)(const QString&) const>
std::int32_t ask(const model::clsTargetSystem& targetSystem, const QString& name) {
    return (targetSystem.*Member)(name);
}

constexpr int TextNoLedFunction = 10413;

// The LED functions page 2 may offer, in the order they are tried, with the support member of
// the target system that must answer 1.
struct OfferedLed {
    enumLedType function;
    std::int32_t (*support)(const model::clsTargetSystem&, const QString&);
};
constexpr OfferedLed OfferedLedsHpx[] = {
    {HarddiskLed, &ask<&model::clsTargetSystem::HDDLEDSupport>},
    {PowerLed, &ask<&model::clsTargetSystem::PowerLEDSupport>},
    {CapsLockLed, &ask<&model::clsTargetSystem::CapsLockLEDSupport>},
    {NumLockLed, &ask<&model::clsTargetSystem::NumLockLEDSupport>},
    {PanelLockedLed, &ask<&model::clsTargetSystem::PanelLockLEDSupport>},
    {ScrollLockLed, &ask<&model::clsTargetSystem::ScrollLockLEDSupport>},
    {AlarmLed, &ask<&model::clsTargetSystem::AlarmLEDSupport>},
    {RunLed, &ask<&model::clsTargetSystem::RunLEDSupport>},
};
constexpr OfferedLed OfferedLedsLegacy[] = {
    {UserLed, &ask<&model::clsTargetSystem::UserLEDSupport>},
    {TemperatureLed, &ask<&model::clsTargetSystem::TEMPLEDSupport>},
    {HarddiskLed, &ask<&model::clsTargetSystem::HDDLEDSupport>},
    {PowerLed, &ask<&model::clsTargetSystem::PowerLEDSupport>},
};

QString noLedFunctionName() {
    return model::clsLanguage().LoadLanguageStringX(TextNoLedFunction);
}

// True when `function` may be written to all four layers of `ctl`: in every layer either no
// element uses it, or the only user can be the element itself (the question counts it).
bool freeInEveryLayer(ctlTAVBaseElement& ctl, enumLedType function) {
    for (int layer = 1; layer <= 4; ++layer) {
        if (ctl.LEDTypeLayer(layer) != function &&
            ctl.CheckIfLedIsAlreadyDefined(function, layer)) {
            return false;
        }
    }
    return true;
}

} // namespace

frmButtonWizardPage2::frmButtonWizardPage2(QWidget* owner, bool firstPage)
    : ButtonWizardPage(owner, QStringLiteral("@2901"), QStringLiteral("@2908")),
      m_firstPage(firstPage) {
    labAllavailableLEDFunctions = new QLabel(QStringLiteral("@2912"), this);
    cmbLEDTypes = new RestrictedComboBox(this);
    cmbLEDTypes->setSorted(true);
    cmbLEDTypes->setMinimumWidth(240);
    cmdDeleteLED = new QPushButton(this);
    cmdDeleteLED->setIcon(QIcon(pictures::DeletePicture()));
    cmdDeleteLED->setAutoDefault(false);
    auto* list = new QHBoxLayout;
    list->addWidget(cmbLEDTypes);
    list->addWidget(cmdDeleteLED);
    list->addStretch();
    imgAttention = new QLabel(this);
    imgAttention->setPixmap(pictures::AttentionPicture());
    labAllLedsAlreadyDefined = new QLabel(QStringLiteral("@2911"), this);
    labAllLedsAlreadyDefined->setWordWrap(true);
    auto* warning = new QHBoxLayout;
    warning->addWidget(imgAttention);
    warning->addWidget(labAllLedsAlreadyDefined, 1);
    body()->addWidget(labAllavailableLEDFunctions);
    body()->addLayout(list);
    body()->addLayout(warning);
    imgAttention->hide();
    labAllLedsAlreadyDefined->hide();

    cmdBack = new QPushButton(QStringLiteral("@112"), this);
    cmdForward = new QPushButton(QStringLiteral("@111"), this);
    cmdCancel = new QPushButton(QStringLiteral("@101"), this);
    for (QPushButton* button : {cmdBack, cmdForward, cmdCancel}) {
        buttonRow()->addWidget(button);
    }
    cmdForward->setDefault(true);
    SetHelpContext(this, HelpContext);

    connect(cmdDeleteLED, &QPushButton::clicked, this,
            [this] { cmbLEDTypes->setShownText(noLedFunctionName()); });
    connect(cmdBack, &QPushButton::clicked, this, &frmButtonWizardPage2::Back);
    connect(cmdForward, &QPushButton::clicked, this, &frmButtonWizardPage2::Forward);
    connect(cmdCancel, &QPushButton::clicked, this, &frmButtonWizardPage2::reject);

    load();
}

void frmButtonWizardPage2::load() {
    // A step that fails is skipped and loading goes on.
    MoveToWizardPosition();
    ScaleTitlePicture();
    Translate();
    if (m_firstPage) {
        // Page 1, which sets the help file for F1 on every page, is not shown for this element.
        SetApplicationHelpFile(HelpFilePath().value_or(QString()));
    }
    ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr) {
        return;
    }
    FillLedList();
    if (ctl->LEDTypeLayer1() == LedNotEnabled) {
        const bool nothingLeft = cmbLEDTypes->count() == 0;
        imgAttention->setVisible(nothingLeft);
        labAllLedsAlreadyDefined->setVisible(nothingLeft);
        cmbLEDTypes->setVisible(!nothingLeft);
        cmdDeleteLED->setVisible(!nothingLeft);
        labAllavailableLEDFunctions->setVisible(!nothingLeft);
    }
    cmbLEDTypes->setShownText(ctl->LEDTypeLayer1() == LedNotEnabled
                                  ? noLedFunctionName()
                                  : LedTypeToName(ctl->LEDTypeLayer1()));
    cmdForward->setEnabled(true);
}

void frmButtonWizardPage2::FillLedList() {
    const model::clsTargetSystem targetSystem;
    const auto fill = [&](const auto& rows) {
        for (const OfferedLed& row : rows) {
            ctlTAVBaseElement* ctl = element();
            if (ctl == nullptr) {
                return;
            }
            if (row.support(targetSystem, ctl->TargetSystem()) != 1) {
                continue;
            }
            if (freeInEveryLayer(*ctl, row.function)) {
                cmbLEDTypes->addEntry(LedTypeToName(row.function), static_cast<int>(row.function));
            }
        }
    };
    try {
        const ctlTAVBaseElement* ctl = element();
        if (ctl != nullptr && ctl->HPXEnabled()) {
            fill(OfferedLedsHpx);
        } else {
            fill(OfferedLedsLegacy);
        }
    } catch (const std::exception&) {
        // A flag that is not a number, or a failing question, ends the list; the entries so far
        // stay.
    }
}

void frmButtonWizardPage2::Forward() {
    cmdForward->setEnabled(false);
    if (ctlTAVBaseElement* ctl = element()) {
        const QString shown = cmbLEDTypes->shownText();
        if (shown != noLedFunctionName()) {
            const enumLedType function = LedNameToType(shown);
            for (int layer = 1; layer <= 4; ++layer) {
                ctl->setLEDTypeLayer(layer, function);
            }
            ctl->ShowDefinedObject(true);
        } else {
            for (int layer = 1; layer <= 4; ++layer) {
                ctl->setLEDTypeLayer(layer, LedNotEnabled);
            }
            if (ctl->PressKeyDefLayer1().isEmpty()) {
                ctl->ShowDefinedObject(false);
            }
        }
    }
    {
        frmButtonWizardPage3 page3(this);
        dialogs::execDialog(page3);
    }
    cmdForward->setEnabled(true);
    modConstants& state = EditingState();
    if (state.gblnButtonWizardBack) {
        state.gblnButtonWizardBack = false;
        return;
    }
    CloseByProgram();
}

void frmButtonWizardPage2::Back() {
    if (m_firstPage) {
        // Nothing lies below to go back to: keeping what Next stored would change the key
        // without the project being marked modified, so Back ends the wizard as Cancel does.
        reject();
        return;
    }
    EditingState().gblnButtonWizardBack = true;
    CloseByProgram();
}

int frmButtonWizardPage2::CancelWizard() {
    return CancelLaterPage();
}

void frmButtonWizardPage2::reject() {
    CancelWizard();
    QDialog::reject();
}

} // namespace tav::element
