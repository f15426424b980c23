#include "uiservices.h"

#include "element/helpscale.h"
#include "model/clslanguage.h"

#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QDialog>
#include <QVariant>
#include <QWidget>

#include <cmath>

namespace tav::element::ui {

double TwipsPerPixel() {
    return TwipsPerPixelX();
}

int TwipsToPixels(double twips) {
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixel()));
}

int PixelsToTwips(int pixels) {
    return static_cast<int>(std::nearbyint(pixels * TwipsPerPixel()));
}

QString Text(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

void Translate(QWidget* form) {
    model::clsLanguage().TranslateAllTexts(form, QStringLiteral("@"));
}

void SetHelpContext(QWidget* widget, int topic) {
    widget->setProperty(HelpContextProperty, topic);
}

void ShowContextHelp(const QWidget* focus) {
    const QString helpFile = ApplicationHelpFile();
    if (helpFile.isEmpty())
        return;
    for (const QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
        const QVariant topic = w->property(HelpContextProperty);
        if (topic.isValid()) {
            launcher::openHelp(helpFile, topic.toInt());
            return;
        }
    }
}

int ExecModal(QDialog& dialog) {
    return dialogs::execDialog(dialog);
}

void CriticalMessage(QWidget* owner, const QString& title, const QString& text) {
    dialogs::critical(owner, title, text, dialogs::Buttons::Ok);
}

} // namespace tav::element::ui
