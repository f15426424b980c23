/*
 * Holds the command-line side of the shell programs: it gathers the process's surroundings,
 * handles the registration switches and runs the info and properties programs. runProgram() picks
 * the kind of Qt application from the raw arguments, creates it, builds the context and calls the
 * program's entry function. The entry functions first offer their arguments to
 * registrationCommand() and treat them as files only when it declines. Results travel as exit
 * codes, with zero for success.
 */
#include "shellext/programs.h"

#include "shellext/infotip.h"
#include "shellext/propertiesdialog.h"

#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>

#include <memory>

namespace tav::shellext {
namespace {

const QString kRegister = QStringLiteral("--register");
const QString kUnregister = QStringLiteral("--unregister");

int usage(const ProgramContext& c, const QString& text) {
    *c.err << text << '\n';
    c.err->flush();
    return static_cast<int>(tav::win::ERROR_INVALID_PARAMETER);
}

// Notices are printed on success too; the error text only with a non-zero exit code.
int report(const RegistrationResult& r, const ProgramContext& c) {
    for (const QString& notice : r.notices) {
        *c.err << notice << '\n';
    }
    if (r.exitCode != 0) {
        *c.err << r.error << '\n';
    }
    c.err->flush();
    return r.exitCode;
}

} // namespace

// Returns nullopt unless the switch is the one and only argument, so the caller goes on with its
// normal work. "--register a.lyt" is therefore not a registration.
std::optional<int> registrationCommand(Component component, const QStringList& args,
                                       const ProgramContext& c, bool withAction) {
    if (args.size() != 1 || (args[0] != kRegister && args[0] != kUnregister)) {
        return std::nullopt;
    }
    if (args[0] == kUnregister) {
        return report(unregisterComponent(component, c.dataHome), c);
    }
    return report(registerComponent({component, c.programFile, c.dataHome, withAction}), c);
}

// Needs a living application object for the program's path. The context keeps pointers to both
// streams, so they must outlive it.
ProgramContext processContext(QTextStream& out, QTextStream& err) {
    ProgramContext c;
    c.programFile = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
    c.dataHome = userDataHome();
    c.language = systemLanguage();
    c.out = &out;
    c.err = &err;
    c.hpxLibrary = QCoreApplication::applicationDirPath() + QLatin1String("/libOrvHpx.so");
    return c;
}

int lytInfoMain(const QStringList& args, const ProgramContext& c) {
    if (const auto r = registrationCommand(Component::Info, args, c, true)) {
        return *r;
    }
    const bool dialog = !args.isEmpty() && args[0] == QLatin1String("--dialog");
    const QStringList files = dialog ? args.mid(1) : args;
    // Without --dialog exactly one file is accepted. With it any number may follow, since a file
    // manager passes the whole selection, but only the first is shown.
    if (files.isEmpty() || (!dialog && files.size() != 1)) {
        return usage(c, QStringLiteral("Usage: LytInfo FILE | LytInfo --dialog FILE... | "
                                       "LytInfo --register | LytInfo --unregister"));
    }
    const QString tip = infoTip(files.front(), c.language);
    if (dialog) {
        tav::dialogs::information(nullptr, QFileInfo(files.front()).fileName(), tip);
    } else {
        *c.out << tip << '\n';
        c.out->flush();
    }
    return 0;
}

int lytPropMain(const QStringList& args, const ProgramContext& c) {
    if (const auto r = registrationCommand(Component::Prop, args, c, true)) {
        return *r;
    }
    const QStringList files = propertyFiles(args);
    if (files.isEmpty()) {
        return usage(c, QStringLiteral("Usage: LytProp FILE.lyt... | LytProp --register | "
                                       "LytProp --unregister"));
    }
    LytPropertiesDialog dialog(files, c.language);
    tav::dialogs::execDialog(dialog);
    return 0;
}

// Tells whether a run can open a window. Registration and a call without arguments only print
// text, so they also work where no display is available.
bool needsWindows(Component component, const QStringList& args) {
    if (args.isEmpty() || args[0] == kRegister || args[0] == kUnregister) {
        return false;
    }
    return component != Component::Info || args[0] == QLatin1String("--dialog");
}

int runProgram(int argc, char** argv, Component component,
               int (*entry)(const QStringList&, const ProgramContext&)) {
    // The arguments are collected by hand because the choice of application class depends on them.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    std::unique_ptr<QCoreApplication> app;
    if (needsWindows(component, args)) {
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The context is built only now, after the application object exists. As for the exit code,
    // 1280 (0x500) would reach the shell as 0 and is returned as 1, while 1223 (0x4C7) is passed
    // on and seen as 199.
    const int code = entry(args, processContext(out, err));
    // The shell sees the low byte only; a failure whose number ends in a zero byte stays one.
    return code != 0 && (code & 0xFF) == 0 ? 1 : code;
}

} // namespace tav::shellext
