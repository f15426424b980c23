// Device detection at the main window's load (steps 13 and 14): where a key configuration file
// could go. To the panel whose keyboard controller the local device interface library reaches
// (the editor runs on that panel's PC), and to a Windows CE panel connected over ActiveSync,
// whose platform the platform probe tells. The results go into the connection record for the
// whole run. The main window only calls these; each takes what it works on as arguments.
// User-interface thread only.
#pragma once

#include "editorstate/projectstate.h"

#include <QString>

#include <chrono>
#include <cstdint>

class QWidget;

namespace tav::hpx {
class HpxLibrary;
}
namespace tav::model {
class clsTargetSystem;
}

namespace tav::editor {

// The text trimmed, cut before its first NUL and trimmed again; `text` takes the result too.
QString TrimAtNul(QString& text);

// Asks the device interface for a device: true when it reports one (1), with
// blnHPXConnection set and strHPXSystem the first installed target system (list order, up to
// the first empty name) whose HPXSupport is 2 or 3 and whose HPXDeviceID is the reported type
// (left as it is when none matches). False for any other answer and after any failure; a
// library that is not installed sets nothing and shows nothing.
bool DetectHPXDevice(udtConnectionInfo& connection, tav::hpx::HpxLibrary& library,
                     const tav::model::clsTargetSystem& targetSystems);

// How DetectWindowsCESystem works; the defaults are the editor's.
struct CeDetectionOptions {
    // The folder of the probe's CE builds, with a trailing '/'; "" for CETools/ beside the
    // program.
    QString ceToolsFolder;
    // How long the probe is given before its number is read.
    std::chrono::milliseconds probeWait{1000};
    // How long the connection may take to come up.
    std::chrono::milliseconds initTimeout{2000};
    // Owner of the message box.
    QWidget* parent = nullptr;
};

// The folder of the probe's CE builds beside the running program, with a trailing '/'.
QString DefaultCeToolsFolder();

// Looks for a Windows CE panel: 0 a device answered with its platform (blnCEConnection set,
// strCESystem its target system); 1 CE support is off (user option WindowsCESupport); 2
// ActiveSync is not installed (text 10652 is shown and the option is switched off, so the next
// start does not ask again); 3 ActiveSync did not connect; 4 the device gave no platform (also
// when the probe could not be copied or started: a number an earlier run left is not read).
// Unless the result is 1 or 2 the probe is deleted from the device and the connection ended.
std::int32_t DetectWindowsCESystem(udtConnectionInfo& connection,
                                   const tav::model::clsTargetSystem& targetSystems,
                                   const CeDetectionOptions& options = {});

// Step 13 of the main window's load as the editor runs it: DetectHPXDevice over the library
// beside the program, then DetectWindowsCESystem with the editor's options, both on the
// installation's target systems. `parent` owns the message box; `options` other than the parent
// are for tests.
void DetectConnectedSystems(udtConnectionInfo& connection, QWidget* parent,
                            CeDetectionOptions options = {});

} // namespace tav::editor
