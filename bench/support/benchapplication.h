// The one QApplication of a benchmark program (offscreen unless the environment names a
// platform), made at the first call.
#pragma once

#include <QApplication>

namespace tav::bench {

// `name` is the program's name, a literal.
inline QApplication& application(const char* name) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication app(argc, argv);
    return app;
}

} // namespace tav::bench
