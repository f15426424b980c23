// The LED question asked up the widget tree: whether LED function LedType is already used in
// layer Layer, put to the nearest ancestor that offers an invokable
// bool CheckIfLedIsAlreadyDefined(int, int), as the key elements, panel views and system views
// ask their hosts.
#pragma once

#include <optional>

class QObject;

namespace tav::element {

// The answer of the nearest ancestor of `start` (its parent first) with that member; nullopt when
// no ancestor has it or the call fails.
std::optional<bool> AskAncestorCheckIfLedIsAlreadyDefined(const QObject& start, int LedType,
                                                          int Layer);

} // namespace tav::element
