/*
 * Polls the key matrix of a connected panel once a second and opens the configuration of each key
 * found down. ViewOnlineMode_Click toggles the mode: it needs exactly one unit across the three
 * channels, remembers that unit's channel in m_channel, and has SwitchOnLineMode enable the keys
 * and start the timer. Each tick then reads the matrix and rearms the timer while m_channel is not
 * zero. A return of 0 from SwitchOnLineMode means success, and the project's blnOnLineMode is set
 * only after that.
 */
#include "devices/onlinemode.h"

#include "hpx/binding.h"
#include "model/clslanguage.h"
#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QCoreApplication>
#include <QTimer>

#include <array>
#include <exception>

namespace tav::editor {

namespace {
constexpr std::int32_t kTextTitle = 6001;
constexpr std::int32_t kTextTitleMessage = 6002;
constexpr std::int32_t kTextSwitchFailed = 7602;
constexpr std::int32_t kTextNoUnit = 7603;
constexpr std::int32_t kTextSwitchOn = 7604;
constexpr std::int32_t kTextBuildNow = 7605;
constexpr std::int32_t kTextTooManyUnits = 7606;
constexpr std::int32_t kTextNotOn = 10663;

constexpr int kPollMs = 1000;
constexpr std::int32_t kMatrixSize = 16;
constexpr std::int32_t kInternalPanelNumber = 15;
} // namespace

clsOnlineMode::clsOnlineMode(OnlineModeHost& host, hpx::HpxLibrary& library, QTimer& timer,
                             EditorState& state, TextLookup texts)
    : m_host(host), m_library(library), m_timer(timer), m_state(state), m_texts(std::move(texts)) {
    connect(&m_timer, &QTimer::timeout, this, &clsOnlineMode::timOnlineMode_Timer);
}

QString clsOnlineMode::Text(std::int32_t id) const {
    return m_texts ? m_texts(id) : model::clsLanguage().LoadLanguageStringX(id);
}

// Returns the lowest channel number that has panels, or 0 if none has, while units receives the
// total. Panel counts of 0, 1 and 2 give channel 2 and units 3, which the caller turns down
// because the total is not 1.
int clsOnlineMode::UnitChannel(std::int32_t& units) {
    units = 0;
    int found = 0;
    for (int n = 1; n <= 3; ++n) {
        if (OnlineModeChannel* channel = m_host.Channel(n)) {
            const std::int32_t panels = channel->Panels();
            if (panels > 0 && found == 0) {
                found = n;
            }
            units += panels;
        }
    }
    return found;
}

void clsOnlineMode::SetOnLineModeOfChannels(bool on) {
    for (int n = 1; n <= 3; ++n) {
        if (OnlineModeChannel* channel = m_host.Channel(n)) {
            channel->SetOnLineMode(on);
        }
    }
}

void clsOnlineMode::SetChannelWindowsEnabled(bool enabled) {
    for (int n = 1; n <= 3; ++n) {
        if (OnlineModeChannel* channel = m_host.Channel(n)) {
            channel->SetWindowEnabled(enabled);
        }
    }
}

void clsOnlineMode::ViewOnlineMode_Click() {
    const udtConnectionInfo& connection = m_state.gudtProject.Connection;
    if (connection.blnLocalSystem != kTrue && connection.blnHPXConnection != kTrue) {
        return;
    }
    std::int32_t units = 0;
    const int unitChannel = UnitChannel(units);
    if (units != 1) {
        dialogs::information(m_host.Window(), Text(kTextTitleMessage),
                             Text(units == 0 ? kTextNoUnit : kTextTooManyUnits));
        return;
    }
    udtProjectData& data = m_state.gudtProject.Data;
    if (data.blnOnLineMode == kTrue) {
        Flag off = kFalse;
        SwitchOnLineMode(off);
        // Clearing the channel also keeps a tick that is still inside a key dialog from restarting
        // the timer when it ends.
        m_channel = 0;
        m_host.SetGUIState(-1, -1, -1);
        m_host.SetOnlineCommand(true, false);
        SetChannelWindowsEnabled(true);
        SetOnLineModeOfChannels(false);
        data.blnOnLineMode = kFalse;
        return;
    }
    // Must be set before the switch, which looks up the channel by this number. It goes back to 0
    // if the switch fails.
    m_channel = unitChannel;
    Flag on = kTrue;
    if (SwitchOnLineMode(on) != 0) {
        m_channel = 0;
        SetOnLineModeOfChannels(false);
        m_host.SetGUIState(-1, -1, -1);
        dialogs::information(m_host.Window(), Text(kTextTitle), Text(kTextNotOn));
    } else {
        SetOnLineModeOfChannels(true);
        SetChannelWindowsEnabled(false);
        data.blnOnLineMode = kTrue;
        m_host.SetGUIState(0, -1, -1);
        m_host.SetOnlineCommand(true, true);
    }
    m_host.SetEnabled(true);
}

std::int16_t clsOnlineMode::SwitchOnLineMode(Flag& state) {
    try {
        if (state != kFalse) {
            // Declining counts as a failed switch, so the caller goes on to show kTextNotOn.
            if (m_host.OnLineModeQuestion() &&
                dialogs::question(m_host.Window(), Text(kTextTitleMessage), Text(kTextSwitchOn)) !=
                    dialogs::Button::Yes) {
                return 1;
            }
            OnlineModeChannel* channel = m_channel != 0 ? m_host.Channel(m_channel) : nullptr;
            if (channel == nullptr) {
                return 1;
            }
            // Here 1 is the failure result, unlike GetKeyMatrix, where 1 means the read worked.
            if (m_library.EnableKeys(1) == 1) {
                return 1;
            }
            const bool internal = channel->LinkConnector().compare(QStringLiteral("INTERN"),
                                                                   Qt::CaseInsensitive) == 0;
            m_library.SetPanelNumber(internal ? kInternalPanelNumber : 0);
            // A new session starts with a clear flag, so its first failing read is reported even
            // if the last session ended in failures.
            m_failing = false;
            m_timer.setInterval(kPollMs);
            m_timer.start();
            return 0;
        }
        // The timer stops before the keys are disabled, so no tick reads the matrix during
        // processEvents or while the build question is open.
        m_timer.stop();
        m_library.EnableKeys(0);
        QCoreApplication::processEvents();
        if (m_host.OnLineModeQuestion() &&
            dialogs::question(m_host.Window(), Text(kTextTitleMessage), Text(kTextBuildNow)) ==
                dialogs::Button::Yes) {
            m_host.Build();
        }
        return 0;
    } catch (const std::exception& failure) {
        // The exception text follows the localized message on its own line. The caller adds its
        // own notice when switching on.
        dialogs::critical(m_host.Window(), Text(kTextTitleMessage),
                          Text(kTextSwitchFailed) + u'\n' + QString::fromLocal8Bit(failure.what()));
        return 1;
    }
}

// Stops the single shared timer, reads the matrix, opens the keys that are down and starts the
// timer again at the end, so the one second pause counts from the end of the work.
void clsOnlineMode::timOnlineMode_Timer() {
    // No tick may start while this one's dialogs are open.
    m_timer.stop();
    QString failure;
    try {
        if (OnlineModeChannel* channel = m_channel != 0 ? m_host.Channel(m_channel) : nullptr) {
            std::array<std::uint8_t, kMatrixSize> matrix{};
            if (m_library.GetKeyMatrix(matrix.data(), kMatrixSize) == 1) {
                m_failing = false;
                for (int i = 0; i < kMatrixSize; ++i) {
                    for (int b = 0; b < 8; ++b) {
                        // The button number is the byte index times 8 plus the bit index. Byte 3
                        // with value 0x12 has bits 1 and 4 set and opens 25 and then 28.
                        if ((matrix[static_cast<std::size_t>(i)] & (1u << b)) != 0) {
                            channel->OpenConfiguration(static_cast<std::int16_t>(i * 8 + b));
                        }
                    }
                }
            } else {
                // The error code is fetched right after the failed call, before another call can
                // replace it.
                failure = QStringLiteral("error %1").arg(::GetLastError());
            }
        }
    } catch (const std::exception& error) {
        failure = QString::fromLocal8Bit(error.what());
    }
    if (!failure.isEmpty()) {
        // One line for a run of failing reads, not one a second.
        if (!m_failing) {
            m_host.DebugOutput(QStringLiteral("HpxGetKeyMatrix: ") + failure);
        }
        m_failing = true;
    }
    // Checked again after the work, because the mode may have been switched off while a
    // configuration dialog was open.
    if (m_channel != 0) {
        m_timer.start(kPollMs);
    }
}

} // namespace tav::editor
