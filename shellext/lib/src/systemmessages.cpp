/*
 * Turns a numeric system error code into a German or English sentence, and falls back to a
 * sentence holding the decimal code when the platform lookup returns null.
 */
#include "shellext/systemmessages.h"

#include "platform/winmessages.h"

namespace tav::shellext {

QString systemMessage(std::uint32_t code, Language language) {
    const bool german = language == Language::German;
    if (const char* text = win::systemMessageText(code, german ? win::MessageLanguage::German
                                                               : win::MessageLanguage::English)) {
        return QString::fromUtf8(text);
    }
    return german ? QStringLiteral("Unbekannter Fehler %1.").arg(code)
                  : QStringLiteral("Unknown error %1.").arg(code);
}

} // namespace tav::shellext
