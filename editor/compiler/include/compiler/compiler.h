// The key configuration compiler: turns the open project into one key configuration file (.lyt)
// through OrvLyt and writes a listing of everything it wrote into the output window.
//
// Every build creates a fresh clsCompiler, calls CompileOutputFile once and drops the object; it
// keeps nothing between builds. It reads the project only through the channels (CompilerProject)
// and the editor's project state, runs on the user-interface thread and lets pending events run
// after every listing line, so that the progress dialog's Cancel is served while it works.
//
// The file is built under a temporary name beside the output path and takes the output path only
// once it was closed (and so saved) successfully: a cancelled or failed build leaves no output
// file that a download could take. Every write the library refuses becomes a warning of the
// listing, counted like every other warning, so the ready dialog never reports a clean build for
// a file that lacks something.
#pragma once

#include "compiler/compilerinterfaces.h"
#include "compiler/listingbuffer.h"
#include "compiler/orvlytbinding.h"
#include "editorstate/projectstate.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace tav::compiler {

// Which fields a warning's listing line shows after its text.
enum class enumCompilerWarningShape : std::int32_t {
    Key,  // link connector, device address, hardware number, layer
    Unit, // link connector, device address, controller panel number (in lngValue)
    File, // the value concerned (in lngValue)
};

// One warning of a build.
struct udtCompilerWarning {
    std::int32_t lngLogicalNumber = 0;        // logical element number on its unit
    std::int32_t lngButtonHardwareNumber = 0; // the hardware number the line shows
    std::int32_t lngTextID = 0;               // number of the warning's text
    std::int32_t lngLayer = 0;                // key layer 1 to 4
    std::int32_t lngDeviceAddress = 0;
    QString strLinkConnector; // keyword of the unit's channel, as the channel gives it
    enumCompilerWarningShape Shape = enumCompilerWarningShape::Key;
    std::int32_t lngValue = 0;
};

// Text numbers of the warnings.
inline constexpr std::int32_t kTextWarnUnbalanced = 10763;
inline constexpr std::int32_t kTextWarnCodesTooLong = 11200;
inline constexpr std::int32_t kTextWarnButtonRange = 11201;
inline constexpr std::int32_t kTextWarnPanelRange = 11202;
inline constexpr std::int32_t kTextWarnPanelShared = 11203;
inline constexpr std::int32_t kTextWarnUserInfo = 11204;
inline constexpr std::int32_t kTextWarnVersion = 11205;
inline constexpr std::int32_t kTextWarnPanelCount = 11206;
inline constexpr std::int32_t kTextWarnLockTime = 11207;
inline constexpr std::int32_t kTextWarnLedShared = 11208;
inline constexpr std::int32_t kTextWarnLedNumber = 11209;
inline constexpr std::int32_t kTextWarnKeySwitch = 11210;
inline constexpr std::int32_t kTextWarnRefused = 11211;

class clsCompiler {
public:
    static constexpr int WarningTableSize = 1921;
    static constexpr int CodeBufferSize = 23;
    using CodeBuffer = std::array<std::uint8_t, CodeBufferSize>;
    // The language text with a number.
    using TextLookup = std::function<QString(std::int32_t)>;

    // What a build works with. Everything is borrowed and must outlive the compiler.
    struct Services {
        CompilerProject& project;
        CompilerListing& listing;
        CompilerMainWindow& mainWindow;
        CompilerDialogs& dialogs;
        OrvLytRoutines& lyt;
        editor::EditorState& state;
        // Language texts; the installation's catalogue when empty.
        TextLookup texts;
    };

    explicit clsCompiler(Services services);
    ~clsCompiler();
    clsCompiler(const clsCompiler&) = delete;
    clsCompiler& operator=(const clsCompiler&) = delete;

    // Builds the output file. `waitForUser` -1 shows the ready dialog at the end, 0 does not.
    // 0: the file was written and blnCompiled is true (the main window stays disabled: the ready
    // dialog or the caller enables it). 1: nothing was built or the build ended early; when the
    // progress dialog had appeared, it is unloaded and the main window enabled again.
    std::int32_t CompileOutputFile(editor::Flag& waitForUser);

    // The transfer of the output file to the connected device (transfer.cpp, compiler/transfer.h).
    struct TransferServices;
    // Builds first when needed, then takes the local or the CE road. 0 it ran (whatever reached
    // the device); 1 the project has no unit; 2 after an unexpected failure.
    std::int32_t Transfer(TransferServices& transfer);

    // The warnings of the last build, in the order they arose.
    std::int32_t WarningCount() const { return m_warningCount; }
    const udtCompilerWarning& Warning(int index) const { return m_warnings.at(index); }
    // The listing text as the output window last got it or would get it next.
    QString ListingText() const { return m_listing.Text(); }

    // ---- Encoding of one key and one unit for the file ----

    // Fills `buffer` with the press bytes of one layer followed by its release bytes (the bytes
    // at indices 1 to NextValue - 1 that are not 0xFF) and counts them. 4 both records empty
    // (nothing else happens); 0 as many make codes as break prefixes; 1 not; 3 more than 23
    // bytes or a record read past its end (the counts keep the bytes placed so far).
    static std::int32_t HPX_MakeScanCode(const element::udtZukBaseElement_ZUK_SCANCODE& press,
                                         const element::udtZukBaseElement_ZUK_SCANCODE& release,
                                         std::uint8_t& pressCount, std::uint8_t& releaseCount,
                                         CodeBuffer& buffer);
    // The file's LED type of an LED function; 0 for any value outside the enumeration.
    static std::int32_t LedType2LytLedType(std::int32_t ledType);
    // The key's LED function in layer 1 to 4; LedNotEnabled for another layer.
    static std::int32_t LedTypeOfLayer(const element::udtZukBaseElement_ScanCodeInfo& key,
                                       std::int32_t layer);
    // The LED number of an LED hardware number: half of it, halves to the even neighbour.
    static std::int32_t LedNumber(std::int32_t lngLedHardwareNumber);
    // The 16 entries the library takes for a unit's lock mask: entry i 0 where bit i of the mask
    // is set, else 1 (so the file holds the complement of the low 16 bits).
    static std::array<std::int32_t, 16> LockGroupEntries(std::int32_t panelLockGroup);
    // The set bits 0 to 15 of the mask as "0/3/12"; "" when none is set.
    static QString LockGroupPanels(std::int32_t panelLockGroup);
    // True when the bit is set: bits 0 to 30 by mask, bit 31 for a negative value, higher false.
    static bool IsBitSet(std::int32_t value, std::uint8_t bit);
    // The listing text of a link connector keyword (compared in upper case); "" for another.
    QString LinkConnectorText(const QString& keyword);

    // Writes the key switch numbers of a key switch (key hardware numbers that are not -1, at
    // indices 0 to 7 of layer 0). 0 done; 1 when a number did not fit a byte or the library
    // refused one (the others are still written).
    std::int32_t WriteKeySwitchNumbers(LytFileHandle file,
                                       const element::udtZukBaseElement_ScanCodeInfo& key,
                                       std::uint8_t panel);
    // Writes the unit's lock group and gives its listing text (text 10801 followed by the
    // panel numbers or by text 10802). 0 written; 1 refused by the library.
    std::int32_t WritePanelLockGroup(LytFileHandle file, std::uint8_t panel,
                                     std::int32_t panelLockGroup, QString& lockText);

    // The listing line of one key in one layer.
    QString CreateDebugOutputStringByElement(const element::udtZukBaseElement_ScanCodeInfo& key,
                                             const CodeBuffer& buffer, std::uint8_t pressCount,
                                             std::uint8_t releaseCount, std::int32_t l,
                                             std::int32_t layer,
                                             const std::array<std::int32_t, 4>& keySwitchCounters);

    // ---- Listing and warnings ----

    // Appends a line to the listing and lets pending events run.
    void DebugOutput(const QString& line);
    // Shows the listing in the output window and lets pending events run.
    void DebugOutputWrite();
    void ResetWarnings();
    // Stores the warning at the next index; dropped when the table is full.
    void AddWarning(const udtCompilerWarning& warning);
    void ListWarnings();

private:
    class Build;
    friend class Build;

    // The build with its steps; `afterSave` when it runs again after the unsaved project's save.
    std::int32_t CompileLytFile(editor::Flag& waitForUser, bool afterSave);
    // The project has units and every channel's device addresses are right; tells the user why
    // not.
    bool ValidateProject();
    // The device address check of channel 1 to 4 (0 correct; channel 4 is always correct).
    std::int32_t CheckChannelPorts(int channel);
    // The two roads of Transfer: 0 done; TransferViaHPX 1 no local device interface, 2 stopped
    // at the connected-system question, 3 unexpected failure; TransferViaActiveSync 1 unexpected.
    std::int32_t TransferViaHPX(TransferServices& transfer);
    std::int32_t TransferViaActiveSync(TransferServices& transfer);

    QString Text(std::int32_t id);
    static void ProcessEvents();

    Services m_s;
    std::unique_ptr<std::array<udtCompilerWarning, WarningTableSize>> m_warningTable;
    std::array<udtCompilerWarning, WarningTableSize>& m_warnings;
    std::int32_t m_warningCount = 0;
    ListingBuffer m_listing;
    QHash<std::int32_t, QString> m_textCache;
};

} // namespace tav::compiler
