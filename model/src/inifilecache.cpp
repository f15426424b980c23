/*
 * Answers INI key and section queries from whole-file readings, so that repeated queries need not
 * read or search the file again. Each query goes through readingOf, which looks first in the
 * calling thread's open scope, then in a process-wide list checked against the file's current
 * identity, and otherwise builds a new Reading. A Reading splits the text into lines once and
 * fills its lookup tables as queries arrive, under its own mutex, since several threads may share
 * it. The list has a separate mutex, which is not held while a file is read.
 */
#include "inifilecache.h"

#include "common/inireader.h"
#include "initext.h"
#include "platform/files.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tav::model::detail {
namespace {

namespace fs = std::filesystem;
using common::clsIniReader;

// Readings kept across calls, the most recent first.
constexpr std::size_t kKeptReadings = 8;
// Larger files are read for the call only.
constexpr std::size_t kLargestKept = std::size_t(32) << 20;
// A file modified this shortly before it was read might change again within the same time stamp,
// so such a reading is not kept across calls.
constexpr std::chrono::seconds kTimeGranularity{2};

// --- The reader's byte rules ------------------------------------------------------------------
// The line, case, comment and code page rules are the INI engine's own (its detail functions).

using common::detail::containsNoCase;
using common::detail::cutComment;
using common::detail::fromFileBytes;
using common::detail::LineReader;
using common::detail::startsWithNoCase;
using common::detail::toMatchBytes;
using common::detail::toPath;
using common::detail::trimLeftBlanksTabs;
using common::detail::trimRightBlanksTabs;
using common::detail::trimSpaces;
using common::detail::upperAscii;

// --- One reading of a file --------------------------------------------------------------------

struct Identity {
    // Device and inode together tell one file from another, so a file replaced under the same path
    // compares unequal even when its size and modification time match.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // The status change time also moves when a program sets the modification time back after
    // writing, a change that the other fields could miss.
    timespec changed{};

    bool operator==(const Identity& o) const {
        return device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

// Gives nothing for a path that cannot be examined or is not a regular file. Such a path never
// matches a kept reading and its own reading is never kept.
std::optional<Identity> identityOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// The text, lines and state are fixed once the constructor ends; only the mutable lookup tables
// change later. That is why shared const readings can be queried from several threads.
class Reading {
public:
    enum class State { Read, Missing, Failed, NotAFile };

    explicit Reading(const fs::path& path) {
        std::error_code ec;
        const fs::file_status status = fs::status(path, ec);
        // Tested before ec, because a missing file also sets ec and would otherwise be reported as
        // Failed instead of Missing.
        if (status.type() == fs::file_type::not_found) {
            m_state = State::Missing;
            return;
        }
        if (ec) {
            m_state = State::Failed;
            return;
        }
        if (!fs::is_regular_file(status)) {
            m_state = State::NotAFile;
            return;
        }
        std::optional<std::string> text = files::readAll(path, ec);
        if (!text) {
            m_state = State::Failed;
            return;
        }
        // The text must be in its final place before the split, as the lines are views into it.
        m_text = std::move(*text);
        splitLines();
    }

    State state() const { return m_state; }
    std::size_t size() const { return m_text.size(); }

    // Finds the header line, then the key's line below it, then cuts the value out of that line.
    // The result is cleared on every outcome except ReadKeyNotAFile, which leaves the caller's
    // string as it was, and it is filled only with ReadKeyFound.
    std::int32_t readKey(const QString& section, const QString& key, char separator,
                         QString& result) const {
        switch (m_state) {
        case State::Missing:
            result.clear();
            return clsIniReader::ReadKeyNoFile;
        case State::Failed:
            result.clear();
            return clsIniReader::ReadKeyFailed;
        case State::NotAFile:
            return clsIniReader::ReadKeyNotAFile;
        case State::Read:
            break;
        }
        result.clear();
        std::optional<std::string> header;
        if (section.isEmpty()) {
            header = std::string();
        } else {
            header = toMatchBytes(QLatin1Char('[') + section + QLatin1Char(']'));
        }
        if (!header) {
            return clsIniReader::ReadKeyEndOfFile;
        }
        // Held to the end of the call, because headerLine, sectionEnd and keyLine read and fill
        // the shared tables without locking. The mutex is not recursive, so those helpers must not
        // lock it themselves.
        const std::lock_guard lock(m_mutex);
        const int h = headerLine(*header);
        if (h < 0) {
            return clsIniReader::ReadKeyEndOfFile;
        }
        const int count = static_cast<int>(m_lines.size());
        const int end = sectionEnd(h);
        const std::optional<std::string> keyText = toMatchBytes(key);
        int line = -1;
        if (keyText && keyText->empty()) {
            // An empty key takes the next line, whatever it is.
            line = h + 1 < count ? h + 1 : -1;
        } else if (keyText) {
            line = keyLine(h, *keyText);
        }
        if (line < 0) {
            // The code tells where the search stopped: at the header of a following section, or at
            // the end of the file.
            return end < count ? clsIniReader::ReadKeyNextSection : clsIniReader::ReadKeyEndOfFile;
        }

        const std::string_view text = m_lines[static_cast<std::size_t>(line)];
        std::string_view value = text;
        // The first separator splits the line, so with '=' the line "Path=a=b" gives "a=b". A line
        // without the separator is taken whole as the value.
        const std::size_t pos = text.find(separator);
        if (pos != std::string_view::npos) {
            value = text.substr(pos + 1);
        }
        value = trimLeftBlanksTabs(trimSpaces(value));
        if (value.empty()) {
            return clsIniReader::ReadKeyFailed;
        }
        // The value can become empty at this point even though it passed the test above, when
        // nothing but a comment follows the separator. Both cases return ReadKeyFailed with an
        // empty result.
        value = trimRightBlanksTabs(cutComment(value));
        if (value.empty()) {
            return clsIniReader::ReadKeyFailed;
        }
        result = fromFileBytes(value);
        return clsIniReader::ReadKeyFound;
    }

    // Looks for the bracketed name anywhere in a line, whereas readKey needs it at the line's
    // start. A name can therefore be present here and still not be found by readKey. The section
    // name is trimmed here, but not in readKey.
    std::int32_t isSectionAvailable(const QString& section) const {
        if (m_state != State::Read) {
            return clsIniReader::SectionUnreadable;
        }
        const std::optional<std::string> header =
            toMatchBytes(QLatin1Char('[') + trimSpaces(section) + QLatin1Char(']'));
        if (!header) {
            return clsIniReader::SectionAbsent;
        }
        const std::lock_guard lock(m_mutex);
        const std::string folded = upperAscii(*header);
        const auto known = m_sectionPresent.find(folded);
        if (known != m_sectionPresent.end()) {
            return known->second ? clsIniReader::SectionPresent : clsIniReader::SectionAbsent;
        }
        bool present = false;
        for (const std::string_view line : m_lines) {
            if (containsNoCase(line, *header)) {
                present = true;
                break;
            }
        }
        // Absence is remembered too, so asking again for a section that is not there does not scan
        // the lines again.
        m_sectionPresent.emplace(folded, present);
        return present ? clsIniReader::SectionPresent : clsIniReader::SectionAbsent;
    }

private:
    void splitLines() {
        LineReader reader(m_text);
        std::string_view line;
        while (reader.next(line)) {
            m_lines.push_back(line);
        }
    }

    // The first line that starts with the header; -1 when none does.
    int headerLine(const std::string& header) const {
        // The table is keyed by the folded header, so spellings that differ only in case share one
        // entry.
        const std::string folded = upperAscii(header);
        const auto known = m_headers.find(folded);
        if (known != m_headers.end()) {
            return known->second;
        }
        int found = -1;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            if (startsWithNoCase(m_lines[i], header)) {
                found = static_cast<int>(i);
                break;
            }
        }
        m_headers.emplace(folded, found);
        return found;
    }

    // The first line after line h that opens a section; the line count when none does.
    int sectionEnd(int h) const {
        const auto known = m_sectionEnds.find(h);
        if (known != m_sectionEnds.end()) {
            return known->second;
        }
        int end = static_cast<int>(m_lines.size());
        for (std::size_t i = static_cast<std::size_t>(h) + 1; i < m_lines.size(); ++i) {
            // Only a bracket in the very first column ends a section; an indented one is an
            // ordinary line of the section.
            if (!m_lines[i].empty() && m_lines[i].front() == '[') {
                end = static_cast<int>(i);
                break;
            }
        }
        m_sectionEnds.emplace(h, end);
        return end;
    }

    // The first line of the section below header line h that starts with `key` (the line that
    // opens the next section included, since the key test comes first); -1 when none does. The
    // lines' starts of the key's length are indexed once per section and length.
    int keyLine(int h, const std::string& key) const {
        // The key length is part of the table key because an index holds line starts of one length
        // only. For the key "Port", the line "port=80" is stored under "PORT". The match is on the
        // start alone, so "PortNumber=5" is stored under "PORT" as well, and whichever line comes
        // first answers.
        const auto [at, added] = m_keyIndex.try_emplace({h, key.size()});
        std::unordered_map<std::string, int>& index = at->second;
        if (added) {
            const int count = static_cast<int>(m_lines.size());
            const int last = std::min(sectionEnd(h), count - 1);
            for (int i = h + 1; i <= last; ++i) {
                const std::string_view line = m_lines[static_cast<std::size_t>(i)];
                if (line.size() >= key.size()) {
                    // try_emplace leaves an existing entry alone, so the first of several matching
                    // lines wins.
                    index.try_emplace(upperAscii(line.substr(0, key.size())), i);
                }
            }
        }
        const auto found = index.find(upperAscii(key));
        return found == index.end() ? -1 : found->second;
    }

    State m_state = State::Read;
    std::string m_text;
    // Views into m_text, so that string must not be changed or moved while the reading lives.
    std::vector<std::string_view> m_lines;

    mutable std::mutex m_mutex;
    mutable std::unordered_map<std::string, int> m_headers;
    mutable std::unordered_map<std::string, bool> m_sectionPresent;
    mutable std::unordered_map<int, int> m_sectionEnds;
    // The outer table is an ordered map because the standard library has no hash for std::pair.
    mutable std::map<std::pair<int, std::size_t>, std::unordered_map<std::string, int>> m_keyIndex;
};

// --- Keeping readings -------------------------------------------------------------------------

struct Kept {
    std::string path;
    Identity identity;
    std::shared_ptr<const Reading> reading;
};

// Guards g_kept. Readings taken from the list stay valid after the lock is released, and after
// they are dropped from the list, because callers share ownership.
std::mutex g_keptMutex;
std::list<Kept> g_kept;

// One per thread, so it needs no lock. While depth is above zero, the first reading of each path
// answers all later queries for that path.
struct Scope {
    int depth = 0;
    std::unordered_map<std::string, std::shared_ptr<const Reading>> readings;
};

thread_local Scope t_scope;

// With the two-second margin, a file modified at 100.5 s is settled when read at 102.5 s, but not
// at 102.4 s. A modification time in the future is never settled.
bool settled(const Identity& identity, std::chrono::system_clock::time_point readAt) {
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(identity.modified.tv_sec) +
            std::chrono::nanoseconds(identity.modified.tv_nsec)));
    return modified + kTimeGranularity <= readAt;
}

// Paths are compared as text, so two spellings of one file have separate readings. Missing and
// unreadable files get a Reading too, which reports that state to the caller.
std::shared_ptr<const Reading> readingOf(const QString& file) {
    const fs::path path = toPath(file);
    const std::string key = path.string();
    // A hit here skips the identity check, so changes made to the file during a scope are not seen
    // until the scope ends.
    if (t_scope.depth > 0) {
        const auto inScope = t_scope.readings.find(key);
        if (inScope != t_scope.readings.end()) {
            return inScope->second;
        }
    }
    const std::optional<Identity> identity = identityOf(path);
    std::shared_ptr<const Reading> reading;
    if (identity) {
        const std::lock_guard lock(g_keptMutex);
        for (auto it = g_kept.begin(); it != g_kept.end(); ++it) {
            if (it->path == key) {
                if (it->identity == *identity) {
                    reading = it->reading;
                    // Moving the entry to the front keeps the list in order of last use, so that
                    // the back is the one to drop. The loop must stop after this or after the
                    // erase, which makes the iterator invalid.
                    g_kept.splice(g_kept.begin(), g_kept, it);
                } else {
                    g_kept.erase(it);
                }
                break;
            }
        }
    }
    if (!reading) {
        // Taken before the file is opened, so a slow read cannot make a recent modification look
        // older than it was when reading began.
        const auto readAt = std::chrono::system_clock::now();
        auto fresh = std::make_shared<const Reading>(path);
        // Kept only when the file did not change while it was read and cannot change unseen.
        const std::optional<Identity> after = identityOf(path);
        if (fresh->state() == Reading::State::Read && identity && after && *after == *identity &&
            fresh->size() <= kLargestKept && settled(*identity, readAt)) {
            const std::lock_guard lock(g_keptMutex);
            g_kept.push_front(Kept{key, *identity, fresh});
            // A ninth reading pushes out the one used least recently.
            if (g_kept.size() > kKeptReadings) {
                g_kept.pop_back();
            }
        }
        reading = std::move(fresh);
    }
    // Every outcome is stored for the scope, including missing files and readings that were too
    // large or too recent for the list.
    if (t_scope.depth > 0) {
        t_scope.readings.emplace(key, reading);
    }
    return reading;
}

} // namespace

ReadScope::ReadScope() {
    ++t_scope.depth;
}

ReadScope::~ReadScope() {
    // Scopes nest by counting, so an inner one that ends leaves the readings in place for the
    // outer one.
    if (--t_scope.depth == 0) {
        t_scope.readings.clear();
    }
}

std::int32_t ReadKey(const QString& path, const QString& section, const QString& key,
                     char separator, QString& result) {
    return readingOf(path)->readKey(section, key, separator, result);
}

std::int32_t IsSectionAvailable(const QString& path, const QString& section) {
    return readingOf(path)->isSectionAvailable(section);
}

// Empties only the shared list. Scopes that are open go on using the readings they already hold.
void ForgetReadings() {
    const std::lock_guard lock(g_keptMutex);
    g_kept.clear();
}

} // namespace tav::model::detail
