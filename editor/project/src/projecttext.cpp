/*
 * Converts text between QString and byte encodings, reduces names from outside to a bare file
 * name, and fetches language texts; the functions are independent and keep no state here.
 */
#include "projecttext.h"

#include <model/clslanguage.h>
#include <platform/cp1252.h>
#include <platform/paths.h>

#include <QFile>

namespace tav::project {

QByteArray ToAnsi(const QString& text) {
    const std::string bytes = cp1252::encode(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

QString FromAnsi(QByteArrayView bytes) {
    const std::u16string text =
        cp1252::decode(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QString> BareName(const QString& fromData) {
    const QByteArray utf8 = fromData.toUtf8();
    const auto safe =
        paths::safeName(std::string_view(utf8.data(), static_cast<std::size_t>(utf8.size())));
    if (!safe) {
        return std::nullopt;
    }
    // Bytes are enough for this test: UTF-8 uses values from 0x80 up for other characters, and
    // unsigned char keeps those from turning negative and passing as below 0x20.
    for (unsigned char c : *safe) {
        if (c < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    return QString::fromStdString(*safe);
}

QByteArray LocalName(const QString& path) {
    return QFile::encodeName(path);
}

QString Text(std::int32_t id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

} // namespace tav::project
