// Test support for opening and saving: channels and a main window that record what the flows do
// to them, an installation of our own (a copy of the repository's data/) with a private temp
// folder, and the golden two-channel project as an archive written entry by entry.
#pragma once

#include "project/projectchannel.h"
#include "project/projectfiles.h"

#include "archivetestsupport.h"
#include "projectfakes.h"

#include <platform/dialogs.h>

#include <QByteArray>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <scopedenv.h>
#include <vector>

namespace tav::project::test {

// An installation (copy of data/) with its own user settings and private temp folder.
class ProjectTest : public ::testing::Test {
protected:
    ProjectTest();
    void SetUp() override;
    void TearDown() override;

    QString Root() const { return m_dir.path(); }
    QString Install() const { return m_dir.path() + "/install"; }
    QString Temp() const;
    QString Library(const QString& relative) const { return Install() + "/Tavora/" + relative; }
    QString Projects() const { return m_dir.path() + "/projects"; }
    // The golden project's entries: Description.txt, key files, hardware files, target system.
    std::vector<RawEntry> GoldenEntries(const QByteArray& description) const;
    QString WriteProject(const QString& name, const std::vector<RawEntry>& entries) const;
    // Opens the golden project (written as `name`); true when it opened.
    bool OpenGolden(const QString& name = "Golden.tvp");
    // The messages asked so far, in order.
    QStringList Messages() const;
    void SetUserOption(const char* name, const char* value);

    QTemporaryDir m_dir;
    std::optional<tav::testing::ScopedEnv> m_root, m_runtime, m_config;
    FakeHost host;
    std::unique_ptr<ProjectFiles> files;
    std::unique_ptr<dialogs::ScriptedDialogs> script;
};

extern const QByteArray GoldenDescription;
// Marks key k of a unit: manually defined, a press code, the press text "K<k>" and notes naming
// the channel, unit and key.
void MarkKey(udtZukBaseElement_ScanCodeInfo& key, int channel, int address, int k);
// The key file bytes of the golden project's units (three keys each).
QByteArray GoldenKeyFile(int channel, int address, int keys = 3);

} // namespace tav::project::test
