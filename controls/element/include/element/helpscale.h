// Help topics of the key element's dialogs, the display's scale against 96 dots per inch, the
// twips per pixel that the element's layout uses, and the help file the dialogs' F1 opens.
// User-interface thread only.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tav::element {

// The help file of the installation: <SetupPath>/Help/Tavora<Language>.chm; nullopt when the
// setup path cannot be read or the language is not a plain name.
std::optional<QString> HelpFilePath();

// Opens topic `helpContextId` of the help file through the launcher; a missing file or topic,
// or a failure, is not reported.
void ShowHelpTopic(std::int32_t helpContextId);

// The display's horizontal logical dots per inch: the value set by OverrideScreenDpi, else the
// primary screen's, else 96 (no screen).
std::int32_t GetScreenDpi();

// Exactly 1.0 at 96 dpi, otherwise dpi / 96.
double GetDpiScaleFactor();

// Twips per pixel in x and y: 1440 / GetScreenDpi() (15 at 96 dpi).
double TwipsPerPixelX();
double TwipsPerPixelY();

// Makes GetScreenDpi answer `dpi` (for tests); nullopt goes back to the screen's value.
void OverrideScreenDpi(std::optional<std::int32_t> dpi);

// The help file that F1 in the dialogs opens; "" while key capture runs (F1 opens nothing).
QString ApplicationHelpFile();
void SetApplicationHelpFile(const QString& path);

} // namespace tav::element
