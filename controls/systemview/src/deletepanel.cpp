// Deleting display units: by address or the selection, a main panel with its extension units,
// the addresses closed up behind them; emptying the channel; and the lock mask rewrite the editor
// applies after a delete.
#include "systemview/ctltavsystemcreator.h"

#include "support.h"

#include "panelview/ctltavpanelviewer.h"

#include <QScrollBar>

#include <algorithm>
#include <set>

namespace tav::systemview {

using panelview::ctlTAVPanelViewer;

namespace {

constexpr std::int32_t TextNoUnit = 5819;
constexpr std::int32_t TextPortNumberMode = 10732;
constexpr std::int32_t TextNothingMatches = 5820;
constexpr std::int32_t TextNotDeletable = 10737;
constexpr std::int32_t TextOneNotDeletable = 10738;
constexpr std::int32_t TextCutOne = 10949;
constexpr std::int32_t TextCutSeveral = 10950;
constexpr std::int32_t TextDeleteOne = 5818;
constexpr std::int32_t TextDeleteSeveral = 10735;

// Also returned when a check stops the deletion and only a message was shown, so it does not prove
// that a unit went.
constexpr std::int32_t DeleteDone = 0;
constexpr std::int32_t DeleteAnsweredNo = 2;

// A reference after the addresses in `gone` went: 0 for a gone address, otherwise lowered by the
// number of gone addresses below it (0, "nothing attached", stays 0).
std::int32_t Closed(std::int32_t address, const std::set<std::int32_t>& gone) {
    if (address == 0) {
        return 0;
    }
    if (gone.count(address) != 0) {
        return 0;
    }
    // Counts the gone addresses smaller than this one. With 2 and 5 gone, 7 becomes 5, 3 becomes 2
    // and 1 stays 1.
    const auto below = std::distance(gone.begin(), gone.lower_bound(address));
    return address - static_cast<std::int32_t>(below);
}

} // namespace

void ctlTAVSystemCreator::UnloadUnit(int index) {
    ctlTAVPanelViewer* unit = Unit(index);
    if (unit == nullptr) {
        return;
    }
    // Cuts every connection to this control, including the lambdas that hold the unit, so nothing
    // it emits from here on is handled.
    disconnect(unit, nullptr, this, nullptr);
    unit->hide();
    // Deletion waits for the event loop, because the request may come from one of the unit's own
    // signals and its code may still be running.
    unit->deleteLater();
    // The slot is emptied, not erased, so the indexes of the other units stay valid; DeletePanel
    // relies on that for its marks and its number map. Only empty slots at the end are then cut
    // off.
    m_Units[static_cast<std::size_t>(index)] = nullptr;
    m_Units.resize(static_cast<std::size_t>(UnitUpperBound()) + 1);
}

// Deletes the selected units for address -1, otherwise those with the given address. On an early
// return the output arguments keep what the caller put in. NumberMap may be null.
std::int32_t ctlTAVSystemCreator::DeletePanel(std::int32_t DeviceAddress,
                                              std::int32_t& DeteledPanels,
                                              std::vector<std::int32_t>& DeviceAddresses,
                                              std::int32_t MessageType,
                                              ControllerPanelNumberMap* NumberMap) {
    // 1.
    if (m_Panels == 0) {
        detail::ShowInformation(this, TextNoUnit);
        return DeleteDone;
    }
    if (m_ShowVextraPort) {
        detail::ShowInformation(this, TextPortNumberMode);
        return DeleteDone;
    }

    // 2., 3. Marks are control indexes.
    std::set<int> marked;
    bool notDeletable = false;
    for (const ctlTAVPanelViewer* unit : LoadedUnits()) {
        const bool match =
            DeviceAddress == -1 ? unit->FocusVisible() : unit->PanelNumber() == DeviceAddress;
        if (match) {
            marked.insert(IndexOf(unit));
            notDeletable = notDeletable || !unit->Deleteable();
        }
    }
    // Only chooses between the singular and plural texts and detects "no match"; units sharing a
    // given address count as one here.
    const std::size_t count =
        DeviceAddress == -1 ? marked.size() : std::min<std::size_t>(1, marked.size());
    if (count == 0) {
        detail::ShowInformation(this, TextNothingMatches);
        return DeleteDone;
    }
    // A single protected unit among the marked ones stops the whole deletion before anything is
    // changed.
    if (notDeletable) {
        detail::ShowInformation(this, count > 1 ? TextOneNotDeletable : TextNotDeletable);
        return DeleteDone;
    }

    // 4.
    if (DeviceAddress == -1) {
        // Only deleting the selection asks first; a call with an address goes ahead without a
        // question. MessageType 2 picks the wording for cutting.
        const std::int32_t text = MessageType == 2
                                      ? (count > 1 ? TextCutSeveral : TextCutOne)
                                      : (count > 1 ? TextDeleteSeveral : TextDeleteOne);
        if (!detail::AskYesNo(this, text)) {
            return DeleteAnsweredNo;
        }
    }

    // Every unit's controller panel number before anything goes, for the number map.
    std::map<int, std::int32_t> numberBefore;
    for (const ctlTAVPanelViewer* unit : LoadedUnits()) {
        // Keyed by control index because the addresses are about to change while the indexes are
        // not.
        numberBefore[IndexOf(unit)] =
            ConvertDeviceAddress2QNTRPanelNumber(m_LinkConnector, unit->PanelNumber());
    }

    // 5.
    DeteledPanels = 0;
    DeviceAddresses.clear();
    // Does the bookkeeping for one unit and has to run before UnloadUnit, since it still reads the
    // unit's address and file names.
    const auto takeOut = [this, &DeteledPanels, &DeviceAddresses](int index) {
        ctlTAVPanelViewer* unit = Unit(index);
        ++DeteledPanels;
        DeviceAddresses.push_back(unit->PanelNumber());
        --m_Panels;
        const std::int32_t keys = detail::CountKeys(unit->HWCFileName(), 1);
        m_RealVisibleButtonsInTheProject -= keys;
        if (!unit->ExtOptHWCFileName().isEmpty()) {
            m_RealVisibleButtonsInTheProject -=
                detail::CountKeys(unit->ExtOptHWCFileName(), keys + 1);
        }
        if (m_ActualSelectedLogicalPanel == index) {
            m_ActualSelectedLogicalPanel = -1;
            m_ActualSelectedDeviceAddress = -1;
        }
    };
    // Each pass renumbers the remaining units, so addresses are read afresh. Deleting 2 and 4 from
    // units 1 to 5 in index order first turns 4 into 3; the second pass then removes 3, and
    // DeviceAddresses holds 2 and 3.
    for (auto it = marked.begin(); it != marked.end(); it = marked.erase(it)) {
        const int index = *it;
        ctlTAVPanelViewer* unit = Unit(index);
        if (unit == nullptr) {
            continue;
        }
        std::set<std::int32_t> gone{unit->PanelNumber()};
        std::vector<int> cascade;
        takeOut(index);
        if (unit->DeviceType() == 1) {
            // A main panel takes its extension units along, each once even when it was
            // selected too.
            for (int k = 1; k <= 4; ++k) {
                const std::int32_t connected = unit->ExtensionConnectorConnectedPanel(k);
                ctlTAVPanelViewer* attached =
                    connected != 0 ? FirstUnitWithAddress(connected) : nullptr;
                if (attached == nullptr || attached == unit || attached->DeviceType() != 2) {
                    continue;
                }
                const int attachedIndex = IndexOf(attached);
                // An extension unit attached at two connectors must be counted once, or the unit
                // and button totals would drop twice.
                if (std::find(cascade.begin(), cascade.end(), attachedIndex) != cascade.end()) {
                    continue;
                }
                cascade.push_back(attachedIndex);
                gone.insert(connected);
                takeOut(attachedIndex);
                // Lower indexes have already left the set. Erasing a higher one keeps the loop's
                // iterator valid and prevents a second pass for the same unit.
                if (attachedIndex > index) {
                    marked.erase(attachedIndex);
                }
            }
        }
        for (const int attachedIndex : cascade) {
            UnloadUnit(attachedIndex);
        }
        UnloadUnit(index);

        // The addresses are closed up behind the ones that went, and nothing stays attached to
        // them.
        for (ctlTAVPanelViewer* other : LoadedUnits()) {
            other->setPanelNumber(Closed(other->PanelNumber(), gone));
            bool unlinked = false;
            for (int k = 1; k <= 4; ++k) {
                const std::int32_t connected = other->ExtensionConnectorConnectedPanel(k);
                const std::int32_t now = Closed(connected, gone);
                if (now != connected) {
                    // Only a link that fell to 0 calls for new connectors; one merely renumbered,
                    // such as 5 to 4 after 3 went, does not.
                    unlinked = unlinked || now == 0;
                    other->setExtensionConnectorConnectedPanel(k, now);
                }
            }
            if (unlinked) {
                other->SetExtensionConnectors(m_Zoom);
            }
        }
        emit ProjectModified();
    }

    if (NumberMap != nullptr) {
        NumberMap->clear();
        for (const auto& [index, number] : numberBefore) {
            // Each old number starts out as gone; the next loop fills in those whose unit
            // survived. If 1, 2 and 3 lose the middle unit and 3 becomes 2, the map reads 1 to 1,
            // 2 to none, 3 to 2.
            NumberMap->emplace(number, std::nullopt);
        }
        // A number some unit still has maps to that unit's new number (on a channel where every
        // unit has the same number, it stays that number while any unit is left).
        for (const auto& [index, number] : numberBefore) {
            if (const ctlTAVPanelViewer* unit = Unit(index)) {
                (*NumberMap)[number] =
                    ConvertDeviceAddress2QNTRPanelNumber(m_LinkConnector, unit->PanelNumber());
            }
        }
    }
    UpdatePageSteps();
    return DeleteDone;
}

void ctlTAVSystemCreator::Clear() {
    // Empties the channel without a question and without looking at Deleteable. Going downwards
    // fits UnloadUnit, which shortens the list from the end.
    for (int index = UnitUpperBound(); index >= 1; --index) {
        UnloadUnit(index);
    }
    m_Panels = 0;
    m_RealVisibleButtonsInTheProject = 0;
    m_ActualSelectedLogicalPanel = -1;
    m_ActualSelectedDeviceAddress = -1;
    SetScrollPositionsTo0();
    emit ProjectModified();
}

std::int32_t ctlTAVSystemCreator::RemapLockGroup(std::int32_t mask,
                                                 const ControllerPanelNumberMap& map) {
    // A mask has 32 bits, and shifting by a negative count or by 32 or more would be undefined.
    const auto inRange = [](std::int32_t n) { return n >= 0 && n <= 31; };
    const auto bit = [](std::int32_t n) { return std::uint32_t{1} << n; };
    // Only numbers a mask can hold take part; a new number it cannot hold counts as none.
    std::map<std::int32_t, std::optional<std::int32_t>> moves;
    for (const auto& [old, now] : map) {
        if (inRange(old)) {
            moves.emplace(old, now && inRange(*now) ? now : std::nullopt);
        }
    }
    const auto before = static_cast<std::uint32_t>(mask);
    std::uint32_t after = before;
    std::set<std::int32_t> taken;
    // Clears all old and new positions before any is set, so no stale bit survives; bits the map
    // does not mention keep their value.
    for (const auto& [old, now] : moves) {
        after &= ~bit(old);
        if (now) {
            after &= ~bit(*now);
            taken.insert(*now);
        }
    }
    for (const auto& [old, now] : moves) {
        // Reads from the untouched copy, so a bit that has just been moved is not moved again by a
        // later entry.
        if (now && (before & bit(old)) != 0) {
            after |= bit(*now);
        }
    }
    // Old numbers that no unit took over end up set. With 1 to 1, 2 to none, 3 to 2 and mask 8,
    // bit 3 moves to bit 2, giving 4; number 3 is now free, so its bit is set and the result is
    // 12.
    for (const auto& [old, now] : moves) {
        if (taken.count(old) == 0) {
            after |= bit(old);
        }
    }
    return static_cast<std::int32_t>(after);
}

} // namespace tav::systemview
