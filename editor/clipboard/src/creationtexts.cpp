/*
 * Turns text numbers and refusal codes into message boxes. ShowText looks up its texts and passes
 * them to ShowPlain, which fills the request for the dialog layer. The two refusal functions
 * choose a text number by code and end in ShowText, apart from the one box that carries a help
 * action and builds its own request.
 */
#include "clipboard/creationtexts.h"

#include <model/clslanguage.h>

namespace tav::editor {

QString Text(std::int32_t id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

dialogs::Button ShowPlain(QWidget* owner, dialogs::Icon icon, const QString& title,
                          const QString& text, dialogs::Buttons buttons,
                          dialogs::Button defaultButton) {
    dialogs::MessageRequest request;
    request.icon = icon;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return dialogs::messageBox(owner, request);
}

dialogs::Button ShowText(QWidget* owner, dialogs::Icon icon, std::int32_t titleId,
                         std::int32_t textId, const QString& suffix, dialogs::Buttons buttons,
                         dialogs::Button defaultButton) {
    // The suffix is joined as it is, so a caller that wants a space before it must include the
    // space.
    return ShowPlain(owner, icon, Text(titleId), Text(textId) + suffix, buttons, defaultButton);
}

void ShowOneMorePanelRefusal(QWidget* owner, std::int32_t code) {
    std::int32_t id = 0;
    switch (code) {
    case 1:
        id = 5852;
        break;
    case 2:
        id = 5851;
        break;
    case 3:
    case 4:
    case 6:
        id = 5854;
        break;
    case 7:
        id = 5800;
        break;
    case 8:
        id = 5801;
        break;
    case 9:
        id = 5802;
        break;
    case 10:
        id = 10893;
        break;
    default:
        // Leaving here keeps the initial 0 from being looked up as a text; code 5, for one, ends
        // here.
        return;
    }
    ShowText(owner, dialogs::Icon::Information, kTitle6002, id);
}

void ShowAddPanelRefusal(QWidget* owner, std::int32_t code, bool with9,
                         const std::function<void(std::int32_t)>& help) {
    // Preset for codes without a case of their own: code 4 shows 10762.
    std::int32_t id = 10762;
    switch (code) {
    case 1:
        id = 5800;
        break;
    case 2:
        id = 5801;
        break;
    case 3:
        id = 5802;
        break;
    case 5: {
        dialogs::MessageRequest request;
        request.icon = dialogs::Icon::Information;
        request.title = Text(kTitle6002);
        request.text = Text(10761);
        if (help) {
            // The callable is captured by copy, so the request does not depend on the caller's
            // reference.
            request.help = [help] { help(1000); };
        }
        dialogs::messageBox(owner, request);
        return;
    }
    case 6:
        id = 10767;
        break;
    case 7:
        id = 10836;
        break;
    case 8:
        id = 10843;
        break;
    case 9:
        // The caller decides whether 9 has its own meaning; without with9 it reads like an
        // unlisted code.
        id = with9 ? 10883 : 10762;
        break;
    default:
        break;
    }
    ShowText(owner, dialogs::Icon::Information, kTitle6002, id);
}

} // namespace tav::editor
