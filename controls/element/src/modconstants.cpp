/*
 * Keeps the editing state and the dialog hooks, each one object for the whole process, created on
 * first use. SetElementDialogHooks returns the replaced hooks so that a caller can restore them.
 */
#include "element/modconstants.h"

#include "directinputstate.h"

#include <utility>

namespace tav::element {

namespace {

ElementDialogHooks& hooks() {
    static ElementDialogHooks installed = DefaultElementDialogHooks();
    return installed;
}

} // namespace

modConstants& EditingState() {
    static modConstants state;
    return state;
}

void ResetEditingState() {
    detail::ResetDirectInput();
    EditingState() = modConstants{};
}

ElementDialogHooks SetElementDialogHooks(ElementDialogHooks newHooks) {
    return std::exchange(hooks(), std::move(newHooks));
}

const ElementDialogHooks& CurrentElementDialogHooks() {
    return hooks();
}

} // namespace tav::element
