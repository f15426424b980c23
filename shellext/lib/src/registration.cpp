/*
 * Registers the suite's programs with the desktop of one user, and removes them again, by writing
 * files below the user's data folder. Each program has its own application entry, while the file
 * type description and the service menu are shared, so both operations must leave the other
 * programs' parts in place. Each run first checks that its target files can be changed, then
 * changes them, and finally has the desktop's databases rebuilt. The first failure ends the run
 * with its code and text in the RegistrationResult; changes made before it are not undone.
 */
#include "shellext/registration.h"

#include "shellext/systemmessages.h"
#include "shellext/texts.h"

#include "platform/files.h"
#include "platform/lasterror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::shellext {
namespace {

using tav::win::ERROR_ACCESS_DENIED;
using tav::win::ERROR_INVALID_NAME;

// Gives the order of the menu actions and is the list searched for programs that are still
// registered.
constexpr std::array kAll{Component::Menu, Component::Prop, Component::Info};

// The action of each program in the service menu, in the order the menu lists them.
const char* actionId(Component c) {
    // The ids are also written to the service menu file and looked up there later. A section under
    // an id that is no longer listed here is dropped at the next rewrite.
    switch (c) {
    case Component::Menu:
        return "download";
    case Component::Prop:
        return "properties";
    case Component::Info:
        return "info";
    }
    return "";
}

// The presence of this file is what marks a program as registered, see unregisterComponent().
const char* applicationName(Component c) {
    switch (c) {
    case Component::Menu:
        return "orvel-lytmenu.desktop";
    case Component::Prop:
        return "orvel-lytprop.desktop";
    case Component::Info:
        return "orvel-lytinfo.desktop";
    }
    return "";
}

// The entry's name and comment in one language, from the program's own texts.
struct EntryTexts {
    QString name;
    QString comment;
};

EntryTexts entryTexts(Component c, Language l) {
    switch (c) {
    case Component::Menu: {
        // Menu texts carry a '&' shortcut mark and may end in "...", neither of which belongs in a
        // desktop entry: "&Open..." would become "Open".
        QString name = menuTexts().text(1000, l).remove(u'&');
        if (name.endsWith(QLatin1String("..."))) {
            name.chop(3);
        }
        return {name, menuTexts().text(1001, l)};
    }
    case Component::Prop:
        return {Bilingual{"Key Configuration", "Tastenkonfiguration"}.in(l),
                propTexts().text(3007, l)};
    case Component::Info: {
        // Text 105 without its "Type: " label.
        const QString type = infoTexts().text(105, l);
        // In "Type: X" the colon is at index 4, so the text from index 5 on is kept and trimmed to
        // "X". Without a colon indexOf() gives -1 and the whole text is used. The comment stays
        // empty, which makes appendTexts() leave it out.
        return {type.mid(type.indexOf(u':') + 1).trimmed(), {}};
    }
    }
    return {};
}

// A value of a desktop entry: the string escapes of the format.
QString escapeValue(const QString& text) {
    // Each character is handled once, so a backslash added by an escape is not escaped again.
    QString out;
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

// The program as the first word of an Exec line: quoted, with the characters the format reserves
// inside quotes escaped, and '%' doubled so that no part of the path reads as a field code.
QString execProgram(const QString& program) {
    // Two layers of escaping apply: first the one for quoted Exec words, then the one for values
    // in general. A reader undoes them in reverse, so the order matters. A '$' becomes \$ and then
    // \\$, and a single backslash ends up as four.
    QString quoted = QStringLiteral("\"");
    for (const QChar ch : program) {
        if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') {
            quoted += u'\\';
        }
        quoted += ch == u'%' ? QStringLiteral("%%") : QString(ch);
    }
    quoted += u'"';
    return escapeValue(quoted);
}

QString execLine(Component c, const QString& program) {
    QString line = execProgram(program);
    // Without this switch LytInfo prints to standard output, which nobody sees when a file manager
    // starts it.
    if (c == Component::Info) {
        line += QLatin1String(" --dialog");
    }
    // Every selected file goes to one process.
    return line + QLatin1String(" %F");
}

// Name and (for an application entry; action groups have none) comment in both languages.
void appendTexts(QString& out, Component c, bool withComment) {
    const EntryTexts en = entryTexts(c, Language::English);
    const EntryTexts de = entryTexts(c, Language::German);
    out += QLatin1String("Name=") + escapeValue(en.name) + u'\n';
    out += QLatin1String("Name[de]=") + escapeValue(de.name) + u'\n';
    // The English comment decides for both languages.
    if (withComment && !en.comment.isEmpty()) {
        out += QLatin1String("Comment=") + escapeValue(en.comment) + u'\n';
        out += QLatin1String("Comment[de]=") + escapeValue(de.comment) + u'\n';
    }
}

QString applicationEntry(Component c, const QString& program) {
    QString out = QStringLiteral("[Desktop Entry]\nType=Application\n");
    appendTexts(out, c, true);
    out += QLatin1String("Exec=") + execLine(c, program) + u'\n';
    out += QStringLiteral("MimeType=%1;\n").arg(QLatin1String(kLytMimeType));
    // NoDisplay keeps the program out of the application menus, while it can still be offered for
    // files of its type.
    out += QLatin1String("NoDisplay=true\nTerminal=false\n");
    return out;
}

QString actionSection(Component c, const QString& program) {
    // readActions() recognises a section by exactly this heading, so both must change together.
    QString out = QStringLiteral("[Desktop Action %1]\n").arg(QLatin1String(actionId(c)));
    appendTexts(out, c, false);
    out += QLatin1String("Exec=") + execLine(c, program) + u'\n';
    return out;
}

QString mimePackage() {
    // The texts come from the info program whichever component is being registered, so each
    // registration writes the same package.
    const EntryTexts en = entryTexts(Component::Info, Language::English);
    const EntryTexts de = entryTexts(Component::Info, Language::German);
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
               "  <mime-type type=\"%1\">\n"
               "    <comment>%2</comment>\n"
               "    <comment xml:lang=\"de\">%3</comment>\n"
               "    <glob pattern=\"*.lyt\"/>\n"
               "    <magic priority=\"50\">\n"
               "      <match type=\"string\" offset=\"0\" value=\"Version:\">\n"
               "        <match type=\"string\" offset=\"14\" value=\"Date:\"/>\n"
               "      </match>\n"
               "    </magic>\n"
               "  </mime-type>\n"
               "</mime-info>\n")
        .arg(QLatin1String(kLytMimeType), en.name.toHtmlEscaped(), de.name.toHtmlEscaped());
}

// The action sections of the service menu file as it stands, by action id.
QMap<QString, QString> readActions(const QString& file) {
    // A file that cannot be opened, usually because there is none yet, counts as one without
    // actions.
    QMap<QString, QString> actions;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return actions;
    }
    const QString text = QString::fromUtf8(f.readAll());
    QString current;
    const QString prefix = QStringLiteral("[Desktop Action ");
    for (const QString& line : text.split(u'\n')) {
        // Any heading ends the section before it. One that is not an action, such as [Desktop
        // Entry], clears the id, so its lines are dropped and serviceMenu() writes them anew.
        if (line.startsWith(u'[')) {
            // In "[Desktop Action info]", 21 characters long, the prefix takes 16 and the bracket
            // 1, which leaves the 4 of "info".
            current = line.startsWith(prefix) && line.endsWith(u']')
                          ? line.mid(prefix.size(), line.size() - prefix.size() - 1)
                          : QString();
        }
        // The heading itself is stored too, so a section can be written back as it is. Blank lines
        // are left out because serviceMenu() puts one before each section.
        if (!current.isEmpty() && !line.isEmpty()) {
            actions[current] += line + u'\n';
        }
    }
    return actions;
}

// Builds the whole file from the sections. The Actions key has to name each section, so both are
// made from the same ids; for the menu and info programs it reads "Actions=download;info;".
QString serviceMenu(const QMap<QString, QString>& actions) {
    QStringList ids;
    // The map is sorted by id, so the menu order has to come from kAll.
    for (const Component c : kAll) {
        if (actions.contains(QLatin1String(actionId(c)))) {
            ids << QLatin1String(actionId(c));
        }
    }
    QString out = QStringLiteral("[Desktop Entry]\nType=Service\n");
    out += QStringLiteral("MimeType=%1;\n").arg(QLatin1String(kLytMimeType));
    out += QLatin1String("Actions=") + ids.join(u';') + QLatin1String(";\n");
    out += QLatin1String("X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n");
    for (const QString& id : ids) {
        out += u'\n' + actions.value(id);
    }
    return out;
}

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Whether a folder could be written (created where missing): the nearest existing folder on its
// way must be writable by its mode, by the file system and for this user.
bool folderWritable(const QString& folder) {
    // Climbs from the wanted folder until something exists. At the top path() returns the same
    // folder again, and the comparison ends the loop there.
    QString probe = QDir::cleanPath(folder);
    while (!QFileInfo::exists(probe)) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe) {
            return false;
        }
        probe = parent;
    }
    // What was found may be a file, in which case no folder can be made below it. Creating an
    // entry takes both write and search permission, hence W_OK and X_OK.
    const QFileInfo info(probe);
    return info.isDir() && !tav::files::isReadOnly(fsPath(probe)) &&
           ::access(QFile::encodeName(probe).constData(), W_OK | X_OK) == 0;
}

bool fileReplaceable(const QString& file) {
    // A missing file is no obstacle, but one marked read-only stops the change.
    return !QFileInfo::exists(file) || !tav::files::isReadOnly(fsPath(file));
}

// The system's message is in English whatever the user's language, as no language is passed in.
RegistrationResult failure(int code, const QString& what) {
    RegistrationResult r;
    r.exitCode = code;
    r.error = what + QLatin1String(": ") +
              systemMessage(static_cast<std::uint32_t>(code), Language::English);
    return r;
}

// Checks every place a change will touch before anything is changed.
RegistrationResult checkWritable(const QStringList& files) {
    // The first place that fails is reported by its folder, even when the file itself is what
    // blocks the change.
    for (const QString& file : files) {
        if (!folderWritable(QFileInfo(file).path()) || !fileReplaceable(file)) {
            return failure(ERROR_ACCESS_DENIED, QFileInfo(file).path());
        }
    }
    return {};
}

bool writeFile(const QString& file, const QString& content, RegistrationResult& result,
               mode_t mode = 0) {
    // mkpath() also succeeds when the folder is already there.
    if (!QDir().mkpath(QFileInfo(file).path())) {
        result = failure(ERROR_ACCESS_DENIED, QFileInfo(file).path());
        return false;
    }
    std::error_code ec;
    const QByteArray bytes = content.toUtf8();
    if (!tav::files::atomicWrite(fsPath(file), std::string_view(bytes.data(), bytes.size()), ec)) {
        result = failure(static_cast<int>(tav::win::errorFromErrno(ec.value())), file);
        return false;
    }
    // Mode 0 stands for leaving the permissions as atomicWrite() set them. The mode is applied
    // after the write, since it has to land on the finished file.
    if (mode != 0) {
        ::chmod(QFile::encodeName(file).constData(), mode);
    }
    return true;
}

bool removeFile(const QString& file, RegistrationResult& result) {
    // exists() follows links and calls a dangling one missing, so links are tested separately and
    // removed as well. A file that is already gone counts as success.
    if (!QFileInfo::exists(file) && !QFileInfo(file).isSymLink()) {
        return true;
    }
    if (::unlink(QFile::encodeName(file).constData()) != 0) {
        result = failure(static_cast<int>(tav::win::errorFromErrno(errno)), file);
        return false;
    }
    return true;
}

// Runs one of the desktop's database tools over `folder` when it is installed; a missing tool is
// no failure (the desktop then reads the files on its own schedule).
void updateDatabase(const QString& tool, const QString& folder, RegistrationResult& result) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) {
        result.notices << tool + QLatin1String(" is not installed; not run.");
        return;
    }
    QProcess process;
    // Error output is merged in, so that readAll() below can put the tool's own words into the
    // message.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(exe, {folder});
    // The tool has 60 seconds. The result is also false when it could not be started.
    const bool finished = process.waitForFinished(60000);
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (!finished) {
            process.kill();
            // The killed process is waited for, because a QProcess must not be destroyed while its
            // program still runs.
            process.waitForFinished();
        }
        // Only the result is marked as failed; the files already written or removed stay as they
        // are.
        result.exitCode = tav::win::ERROR_WRITE_FAULT;
        result.error = tool + QLatin1String(" failed on ") + folder + QLatin1String(": ") +
                       QString::fromLocal8Bit(process.readAll()).trimmed();
    }
}

} // namespace

QString userDataHome() {
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask, and the default is
    // used.
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) {
        return QDir::cleanPath(xdg);
    }
    return QDir::homePath() + QLatin1String("/.local/share");
}

// The tool is later run on the "mime" folder, and it looks for packages in the "packages" folder
// below that.
QString mimePackageFile(const QString& dataHome) {
    return dataHome + QLatin1String("/mime/packages/orvel-lyt.xml");
}

QString applicationFile(const QString& dataHome, Component component) {
    return dataHome + QLatin1String("/applications/") + QLatin1String(applicationName(component));
}

QString serviceMenuFile(const QString& dataHome) {
    return dataHome + QLatin1String("/kio/servicemenus/orvel-lyt.desktop");
}

// Can be repeated: the program's own entry and action are replaced, and the actions of the others
// are carried over from the existing menu file.
RegistrationResult registerComponent(const RegisterRequest& request) {
    const QString& home = request.dataHome;
    // The path goes into an Exec line, so it must be absolute and hold no control characters,
    // which are those below 0x20 and 0x7F.
    if (request.programFile.isEmpty() || !QDir::isAbsolutePath(request.programFile) ||
        std::any_of(request.programFile.begin(), request.programFile.end(),
                    [](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; })) {
        return failure(ERROR_INVALID_NAME, request.programFile);
    }
    const QString mime = mimePackageFile(home);
    const QString app = applicationFile(home, request.component);
    const QString menu = serviceMenuFile(home);
    // The menu file is checked even when no action is wanted, because an earlier action may have
    // to be removed from it.
    RegistrationResult result = checkWritable({mime, app, menu});
    if (result.exitCode != 0) {
        return result;
    }

    QMap<QString, QString> actions = readActions(menu);
    const QString id = QLatin1String(actionId(request.component));
    // Registering without an action also takes away the one left by an earlier registration.
    if (request.withAction) {
        actions[id] = actionSection(request.component, request.programFile);
    } else {
        actions.remove(id);
    }
    // The entry is not written if the type description fails, and result then holds the reason.
    if (!writeFile(mime, mimePackage(), result) ||
        !writeFile(app, applicationEntry(request.component, request.programFile), result)) {
        return result;
    }
    // A menu without actions is deleted, not left empty. Otherwise it is written with execute
    // permission, which KDE expects of service menus in a user's own folder.
    if (actions.isEmpty()) {
        if (!removeFile(menu, result)) {
            return result;
        }
    } else if (!writeFile(menu, serviceMenu(actions), result, 0755)) {
        return result;
    }
    updateDatabase(QStringLiteral("update-mime-database"), home + QLatin1String("/mime"), result);
    // A result has room for one error, so the second tool runs only after the first went well. A
    // tool that is not installed leaves the exit code at zero and does not prevent this.
    if (result.exitCode == 0) {
        updateDatabase(QStringLiteral("update-desktop-database"),
                       home + QLatin1String("/applications"), result);
    }
    return result;
}

// Removes the program's own entry and then only those shared parts that no other program needs. If
// nothing was registered, there is nothing to delete and the call still succeeds.
RegistrationResult unregisterComponent(Component component, const QString& home) {
    const QString mime = mimePackageFile(home);
    const QString app = applicationFile(home, component);
    const QString menu = serviceMenuFile(home);
    // Only files that will really change are checked, so a read-only menu without this program's
    // action does not get in the way.
    QStringList touched{app};
    QMap<QString, QString> actions = readActions(menu);
    const bool hadAction = actions.remove(QLatin1String(actionId(component))) > 0;
    if (hadAction) {
        touched << menu;
    }
    // The type stays while any other of the three is registered.
    bool othersRegistered = false;
    for (const Component c : kAll) {
        othersRegistered |= c != component && QFileInfo::exists(applicationFile(home, c));
    }
    // The application entries decide this, not the menu actions, since a program can be registered
    // without an action.
    const bool removeType = !othersRegistered && QFileInfo::exists(mime);
    if (removeType) {
        touched << mime;
    }
    RegistrationResult result = checkWritable(touched);
    if (result.exitCode != 0) {
        return result;
    }
    if (!removeFile(app, result)) {
        return result;
    }
    if (hadAction) {
        // The last action takes the menu file with it; otherwise the file is rewritten with the
        // remaining ones.
        const bool ok = actions.isEmpty() ? removeFile(menu, result)
                                          : writeFile(menu, serviceMenu(actions), result, 0755);
        if (!ok) {
            return result;
        }
    }
    if (removeType) {
        if (!removeFile(mime, result)) {
            return result;
        }
        updateDatabase(QStringLiteral("update-mime-database"), home + QLatin1String("/mime"),
                       result);
    }
    // The folder may never have been created, and the tool has nothing to work on then. An error
    // from the type database is kept and skips this step.
    if (result.exitCode == 0 && QFileInfo::exists(home + QLatin1String("/applications"))) {
        updateDatabase(QStringLiteral("update-desktop-database"),
                       home + QLatin1String("/applications"), result);
    }
    return result;
}

} // namespace tav::shellext
