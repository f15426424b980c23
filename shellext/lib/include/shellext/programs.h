// What the three programs' main functions run, so that tests call the same entries in process.
// Arguments exclude the program name. Each program takes --register and --unregister (see
// registration.h) or the files the file manager passes.
#pragma once

#include "shellext/registration.h"
#include "shellext/texts.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace tav::shellext {

struct ProgramContext {
    QString programFile; // the program's own path, for the entries registration writes
    QString dataHome;    // where registration writes
    Language language = Language::English;
    QTextStream* out = nullptr; // standard output
    QTextStream* err = nullptr; // standard error
    // LytMenu: the device interface library in the program's own folder, then (when allowed)
    // the one the dynamic linker's standard search finds.
    QString hpxLibrary;
    bool hpxStandardSearch = true;
};

// The context of the running program: its own path, userDataHome(), the system's language and
// the standard streams.
ProgramContext processContext(QTextStream& out, QTextStream& err);

// Handles --register or --unregister as the only argument; nullopt for any other arguments.
// `withAction` false registers the application entry without its file-manager action.
std::optional<int> registrationCommand(Component component, const QStringList& args,
                                       const ProgramContext& context, bool withAction);

// LytInfo FILE prints the tip; LytInfo --dialog FILE... shows the first file's tip in a box.
int lytInfoMain(const QStringList& args, const ProgramContext& context);
// LytProp FILE... shows the properties dialog of the key configuration files among them.
int lytPropMain(const QStringList& args, const ProgramContext& context);

// LytMenu FILE... downloads the first file into this PC's panel.
int lytMenuMain(const QStringList& args, const ProgramContext& context);

// Whether the program needs a window for these arguments (otherwise a console application).
bool needsWindows(Component component, const QStringList& args);

// Runs one program: sets up the application and calls its entry.
int runProgram(int argc, char** argv, Component component,
               int (*entry)(const QStringList&, const ProgramContext&));

} // namespace tav::shellext
