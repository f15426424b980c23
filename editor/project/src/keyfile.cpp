/*
 * Converts one key definition to and from a block of KeySize bytes made of equal records, each
 * RecordSize long. EncodeKey and DecodeKey use the same record indexes and the same put and get
 * helpers in pairs, so a change to one side needs the matching change on the other. Neither
 * touches the disk: the caller supplies the bytes of the whole file and asks for keys by number.
 */
#include "project/keyfile.h"

#include "projecttext.h"

#include <cstring>

namespace tav::project {

using element::udtZukBaseElement_ScanCodeInfo;
using element::udtZukBaseElement_ZUK_SCANCODE;
using namespace keyfile;

namespace {

void putInt(char* at, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first, whatever the machine's own order: 0x1234 is stored as 34 12 00 00.
        at[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}

std::int32_t getInt(const char* at) {
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) {
        // The step through unsigned char matters where char is signed: a byte of 0x80 would
        // otherwise widen to a negative number and set all the higher bits.
        u |= static_cast<std::uint32_t>(static_cast<unsigned char>(at[i])) << (8 * i);
    }
    return static_cast<std::int32_t>(u);
}

void putString(char* at, const QString& text) {
    // Cut to the field's length before the copy, so that a long text cannot run into the next
    // record; a shorter one is padded with blanks.
    QByteArray bytes = ToAnsi(text).left(static_cast<qsizetype>(StringLength));
    std::memset(at, ' ', StringLength);
    std::memcpy(at, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString getString(const char* at) {
    std::size_t begin = 0;
    std::size_t end = StringLength;
    // Blanks are dropped at both ends, so a text's own leading or trailing blanks do not survive a
    // round trip, and a field of blanks alone reads as an empty text.
    while (begin < end && at[begin] == ' ') {
        ++begin;
    }
    while (end > begin && at[end - 1] == ' ') {
        --end;
    }
    return FromAnsi(QByteArrayView(at + begin, static_cast<qsizetype>(end - begin)));
}

void putCodes(char* at, const udtZukBaseElement_ZUK_SCANCODE& codes) {
    std::memcpy(at, codes.Value.data(), codes.Value.size());
    // The number follows directly after the code bytes, and getCodes relies on the same offset.
    putInt(at + codes.Value.size(), codes.NextValue);
}

udtZukBaseElement_ZUK_SCANCODE getCodes(const char* at) {
    udtZukBaseElement_ZUK_SCANCODE codes;
    std::memcpy(codes.Value.data(), at, codes.Value.size());
    codes.NextValue = getInt(at + codes.Value.size());
    return codes;
}

// The record's offset within a key.
constexpr std::size_t at(std::size_t record) {
    return record * RecordSize;
}

} // namespace

QByteArray EncodeKey(const udtZukBaseElement_ScanCodeInfo& record) {
    // The layer accessors are non-const; the copy shares the texts.
    udtZukBaseElement_ScanCodeInfo key = record;
    QByteArray bytes(static_cast<qsizetype>(KeySize), '\0');
    char* p = bytes.data();
    putInt(p + at(WizardButtonType), key.enumWizardButtonType);
    putInt(p + at(ButtonHardwareNumber), key.lngButtonHardwareNumber);
    putInt(p + at(LedHardwareNumber), key.lngLedHardwareNumber);
    putInt(p + at(KeyHardwareNumber), key.lngKeyHardwareNumber);
    for (int layer = 1; layer <= 4; ++layer) {
        // Layers count from 1, records from 0. The code records alternate press and release: layer
        // 3 has l = 2 and uses CodeSequences + 4 and + 5.
        const auto l = static_cast<std::size_t>(layer - 1);
        putInt(p + at(LedTypeLayer1 + l), *key.LEDTypeLayer(layer));
        putCodes(p + at(CodeSequences + 2 * l), *key.PressScanCode(layer));
        putCodes(p + at(CodeSequences + 2 * l + 1), *key.ReleaseScanCode(layer));
        putString(p + at(PressStrings + l), *key.PressString(layer));
        putString(p + at(ReleaseStrings + l), *key.ReleaseString(layer));
    }
    putString(p + at(Notes), key.strBaseElementNotes);
    // The five trailing records hold a zero, as the filler does.
    return bytes;
}

std::optional<udtZukBaseElement_ScanCodeInfo> DecodeKey(QByteArrayView file, int k) {
    if (k < 1) {
        return std::nullopt;
    }
    // Keys count from 1, so key 3 starts at 2 * KeySize; the test above keeps k - 1 from going
    // negative before the cast.
    const auto start = static_cast<std::size_t>(k - 1) * KeySize;
    // Only the bytes up to KeyBytesUsed must be there, so a last key without its full trailing
    // filler still decodes.
    if (static_cast<std::size_t>(file.size()) < start + KeyBytesUsed) {
        return std::nullopt;
    }
    const char* p = file.data() + start;
    udtZukBaseElement_ScanCodeInfo key;
    key.enumWizardButtonType =
        static_cast<element::enumWizardOptions>(getInt(p + at(WizardButtonType)));
    key.lngButtonHardwareNumber = getInt(p + at(ButtonHardwareNumber));
    key.lngLedHardwareNumber = getInt(p + at(LedHardwareNumber));
    key.lngKeyHardwareNumber = getInt(p + at(KeyHardwareNumber));
    for (int layer = 1; layer <= 4; ++layer) {
        const auto l = static_cast<std::size_t>(layer - 1);
        *key.LEDTypeLayer(layer) =
            static_cast<element::enumLedType>(getInt(p + at(LedTypeLayer1 + l)));
        *key.PressScanCode(layer) = getCodes(p + at(CodeSequences + 2 * l));
        *key.ReleaseScanCode(layer) = getCodes(p + at(CodeSequences + 2 * l + 1));
        *key.PressString(layer) = getString(p + at(PressStrings + l));
        *key.ReleaseString(layer) = getString(p + at(ReleaseStrings + l));
    }
    key.strBaseElementNotes = getString(p + at(Notes));
    return key;
}

} // namespace tav::project
