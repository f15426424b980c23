// Reading, writing and editing one element's key definition by its number, re-applying the
// user's display settings, and the panel view's hop of the question whether an LED function is
// already used.
#include "panelview/ctltavpanelviewer.h"

#include "numbertext.h"

#include "element/ctltavbaseelement.h"
#include "element/ledquestion.h"
#include "model/clsregistry.h"

#include <QMetaObject>

#include <limits>

namespace tav::panelview {

namespace {

// The element number as the 16-bit index it is converted to; nullopt when it does not fit.
std::optional<int> elementIndex(std::int32_t number) {
    if (number < std::numeric_limits<std::int16_t>::min() ||
        number > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return number;
}

bool carriesLed(std::int32_t type) {
    return type == element::Led || type == element::OvalLed || type == element::RectLed;
}

} // namespace

element::udtZukBaseElement_ScanCodeInfo
ctlTAVPanelViewer::GetZukBaseElementDefinition(std::int32_t lngZukBaseElementNumber) const {
    const auto index = elementIndex(lngZukBaseElementNumber);
    const element::ctlTAVBaseElement* element = index ? BaseElement(*index) : nullptr;
    if (element == nullptr) {
        return {};
    }
    return element->ZukBaseElementScanCodeBuffer();
}

void ctlTAVPanelViewer::SetZukBaseElementDefinition(
    std::int32_t lngZukBaseElementNumber, const element::udtZukBaseElement_ScanCodeInfo& info) {
    const auto index = elementIndex(lngZukBaseElementNumber);
    if (element::ctlTAVBaseElement* element = index ? BaseElement(*index) : nullptr) {
        element->SetZukBaseElementDefinition(info);
    }
}

std::int32_t ctlTAVPanelViewer::OpenConfigurationDialog(std::int32_t lngLogicalButtonNumber) {
    const auto index = elementIndex(lngLogicalButtonNumber);
    element::ctlTAVBaseElement* element = index ? BaseElement(*index) : nullptr;
    if (element == nullptr) {
        return 1;
    }
    element->OpenConfigurationDialog();
    return 0;
}

void ctlTAVPanelViewer::Refresh() {
    const model::clsRegistry registry;
    const auto colour =
        detail::ParseWholeNumber(registry.LoadTavoraUserSpecificParameters(model::enumFoucsColor));
    if (!colour) {
        return; // a setting that does not convert ends the refresh here
    }
    setFocusColor(*colour);
    setShowLabX(registry.LoadTavoraUserSpecificOption(model::enumShowX));
    setShowLabXPermanent(registry.LoadTavoraUserSpecificOption(model::enumShowXPermanent));
    if (m_ShowPortNumber) {
        setShowPortNumber(true);
    }
    for (const ElementSlot& slot : m_Elements) {
        slot.widget->setParentWindow(m_ParentWindow);
        slot.widget->Refresh();
    }
}

bool ctlTAVPanelViewer::CheckIfLedIsAlreadyDefinedOnPanel(std::int32_t LedType,
                                                          std::int32_t Layer) const {
    bool result = false;
    for (int index = 1; index < BaseElementCount(); ++index) {
        const element::ctlTAVBaseElement* element = BaseElement(index);
        if (!carriesLed(element->ElementType()) || Layer < 1 || Layer > 4) {
            continue;
        }
        const std::int32_t type = element->LEDTypeLayer(Layer);
        if (type != element::LedNotEnabled && type == LedType) {
            result = true;
        }
    }
    return result;
}

bool ctlTAVPanelViewer::CheckIfLedIsAlreadyDefined(int LedType, int Layer) {
    if (m_HPXEnabled) {
        return CheckIfLedIsAlreadyDefinedOnPanel(LedType, Layer);
    }
    // The host answers for every unit of the project; without one the answer is false.
    return element::AskAncestorCheckIfLedIsAlreadyDefined(*this, LedType, Layer).value_or(false);
}

} // namespace tav::panelview
