// The loader's own texts (English only, compiled in) and the small printf-like formatting its
// texts use.
#pragma once

#include <QString>

#include <initializer_list>

namespace tav::loader {

// The application name: the title of the main dialog and of every message box.
inline constexpr const char* kAppName = "Orvel LYT Loader";

// Texts the program's resources carry without a number.
inline constexpr const char* kTextCancel = "Cancel";
inline constexpr const char* kTextNoLibrary =
    "The device interface library %1 cannot be loaded: %2";
inline constexpr const char* kTextNoRoutine =
    "The device interface library %1 has no routine %2 (ordinal %3).";

// The text of `number`; "" for a number the loader does not have.
QString loaderText(int number);

// `format` with each "%u" replaced by the next number, each "%s" by the next text and "%%" by
// "%"; a place without an argument left stays empty.
QString formatText(const QString& format, std::initializer_list<unsigned> numbers,
                   std::initializer_list<QString> texts = {});

} // namespace tav::loader
