/*
 * Finds the text for an error code by trying the system's message, then the table, then a plain
 * number. The table therefore counts only for codes the system has no text for.
 */
#include "errortext.h"

#include "loadertexts.h"

#include "platform/winmessages.h"

#include <array>
#include <utility>

namespace tav::loader {
namespace {

// Codes the loader explains itself when the system has no text for them.
constexpr std::array<std::pair<std::uint32_t, int>, 25> kErrorTexts = {{
    {1, 1082},    {2, 1065},    {5, 1083},    {6, 1034},    {8, 1062},
    {13, 1078},   {21, 1149},   {22, 1147},   {23, 1081},   {31, 1080},
    {33, 1151},   {50, 1070},   {55, 1156},   {87, 1060},   {120, 1154},
    {122, 1079},  {170, 1148},  {1117, 1061}, {1167, 1155}, {1168, 1153},
    {1223, 1087}, {1306, 1152}, {1460, 1069}, {1784, 1150}, {4319, 1074},
}};

constexpr std::uint32_t ERROR_SEM_TIMEOUT = 121;
constexpr std::uint32_t ERROR_TIMEOUT = 1460;

} // namespace

QString ErrorText(std::uint32_t code) {
    // Replaced before both lookups: 121 asks the system for 1460 and, without a text there, ends
    // at loader text 1069.
    if (code == ERROR_SEM_TIMEOUT) {
        code = ERROR_TIMEOUT;
    }
    if (code != 0) {
        if (const char* system = win::systemMessageText(code)) {
            QString text = QString::fromUtf8(system);
            // The line feed has to go first, because the carriage return is at the end only after
            // that: "Text\r\n" becomes "Text". At most one of each is removed.
            if (text.endsWith(u'\n')) {
                text.chop(1);
            }
            if (text.endsWith(u'\r')) {
                text.chop(1);
            }
            return text;
        }
    }
    for (const auto& [known, number] : kErrorTexts) {
        if (known == code) {
            return loaderText(number);
        }
    }
    // Code 0 also arrives here, as it skips the system lookup and has no table entry.
    return loaderText(1063) + QString::number(code);
}

} // namespace tav::loader
