// Read-only access to the installation's target system files: one INI-style file (separator "=")
// per target system, <common application data>Tavora/Targetsystems/<name>.tsy. The class keeps no
// state; every member opens the file afresh for every value it reads, so a file changed between
// two calls is seen by the second.
//
// A target system name is a plain file name: a name that is empty or holds a folder part ('/',
// '\', "..") names no file, and every member then answers as for a missing file. The file is
// found by its exact name first, then without regard to case in the same folder.
//
// Lists are returned in the caller's QStringList from element 1 (element 0 is not used); the list
// grows as needed and elements beyond the ones written keep what they held. Members that read a
// comma list also store the empty text that ends it in the element after the last entry.
// File names read from the files (built-in display, device picture) are cut to their last
// component; a name that is not a plain file name then reads as empty.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <stdexcept>

namespace tav::model {

// Thrown by the numeric members that have no default for a value that is not a number (a type
// mismatch). Callers catch it where their error handling expects the failure.
class TypeMismatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number as the installation's data files write it: decimal, blanks and a sign allowed, a
// fraction rounded to the nearest whole number (halves to even). nullopt for any other text and
// for a value outside the signed 32-bit range. No locale is consulted.
std::optional<std::int32_t> ParseDataNumber(const QString& text);

class clsTargetSystem {
public:
    // The target systems folder with a trailing '/'; "" when the installation root is unknown.
    static QString TargetSystemsFolder();
    // The file of a target system; "" when the name is not a plain file name.
    static QString TargetSystemFile(const QString& strTargetSystem);

    // --- Link connectors ------------------------------------------------------------------
    // Connector `lngNumber` (1-4) of section LINKCONNECTORS, of the device's section or of the
    // CPU board's section: 0 defined (type, interface count and interfaces from element 1, the
    // ending empty text after them), 1 not defined (only strConnectorType is set, to ""), 3 a
    // number outside 1-4 (nothing written).
    std::int32_t LinkConnectorInfo_TargetSystem(const QString& strTargetSystem,
                                                std::int32_t lngNumber, QString& strConnectorType,
                                                std::int32_t& lngnInterfaces,
                                                QStringList& strLinkInterfaces) const;
    std::int32_t LinkConnectorInfo_Device(const QString& strTargetSystem, const QString& strDevice,
                                          std::int32_t lngNumber, QString& strConnectorType,
                                          std::int32_t& lngnInterfaces,
                                          QStringList& strLinkInterfaces) const;
    std::int32_t LinkConnectorInfo_CPUBoard(const QString& strTargetSystem,
                                            const QString& strCPUBoard, std::int32_t lngNumber,
                                            QString& strConnectorType, std::int32_t& lngnInterfaces,
                                            QStringList& strLinkInterfaces) const;
    // The first of CPU board, device and target system that defines connector `lngNumber`;
    // results as above (0, 1 or 3), with the outputs of the last section read.
    std::int32_t LinkConnectorInfo_Generic(const QString& strTargetSystem, const QString& strDevice,
                                           const QString& strCPUBoard, std::int32_t lngNumber,
                                           QString& strConnectorType, std::int32_t& lngnInterfaces,
                                           QStringList& strLinkInterfaces) const;

    // Channel n's type and protocols, each value looked up in the CPU board's section, else the
    // device's (`strOrdernumber`), else LINKCONNECTORS: 0 defined, 1 not defined.
    std::int32_t KeyAndGraphicChannel1(const QString& strTargetSystem,
                                       const QString& strOrdernumber, const QString& strCPUBoard,
                                       QString& Description, std::int32_t& nProtocolls,
                                       QStringList& Protocolls) const;
    std::int32_t KeyAndGraphicChannel2(const QString& strTargetSystem,
                                       const QString& strOrdernumber, const QString& strCPUBoard,
                                       QString& Description, std::int32_t& nProtocolls,
                                       QStringList& Protocolls) const;
    std::int32_t KeyAndGraphicChannel3(const QString& strTargetSystem,
                                       const QString& strOrdernumber, const QString& strCPUBoard,
                                       QString& Description, std::int32_t& nProtocolls,
                                       QStringList& Protocolls) const;
    std::int32_t KeyAndGraphicChannel4(const QString& strTargetSystem,
                                       const QString& strOrdernumber, const QString& strCPUBoard,
                                       QString& Description, std::int32_t& nProtocolls,
                                       QStringList& Protocolls) const;

    // 0-4: the highest n whose connector is defined for the board, else the device, else the
    // target system; 0 when none. Empty ids skip their section.
    std::int32_t CountLinkConnectors(const QString& strTargetSystem, const QString& strDeviceID,
                                     const QString& strCPUBoardID) const;
    // The maximum number of devices on a connector of that type (RULEnnn, type compared without
    // regard to case); 0 when no rule gives one.
    std::int32_t GetMaxDevicesForLinkConnector(const QString& strTargetSystem,
                                               const QString& strLinkConnectorType) const;
    // The number of RULEnnn keys up to the first missing one.
    std::int32_t CountLinkConnectorsMaxDevices(const QString& strTargetSystem) const;

    // --- CPU boards and devices -------------------------------------------------------------
    // Value 1 of the board's description or order number; "" when absent.
    QString CPUBoardDescriptionUk(const QString& strTargetSystem, const QString& CPUBoardID) const;
    QString CPUBoardDescriptionGr(const QString& strTargetSystem, const QString& CPUBoardID) const;
    QString CPUBoardOrdernumber(const QString& strTargetSystem, const QString& CPUBoardID) const;
    // Always 0: the board ids ("*" for all) of CONFIG TARGTESYSTEMCPUBOARDS, or of the device's
    // DEVICECPUBOARDS, in elements 1..n, the count in lngnCPUBoards.
    std::int32_t TargetSystemSupportedCPUBoards(const QString& strTargetSystem,
                                                std::int32_t& lngnCPUBoards,
                                                QStringList& strSupportedCPUBoards) const;
    std::int32_t DeviceSupportedCPUBoards(const QString& strTargetSystem,
                                          const QString& strDeviceID, std::int32_t& lngnCPUBoards,
                                          QStringList& strSupportedCPUBoards) const;
    // The `Number`-th board or device id (from 1); "" when absent.
    QString CPUBoardID(const QString& strTargetSystem, std::int32_t Number) const;
    QString DeviceID(const QString& strTargetSystem, std::int32_t Number) const;
    // The number of consecutive ids from 001.
    std::int32_t CountCPUBoards(const QString& strTargetSystem) const;
    std::int32_t CountDevices(const QString& strTargetSystem) const;
    // Value 1 of the device's order number; "" when absent.
    QString DeviceOrderNumber(const QString& strTargetSystem, const QString& DeviceID) const;
    // 0 with the device's picture file name (a plain name or "") in strPreviewPicture.
    std::int32_t DevicePreviewPicture(const QString& strTargetSystem, const QString& strDeviceID,
                                      QString& strPreviewPicture) const;
    // The built-in display: its link connector keyword (value 1 of FIXEDPANEL) and its hardware
    // description file name (value 2, a plain file name of the hardware library); "" when none.
    QString DeviceFixedPanelLinkConnecto(const QString& strTargetSystem,
                                         const QString& DeviceID) const;
    QString DeviceFixedPanelHWCFile(const QString& strTargetSystem, const QString& DeviceID) const;
    // The whole description value, commas kept, outer double quotes removed; "" when absent.
    QString DeviceDescriptionGr(const QString& strTargetSystem, const QString& strDeviceID) const;
    QString DeviceDescriptionUk(const QString& strTargetSystem, const QString& strDeviceID) const;

    // --- The target system as a whole -------------------------------------------------------
    // The names of the installed target systems (file names without ".tsy", sorted without
    // regard to case) in elements 1..n; returns n.
    std::int32_t EnumTargetSystems(QStringList& TargetSystems) const;
    // Value 1 of HEADER DESCRIPTIONGR / DESCRIPTIONUK; "" when absent.
    QString DescriptionGr(const QString& strTargetSystem) const;
    QString DescriptionUk(const QString& strTargetSystem) const;
    // 0 with the text before and after the first "." (the whole value twice without a "."),
    // 1 when HEADER VERSION is empty (outputs unchanged).
    std::int32_t Version(const QString& strTargetSystem, QString& strMajorVersion,
                         QString& strMinorVersion) const;
    // 1 when CONFIG REBOOTAFTERDOWNLOAD is empty, its number, 2 when it is not a number.
    std::int32_t RebootAfterDownload(const QString& strTargetSystem) const;
    // The number in CONFIG QNTDEVICEID; -1 when empty or not a number.
    std::int32_t QNTDeviceID(const QString& strTargetSystem) const;

    // --- Numeric flags: 0 when the value is empty, else its number. --------------------------
    // These throw TypeMismatchError for a value that is not a number.
    std::int32_t DeviceFamilySupport(const QString& strTargetSystem) const;
    std::int32_t MultiPanelSupport(const QString& strTargetSystem) const;
    std::int32_t HPXDeviceID(const QString& strTargetSystem) const;
    std::int32_t HLXIF(const QString& strTargetSystem) const;
    std::int32_t HPXSupport(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_CV5x1(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_CV5xK(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_Corvexs(const QString& strTargetSystem) const;
    // These answer 0 for a value that is not a number.
    std::int32_t HardwareLib_TX12(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_BS1214(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_BS16(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_TX18(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_TX22(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_TX32(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_TX24(const QString& strTargetSystem) const;
    std::int32_t HardwareLib_LM45(const QString& strTargetSystem) const;
    // Special key functions and special LEDs; these throw TypeMismatchError for a value that is
    // not a number.
    std::int32_t BrightnessMinusFuncSupport(const QString& strTargetSystem) const;
    std::int32_t BrightnessPlusFuncSupport(const QString& strTargetSystem) const;
    std::int32_t ContrastMinusFuncSupport(const QString& strTargetSystem) const;
    std::int32_t ContrastPlusFuncSupport(const QString& strTargetSystem) const;
    std::int32_t SwitchToLayer4FuncSupport(const QString& strTargetSystem) const;
    std::int32_t SwitchToLayer3FuncSupport(const QString& strTargetSystem) const;
    std::int32_t SwitchToLayer2FuncSupport(const QString& strTargetSystem) const;
    std::int32_t SwitchToLayer1FuncSupport(const QString& strTargetSystem) const;
    std::int32_t SystemResetFuncSupport(const QString& strTargetSystem) const;
    std::int32_t AlarmLEDSupport(const QString& strTargetSystem) const;
    std::int32_t ScrollLockLEDSupport(const QString& strTargetSystem) const;
    std::int32_t PanelLockLEDSupport(const QString& strTargetSystem) const;
    std::int32_t Layer4LEDSupport(const QString& strTargetSystem) const;
    std::int32_t Layer3LEDSupport(const QString& strTargetSystem) const;
    std::int32_t Layer2LEDSupport(const QString& strTargetSystem) const;
    std::int32_t Layer1LEDSupport(const QString& strTargetSystem) const;
    std::int32_t RunLEDSupport(const QString& strTargetSystem) const;
    std::int32_t NumLockLEDSupport(const QString& strTargetSystem) const;
    std::int32_t CapsLockLEDSupport(const QString& strTargetSystem) const;
    std::int32_t PowerLEDSupport(const QString& strTargetSystem) const;
    std::int32_t TEMPLEDSupport(const QString& strTargetSystem) const;
    std::int32_t HDDLEDSupport(const QString& strTargetSystem) const;
    std::int32_t UserLEDSupport(const QString& strTargetSystem) const;

private:
    // Item n of the key's first value in the section; "" when file, section or key is missing.
    QString readValue(const QString& strTargetSystem, const QString& strSection,
                      const QString& strKey, int n) const;
    std::int32_t linkConnectorInfo(const QString& strTargetSystem, const QString& strSection,
                                   std::int32_t lngNumber, QString& strConnectorType,
                                   std::int32_t& lngnInterfaces, QStringList& strList) const;
    std::int32_t keyAndGraphicChannel(const QString& strTargetSystem, int channel,
                                      const QString& strOrdernumber, const QString& strCPUBoard,
                                      QString& Description, std::int32_t& nProtocolls,
                                      QStringList& Protocolls) const;
    std::int32_t readList(const QString& strTargetSystem, const QString& strSection,
                          const QString& strKey, std::int32_t& count, QStringList& list) const;
    std::int32_t countNumbered(const QString& strTargetSystem, const QString& strSection,
                               const QString& strKeyStem) const;
    QString deviceDescription(const QString& strTargetSystem, const QString& strDeviceID,
                              const QString& strKey) const;
    std::int32_t numberOrFail(const QString& strTargetSystem, const QString& strSection,
                              const QString& strKey) const;
    std::int32_t numberOrZero(const QString& strTargetSystem, const QString& strSection,
                              const QString& strKey) const;
};

} // namespace tav::model
