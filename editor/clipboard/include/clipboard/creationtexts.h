// Texts by number and the message boxes of project creation and the clipboard: every box goes
// through the platform's dialog seam, with its title taken from a text number.
#pragma once

#include <platform/dialogs.h>

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace tav::editor {

inline constexpr std::int32_t kTitle6001 = 6001;
inline constexpr std::int32_t kTitle6002 = 6002;

// The language text with that number; "" when it is missing.
QString Text(std::int32_t id);

// A box with text `textId` (followed by `suffix`), the icon, the buttons and the title text.
dialogs::Button ShowText(QWidget* owner, dialogs::Icon icon, std::int32_t titleId,
                         std::int32_t textId, const QString& suffix = QString(),
                         dialogs::Buttons buttons = dialogs::Buttons::Ok,
                         dialogs::Button defaultButton = dialogs::Button::None);

// The same with a text of its own and a title text of its own.
dialogs::Button ShowPlain(QWidget* owner, dialogs::Icon icon, const QString& title,
                          const QString& text, dialogs::Buttons buttons = dialogs::Buttons::Ok,
                          dialogs::Button defaultButton = dialogs::Button::None);

// The message of a refused "one more unit" check (information icon, title 6002): 1 text 5852,
// 2 5851, 3/4/6 5854, 7 5800, 8 5801, 9 5802, 10 10893; any other code shows nothing.
void ShowOneMorePanelRefusal(QWidget* owner, std::int32_t code);

// The text of a refused unit insertion: 1 5800, 2 5801, 3 5802, 5 10761 (with a Help button
// opening topic 1000 through `help`), 6 10767, 7 10836, 8 10843, 9 10883 when `with9`, any
// other 10762. Information icon, title 6002.
void ShowAddPanelRefusal(QWidget* owner, std::int32_t code, bool with9,
                         const std::function<void(std::int32_t)>& help);

} // namespace tav::editor
