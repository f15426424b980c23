// Online mode: with the editor on the panel's own PC, a key pressed on the real panel opens its
// configuration in the editor. The keyboard controller goes into its key test mode through the
// device interface library; a 1000 ms timer reads its key matrix and opens every key found down,
// in ascending button number.
//
// The mode watches the channel that holds the project's one unit (its link connector keyword
// gives the controller panel number, its system view opens the keys), whichever document is
// active. A tick stops the timer for its whole length, since the key dialogs are modal and may
// stay open for long; a tick whose matrix cannot be read opens nothing and still re-arms the
// timer, with one output line for each run of such ticks. User-interface thread only.
#pragma once

#include "editorstate/projectstate.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QTimer;
class QWidget;

namespace tav::hpx {
class HpxLibrary;
}

namespace tav::editor {

// One channel window with its system view, as online mode uses it.
class OnlineModeChannel {
public:
    virtual ~OnlineModeChannel() = default;
    virtual std::int32_t Panels() = 0;
    virtual QString LinkConnector() = 0;
    // The system view's OnLineMode: true makes its units deaf to the mouse.
    virtual void SetOnLineMode(bool on) = 0;
    // Opens the configuration of the key with that hardware button number on the unit with
    // device address 1 (modal).
    virtual std::int32_t OpenConfiguration(std::int16_t buttonNumber) = 0;
    // Enables or disables the channel window.
    virtual void SetWindowEnabled(bool enabled) = 0;
};

// The main window, as online mode uses it.
class OnlineModeHost {
public:
    virtual ~OnlineModeHost() = default;
    // Channel n (1 to 3); nullptr when there is none.
    virtual OnlineModeChannel* Channel(int n) = 0;
    // The owner of the message boxes; may be null.
    virtual QWidget* Window() = 0;
    virtual void SetGUIState(std::int32_t bEnable, std::int32_t lngLinkConnector,
                             std::int32_t lngDeviceAddress) = 0;
    // The online command m_objViewOnlineMode.
    virtual void SetOnlineCommand(bool enabled, bool checked) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The build with its ready dialog (a new compiler, waitForUser true).
    virtual void Build() = 0;
    // The user option enumOnLineModeQuestion.
    virtual bool OnLineModeQuestion() = 0;
    // A line in the output window.
    virtual void DebugOutput(const QString& line) = 0;
};

class clsOnlineMode : public QObject {
    Q_OBJECT
public:
    using TextLookup = std::function<QString(std::int32_t)>;

    // Everything is borrowed. `timer` is the main window's timOnlineMode; its timeout runs
    // timOnlineMode_Timer. `texts` defaults to the installation's catalogue.
    clsOnlineMode(OnlineModeHost& host, hpx::HpxLibrary& library, QTimer& timer,
                  EditorState& state = editorState(), TextLookup texts = {});

    // The command m_objViewOnlineMode: nothing without a local panel; 7603 or 7606 unless the
    // project has exactly one unit; otherwise switches the mode on or off.
    void ViewOnlineMode_Click();

    // `state` true switches the controller's key test mode on, false off. 0 done; 1 declined or
    // failed (a failure is shown with 7602).
    std::int16_t SwitchOnLineMode(Flag& state);

    // One poll of the key matrix.
    void timOnlineMode_Timer();

    // The channel (1 to 3) the mode watches while on; 0 when off.
    int WatchedChannel() const { return m_channel; }

private:
    // The channel that holds the project's one unit, 0 when none; `units` gets the count.
    int UnitChannel(std::int32_t& units);
    void SetOnLineModeOfChannels(bool on);
    void SetChannelWindowsEnabled(bool enabled);
    QString Text(std::int32_t id) const;

    OnlineModeHost& m_host;
    hpx::HpxLibrary& m_library;
    QTimer& m_timer;
    EditorState& m_state;
    TextLookup m_texts;
    int m_channel = 0;
    bool m_failing = false; // the last tick could not read the matrix
};

} // namespace tav::editor
