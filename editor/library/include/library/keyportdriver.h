// The key file of the earlier keyboard driver family for the keyboard port of the older NX2X
// industrial PCs: installed as ZukFile.cod in the system folder (the folder of the suite's
// programs). The driver's registration (system.ini, the driver service's parameters) has no
// counterpart on this platform, so only the copy happens. No command of the editor calls it.
#pragma once

#include <QString>

#include <stdexcept>

namespace tav::library {

class KeyPortDriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fixed name of the installed key file.
inline constexpr const char* kZukFileName = "ZukFile.cod";

// Copies the key file to <system folder>/ZukFile.cod, replacing an earlier copy even when it is
// read-only; the copy is atomic, so a failure leaves an earlier copy as it was. Throws
// KeyPortDriverError (naming the file and the reason) when the source cannot be read or the
// target cannot be written. (The compiler offered this as clsCompiler.SetNX2XKeys.)
void SetNX2XKeys(const QString& strKeyFile);

} // namespace tav::library
