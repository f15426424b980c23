// What the pickers of the key configuration dialog need of it: the current cell of its code grid
// (a layer's press or release sequence of the edited element, and its display text), the
// code-type option, and the edited element's target system and device type. The key
// configuration dialog implements it; tests may supply their own.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace tav::element {

class CodeCellTarget {
public:
    // Outcome of an append.
    enum class AppendResult {
        Done,    // one group appended to the current cell's sequence and stored in the element
        Refused, // the layer's byte budget refused it; nothing changed
        Failed,  // the codes cannot be stored (a value that is not a byte, or no room left in
                 // the sequence); nothing changed
    };

    virtual ~CodeCellTarget() = default;

    // Appends one group of codes to the current cell's sequence within the layer's budget. Code
    // type 0: make then break bytes; 1: make only; 2: break only; 3: as the code-type option
    // says. The text of the cell is not touched.
    virtual AppendResult AppendCodes(const std::vector<std::int32_t>& makeCodes,
                                     const std::vector<std::int32_t>& breakCodes, int codeType) = 0;
    // Appends `text` to the current cell's display text as it is.
    virtual void AppendToCurrentCellText(const QString& text) = 0;
    // Appends the entry "[" name marks "]" with the marks of the code-type option; brackets in
    // the name become parentheses.
    virtual void AddEntryToCurrentCell(const QString& name) = 0;
    // Re-runs the make/break check of the grid (only when the user option asks for it).
    virtual void CheckScanCodeSyntax() = 0;

    // The edited element's target system and device type.
    virtual QString TargetSystem() const = 0;
    virtual std::int32_t DeviceType() const = 0;
};

} // namespace tav::element
