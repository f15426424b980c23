/*
 * Passes the dialogs' requests on to the language, launcher and dialog components and adds the
 * logic they share: rounding between twips and pixels, the button row, the search for a help
 * context and the numbering of failures. Nothing is kept here between calls. A help context lives
 * on the widget as a dynamic property, which SetHelpContext() writes and ShowContextHelp() reads.
 */
#include "uiservices.h"

#include "element/helpscale.h"
#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "model/clstargetsystem.h"

#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

#include <cmath>
#include <system_error>

namespace tav::element::ui {

double TwipsPerPixel() {
    return TwipsPerPixelX();
}

// At 15 twips to the pixel, 4100 twips are 273.33 and give 273 pixels, which convert back to 4095.
// A size that must be kept exactly should therefore stay in twips.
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

OkCancelHelp MakeOkCancelHelp(QDialog* dialog, int helpTopic, bool okIsDefault) {
    constexpr int TextOK = 100;
    constexpr int TextCancel = 101;
    constexpr int TextHelp = 103;
    OkCancelHelp b{new QPushButton(Text(TextOK), dialog), new QPushButton(Text(TextCancel), dialog),
                   new QPushButton(Text(TextHelp), dialog), new QHBoxLayout};
    // Qt makes push buttons inside a dialog auto-default, so Enter would press whichever has the
    // focus. With that off, setDefault() below alone decides.
    for (QPushButton* button : {b.ok, b.cancel, b.help}) {
        button->setAutoDefault(false);
    }
    b.ok->setDefault(okIsDefault);
    b.row->addStretch(1);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    b.row->addWidget(b.help);
    QObject::connect(b.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // The topic is captured by value because the parameter is gone when the button is clicked.
    QObject::connect(b.help, &QPushButton::clicked, dialog,
                     [helpTopic] { ShowHelpTopic(helpTopic); });
    return b;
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
        // A widget without the property answers with an invalid variant, so a topic of 0 still
        // counts as set and ends the search.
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

void Message(QWidget* owner, const QString& title, const QString& text) {
    dialogs::MessageRequest request;
    request.title = title;
    request.text = text;
    request.buttons = dialogs::Buttons::Ok;
    dialogs::messageBox(owner, request);
}

namespace {
// The number (and description) of a failure inside another component.
constexpr int AutomationError = 440;
} // namespace

QString UnknownFailureText() {
    return QString::number(AutomationError) + QStringLiteral(", Automation error");
}

// The first matching type gives the number. Another exception keeps 440, so a std::runtime_error
// with the text "x" reads "440, x".
QString FailureText(const std::exception& failure) {
    int number = AutomationError;
    if (dynamic_cast<const model::RegistryError*>(&failure) != nullptr)
        number = 5;
    else if (dynamic_cast<const model::TypeMismatchError*>(&failure) != nullptr)
        number = 13;
    else if (const auto* system = dynamic_cast<const std::system_error*>(&failure))
        number = system->code().value();
    return QString::number(number) + QStringLiteral(", ") + QString::fromUtf8(failure.what());
}

} // namespace tav::element::ui
