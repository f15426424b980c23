/*
 * Finds and opens the installed help file, and turns the screen's logical DPI into a scale factor
 * and twips per pixel. The scaling functions share GetScreenDpi, so one call of OverrideScreenDpi
 * changes them all. The override and the application help file are function-local statics and last
 * for the whole process.
 */
#include "element/helpscale.h"

#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "platform/launcher.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace tav::element {

namespace {

std::optional<std::int32_t>& dpiOverride() {
    static std::optional<std::int32_t> dpi;
    return dpi;
}

QString& applicationHelpFile() {
    static QString file;
    return file;
}

} // namespace

std::optional<QString> HelpFilePath() {
    const model::clsRegistry registry;
    QString setupPath;
    try {
        setupPath = registry.TavoraSetupPath();
    } catch (const model::RegistryError&) {
        return std::nullopt;
    }
    // The language word becomes part of a file name; only a plain name may.
    const QString language = registry.GetTavoraLanguage();
    if (!model::clsLanguage::IsPlainLanguageName(language)) {
        return std::nullopt;
    }
    return setupPath + QStringLiteral("/Help/Tavora") + language + QStringLiteral(".chm");
}

void ShowHelpTopic(std::int32_t helpContextId) {
    // Without a setup path or a plain language name there is no path, and the call does nothing.
    if (const auto path = HelpFilePath()) {
        launcher::openHelp(*path, helpContextId);
    }
}

std::int32_t GetScreenDpi() {
    if (dpiOverride()) {
        return *dpiOverride();
    }
    if (qGuiApp != nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const auto dpi = static_cast<std::int32_t>(std::lround(screen->logicalDotsPerInchX()));
            if (dpi > 0) {
                return dpi;
            }
        }
    }
    return 96;
}

double GetDpiScaleFactor() {
    const std::int32_t dpi = GetScreenDpi();
    return dpi == 96 ? 1.0 : static_cast<double>(dpi) / 96.0;
}

double TwipsPerPixelX() {
    // An inch has 1440 twips: 96 DPI gives 15 per pixel, 144 DPI gives 10.
    return 1440.0 / static_cast<double>(GetScreenDpi());
}

double TwipsPerPixelY() {
    return 1440.0 / static_cast<double>(GetScreenDpi());
}

void OverrideScreenDpi(std::optional<std::int32_t> dpi) {
    // Zero or a negative value clears the override, which keeps the divisor in the twips functions
    // above zero.
    if (dpi && *dpi <= 0) {
        dpi.reset();
    }
    dpiOverride() = dpi;
}

QString ApplicationHelpFile() {
    return applicationHelpFile();
}

void SetApplicationHelpFile(const QString& path) {
    applicationHelpFile() = path;
}

} // namespace tav::element
