// Registration of the three extensions with the desktop, in the user's data folder: a
// shared-mime-info package that gives .lyt files their type, one application entry per program
// and the programs' actions in one file-manager service menu. Fixed file names, each written
// whole and atomically, so registering twice leaves one of each; unregistering removes what that
// program's registration wrote, and the type goes with the last registered program.
#pragma once

#include <QString>
#include <QStringList>

namespace tav::shellext {

enum class Component { Menu, Prop, Info };

inline constexpr char kLytMimeType[] = "application/x-orvel-lyt";

// $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
QString userDataHome();

// The files registration writes under `dataHome`.
QString mimePackageFile(const QString& dataHome);
QString applicationFile(const QString& dataHome, Component component);
QString serviceMenuFile(const QString& dataHome);

struct RegisterRequest {
    Component component = Component::Info;
    QString programFile;    // absolute path of the program the entry and the action start
    QString dataHome;       // usually userDataHome()
    bool withAction = true; // false: the application entry only, no file-manager action
};

struct RegistrationResult {
    // 0 success; 5 a folder or file to be written is not writable (nothing was written);
    // otherwise the Windows error number of the failure.
    int exitCode = 0;
    QString error;       // what failed, for the user
    QStringList notices; // things worth telling that did not fail the call
};

RegistrationResult registerComponent(const RegisterRequest& request);
RegistrationResult unregisterComponent(Component component, const QString& dataHome);

} // namespace tav::shellext
