/*
 * Copies the key file under its fixed name through CopyFileAtomic and turns a false return into a
 * KeyPortDriverError that carries the path and the reason.
 */
#include "library/keyportdriver.h"

#include "library/libraryfiles.h"

#include <platform/folders.h>

#include <QFile>

namespace tav::library {

void SetNX2XKeys(const QString& strKeyFile) {
    QString folder = QFile::decodeName(folders::systemFolder().c_str());
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    QString error;
    if (!CopyFileAtomic(strKeyFile, folder + QLatin1String(kZukFileName), true, &error)) {
        throw KeyPortDriverError(error.toStdString());
    }
}

} // namespace tav::library
