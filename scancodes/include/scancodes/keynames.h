// PC-key names (CTRLLEFT, KEY18, NUM7, F13 ...) as hardware description files give default keys,
// and their set-1 scan codes, extended flags and virtual keys. Names are compared without regard
// to the case of ASCII letters and are not trimmed.
#pragma once

#include "scancodes/keyboardlayout.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tav::scancodes {

// What one PC-key name stands for on a given layout.
struct KeyNameInfo {
    int set1ScanCode = 0;
    int extendedFlag = 0;
    // nullopt for the one name that has no virtual key (KEY48).
    std::optional<int> virtualKey;
};

// The key's values, or nullopt when the name is not a PC-key name. Callers that must not mistake
// an unknown name for the key behind set-1 code 0 (Print Screen) ask this first.
std::optional<KeyNameInfo> FindKeyName(const QString& name,
                                       const KeyboardLayout& layout = KeyboardLayout::standard());

// Every PC-key name, in the order in which the lookup compares them.
const QStringList& KeyNames();

// Writes the set-1 code and extended flag of `name`; an unknown name writes nothing. Returns 0
// when the lookup ran (found or not), 1 when a failure was caught.
int KeyName2Set1ScanCode(const QString& name, int& scanCode, int& extendedFlag);

// Writes the virtual key of `name` (KEY18 and KEY38 follow `layout`); an unknown name and KEY48
// write nothing. Returns 0 when the lookup ran, 1 when a failure was caught.
int KeyName2VirtualKey(const QString& name, int& virtualKey,
                       const KeyboardLayout& layout = KeyboardLayout::standard());

// The letter on the key with set-1 code 2C: 90 (Z) when that key carries Z, else 89 (Y). These
// codes are also the virtual keys of the letters. The layouts here always answer, so the -1 that
// marks a failed layout query never occurs.
int LetterAtYPosition(const KeyboardLayout& layout = KeyboardLayout::standard());

// The letter on the key with set-1 code 15: 90 (Z) when that key carries Z, else 89 (Y).
int LetterAtZPosition(const KeyboardLayout& layout = KeyboardLayout::standard());

} // namespace tav::scancodes
