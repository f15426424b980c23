/*
 * Provides the scan code sequence and the record that holds a press and a release sequence, their
 * texts and an LED type for each of four layers. The record's accessors turn a layer number from 1
 * to 4 into a pointer to the matching member, so that callers can loop over layers. Such a pointer
 * leads into the record itself: writing through it changes the record, and it is valid only as
 * long as the record lives. A number out of range gives null.
 */
#include "element/zukbaseelementtypes.h"

#include <algorithm>

namespace tav::element {

udtZukBaseElement_ZUK_SCANCODE udtZukBaseElement_ZUK_SCANCODE::NewElementSequence() {
    udtZukBaseElement_ZUK_SCANCODE sequence;
    // Only the first 45 bytes are set to separators here; the rest keep the type's default values.
    std::fill(sequence.Value.begin(), sequence.Value.begin() + 45, Separator);
    return sequence;
}

udtZukBaseElement_ZUK_SCANCODE udtZukBaseElement_ZUK_SCANCODE::WizardSequence() {
    return {};
}

// Keeps a NextValue that is out of range from running the loops past the array. The result can
// equal ValueCount, so it serves as an exclusive end; to read the byte at it, callers first limit
// it to LastIndex, as CountSeparators does.
int udtZukBaseElement_ZUK_SCANCODE::UsableNextValue() const {
    return std::clamp(NextValue, 0, ValueCount);
}

// Index 0 precedes the first group and the byte at NextValue closes the last one, so neither is
// read. FF 1C FF 32 FF with NextValue 4 gives 1C and 32.
std::vector<std::uint8_t> udtZukBaseElement_ZUK_SCANCODE::CodeBytes() const {
    std::vector<std::uint8_t> bytes;
    const int end = UsableNextValue();
    for (int i = 1; i < end; ++i) {
        if (Value[i] != Separator) {
            bytes.push_back(Value[i]);
        }
    }
    return bytes;
}

int udtZukBaseElement_ZUK_SCANCODE::CodeByteCount() const {
    const int end = UsableNextValue();
    int count = 0;
    for (int i = 1; i < end; ++i) {
        count += Value[i] != Separator ? 1 : 0;
    }
    return count;
}

udtZukBaseElement_ZUK_SCANCODE* udtZukBaseElement_ScanCodeInfo::PressScanCode(int layer) {
    switch (layer) {
    case 1:
        return &strLayer1PressScanCode;
    case 2:
        return &strLayer2PressScanCode;
    case 3:
        return &strLayer3PressScanCode;
    case 4:
        return &strLayer4PressScanCode;
    default:
        return nullptr;
    }
}

udtZukBaseElement_ZUK_SCANCODE* udtZukBaseElement_ScanCodeInfo::ReleaseScanCode(int layer) {
    switch (layer) {
    case 1:
        return &strLayer1ReleaseScanCode;
    case 2:
        return &strLayer2ReleaseScanCode;
    case 3:
        return &strLayer3ReleaseScanCode;
    case 4:
        return &strLayer4ReleaseScanCode;
    default:
        return nullptr;
    }
}

const udtZukBaseElement_ZUK_SCANCODE*
udtZukBaseElement_ScanCodeInfo::PressScanCode(int layer) const {
    // The cast only reuses the switch above; the result is const again, so nothing is written.
    return const_cast<udtZukBaseElement_ScanCodeInfo*>(this)->PressScanCode(layer);
}

const udtZukBaseElement_ZUK_SCANCODE*
udtZukBaseElement_ScanCodeInfo::ReleaseScanCode(int layer) const {
    return const_cast<udtZukBaseElement_ScanCodeInfo*>(this)->ReleaseScanCode(layer);
}

QString* udtZukBaseElement_ScanCodeInfo::PressString(int layer) {
    switch (layer) {
    case 1:
        return &strLayer1PressString;
    case 2:
        return &strLayer2PressString;
    case 3:
        return &strLayer3PressString;
    case 4:
        return &strLayer4PressString;
    default:
        return nullptr;
    }
}

QString* udtZukBaseElement_ScanCodeInfo::ReleaseString(int layer) {
    switch (layer) {
    case 1:
        return &strLayer1ReleaseString;
    case 2:
        return &strLayer2ReleaseString;
    case 3:
        return &strLayer3ReleaseString;
    case 4:
        return &strLayer4ReleaseString;
    default:
        return nullptr;
    }
}

enumLedType* udtZukBaseElement_ScanCodeInfo::LEDTypeLayer(int layer) {
    switch (layer) {
    case 1:
        return &lngLEDTypeLayer1;
    case 2:
        return &lngLEDTypeLayer2;
    case 3:
        return &lngLEDTypeLayer3;
    case 4:
        return &lngLEDTypeLayer4;
    default:
        return nullptr;
    }
}

// Here the number is a position from 1 to 7, not a layer.
std::int32_t* udtZukBaseElement_ScanCodeInfo::KeyHardwareNumber(int position) {
    switch (position) {
    case 1:
        return &lngKeyHardwareNumber1;
    case 2:
        return &lngKeyHardwareNumber2;
    case 3:
        return &lngKeyHardwareNumber3;
    case 4:
        return &lngKeyHardwareNumber4;
    case 5:
        return &lngKeyHardwareNumber5;
    case 6:
        return &lngKeyHardwareNumber6;
    case 7:
        return &lngKeyHardwareNumber7;
    default:
        return nullptr;
    }
}

} // namespace tav::element
