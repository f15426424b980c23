// Opens help pages, web pages and documents with the desktop's own programs, through
// QDesktopServices and never through a shell command. A test installs a RecordingLauncher, which
// keeps the addresses instead of opening them. User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <vector>

namespace tav::launcher {

// Opens a help topic. The help file "<folder>/<Name>.<ext>" is carried by the HTML folder
// "<folder>/<Name>/": topic n opens "<n>.html" in it when that page exists, topic 0 or a missing
// page "index.html". A help file that is itself an existing .html or .htm page opens as it is.
// False, with the reason in `error`, when no page exists or the opener fails.
bool openHelp(const QString& helpFile, int topic = 0, QString* error = nullptr);

// Opens a web page: `base` is an absolute http or https address with a host; each text of
// `segmentsFromData` is percent-encoded in full and appended as one path segment, so that data
// can add to the path and nothing else. A segment that is "." or ".." is refused (nothing is
// opened), so every address opened stays under its base path. Any other scheme (file:,
// javascript:, ...) is refused.
bool openWebPage(const QString& base, const QStringList& segmentsFromData = {},
                 QString* error = nullptr);

// Opens an existing file with the program the desktop associates with it. False when the file
// does not exist or the opener fails.
bool openDocument(const QString& path, QString* error = nullptr);

// The web address openWebPage would open; an invalid QUrl (with the reason in `error`) when it
// refuses.
QUrl webAddress(const QString& base, const QStringList& segmentsFromData, QString* error = nullptr);

// While alive, every open above is recorded here instead of reaching the desktop, and reports
// `succeed`. Recorders nest: the newest one records.
class RecordingLauncher {
public:
    explicit RecordingLauncher(bool succeed = true);
    ~RecordingLauncher();
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    const std::vector<QUrl>& opened() const { return opened_; }

private:
    friend struct Opener;

    std::vector<QUrl> opened_;
    bool succeed_;
    RecordingLauncher* previous_;
};

} // namespace tav::launcher
