// LytMenu: the download command of key configuration files.
#include "shellext/downloaddialog.h"
#include "shellext/programs.h"
#include "shellext/systemmessages.h"

#include "hpx/binding.h"

#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QFile>

#include <dlfcn.h>
#include <link.h>
#include <memory>
#include <optional>

namespace tav::shellext {
namespace {

constexpr char kRoutine[] = "HpxDownloadFileA";

// Where the dynamic linker's standard search finds the library; only an absolute answer counts,
// so that a relative entry of the search path never picks a library from the current folder.
std::optional<std::filesystem::path> standardSearch() {
    void* handle = ::dlopen(HPX_LIBRARY_FILE, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> found;
    link_map* map = nullptr;
    if (::dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map != nullptr && map->l_name != nullptr) {
        const std::filesystem::path path(map->l_name);
        if (path.is_absolute()) {
            found = path;
        }
    }
    ::dlclose(handle);
    return found;
}

std::unique_ptr<tav::hpx::HpxLibrary> bindAt(const std::filesystem::path& file) {
    if (!file.is_absolute()) {
        return nullptr;
    }
    auto library = std::make_unique<tav::hpx::HpxLibrary>(file);
    return library->has(kRoutine) ? std::move(library) : nullptr;
}

// The library with its download routine: the program's own folder first, then the standard
// search; nullptr when neither has it.
std::unique_ptr<tav::hpx::HpxLibrary> bindDownload(const ProgramContext& c) {
    if (!c.hpxLibrary.isEmpty()) {
        if (auto library = bindAt(QFile::encodeName(c.hpxLibrary).toStdString())) {
            return library;
        }
    }
    if (c.hpxStandardSearch) {
        if (const std::optional<std::filesystem::path> found = standardSearch()) {
            return bindAt(*found);
        }
    }
    return nullptr;
}

} // namespace

int lytMenuMain(const QStringList& args, const ProgramContext& c) {
    const std::unique_ptr<tav::hpx::HpxLibrary> library = bindDownload(c);
    const QString missing = menuTexts().text(57345, c.language) + u'\n' +
                            systemMessage(tav::win::ERROR_MOD_NOT_FOUND, c.language) +
                            QLatin1String(" (") + QLatin1String(HPX_LIBRARY_FILE) + u')';
    if (library == nullptr && !args.isEmpty() && args[0] == QLatin1String("--register")) {
        // A file-manager action cannot hide itself, so without the library there is none.
        *c.err << missing << '\n' << "The download action is not registered." << '\n';
    }
    if (const auto r = registrationCommand(Component::Menu, args, c, library != nullptr)) {
        return *r;
    }
    if (args.isEmpty()) {
        *c.err << "Usage: LytMenu FILE... | LytMenu --register | LytMenu --unregister" << '\n';
        c.err->flush();
        return static_cast<int>(tav::win::ERROR_INVALID_PARAMETER);
    }
    if (library == nullptr) {
        tav::dialogs::critical(nullptr, QStringLiteral("LYT Download"), missing);
        return static_cast<int>(tav::win::ERROR_MOD_NOT_FOUND);
    }
    // Only the first selected file is downloaded.
    tav::hpx::HpxLibrary* hpx = library.get();
    CDownloadDlg dialog(
        args.front(),
        [hpx](const char* path, std::uint32_t flags, DownloadProgressCallback callback,
              intptr_t context) { return hpx->DownloadFileA(path, flags, callback, context); },
        c.language);
    tav::dialogs::execDialog(dialog);
    return dialog.workerFinished() ? static_cast<int>(dialog.error())
                                   : static_cast<int>(tav::win::ERROR_CANCELLED);
}

} // namespace tav::shellext
