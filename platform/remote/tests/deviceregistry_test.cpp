// The CE device's registry file.
#include "remote/deviceregistry.h"

#include <gtest/gtest.h>

using namespace tav::remote;

namespace {

// The expectations below rest on these entries: a comment line, a dword in hexadecimal, a string
// with escaped quotes and backslashes, an unnamed "@" value and a final key that holds no values.
constexpr std::string_view kSample =
    "REGEDIT4\r\n"
    "\r\n"
    "; the probe's result\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
    "\"Platform\"=dword:0000000a\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles\\HDProfile]\r\n"
    "\"Folder\"=\"Hard \\\"Disk\\\" \\\\2\"\r\n"
    "@=\"default\"\r\n"
    "[HKEY_CURRENT_USER\\Software\\ORVEL]\r\n";

TEST(DeviceRegistry, ReadsStringsAndDwords) {
    std::string error;
    const auto reg = DeviceRegistry::parse(kSample, &error);
    ASSERT_TRUE(reg) << error;
    // Key and value names match without regard to case, and one leading backslash on the key is
    // ignored.
    const RegValue* platform = reg->value(RegRoot::LocalMachine, "\\software", "PLATFORM");
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(platform->type, REG_DWORD);
    EXPECT_EQ(platform->dword, 10u);
    const RegValue* folder =
        reg->value(RegRoot::LocalMachine, "System\\StorageManager\\Profiles\\HDProfile", "Folder");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->type, REG_SZ);
    EXPECT_EQ(folder->text, "Hard \"Disk\" \\2");
    // The value written as "@" is reached through the empty name.
    EXPECT_EQ(
        reg->value(RegRoot::LocalMachine, "System\\StorageManager\\Profiles\\HDProfile", "")->text,
        "default");
    // The sample has no header for this path; it exists only as part of the longer HDProfile path.
    EXPECT_TRUE(reg->keyExists(RegRoot::LocalMachine, "System\\StorageManager"))
        << "a parent of a stored key exists";
    EXPECT_TRUE(reg->keyExists(RegRoot::CurrentUser, "SOFTWARE\\orvel"));
    EXPECT_FALSE(reg->keyExists(RegRoot::CurrentUser, "SOFTWARE\\orvel\\x"));
    // The path holds two backslashes in a row, and the empty part between them is not skipped.
    EXPECT_FALSE(reg->keyExists(RegRoot::LocalMachine, "System\\\\StorageManager"));
    // SOFTWARE exists under both roots, but Platform is stored under the local machine only, so
    // roots must not mix.
    EXPECT_EQ(reg->value(RegRoot::CurrentUser, "SOFTWARE", "Platform"), nullptr);
}

TEST(DeviceRegistry, WritesWhatItReads) {
    auto reg = DeviceRegistry::parse(kSample);
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->setValue(RegRoot::LocalMachine, "\\SOFTWARE", {"platform", REG_DWORD, "", 3}));
    EXPECT_FALSE(reg->setValue(RegRoot::LocalMachine, "HARDWARE", {"x", REG_SZ, "y", 0}))
        << "values go only into existing keys";
    // HARDWARE is not there yet, as the refused setValue shows, so one call has to create the
    // whole path.
    EXPECT_TRUE(reg->createKey(RegRoot::LocalMachine, "HARDWARE\\Probe"));
    EXPECT_TRUE(reg->setValue(RegRoot::LocalMachine, "HARDWARE\\Probe", {"x", REG_SZ, "y\\z", 0}));
    const std::string text = reg->serialize();
    EXPECT_NE(text.find("\"Platform\"=dword:00000003\r\n"), std::string::npos)
        << "the stored spelling of the name stays";
    const auto again = DeviceRegistry::parse(text);
    ASSERT_TRUE(again);
    // Writing is stable: reading the output and writing it again gives the same bytes.
    EXPECT_EQ(again->serialize(), text);
    EXPECT_EQ(again->value(RegRoot::LocalMachine, "HARDWARE\\Probe", "x")->text, "y\\z");
}

TEST(DeviceRegistry, DamagedFilesNameTheirLine) {
    const std::pair<std::string_view, const char*> cases[] = {
        {"\"A\"=\"b\"\n", "line 1"},
        {"[HKEY_LOCAL_MACHINE\\SOFTWARE\n", "line 1"},
        {"[HKEY_CLASSES_ROOT\\x]\n", "line 1"},
        {"[HKEY_LOCAL_MACHINE\\a\\\\b]\n", "line 1"},
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\S]\n\"A\"=hex:01\n", "line 3"},
        {"[HKEY_LOCAL_MACHINE\\S]\n\"A\"=dword:123456789\n", "line 2"},
        {"[HKEY_LOCAL_MACHINE\\S]\n\"A\"=dword:\n", "line 2"},
        {"[HKEY_LOCAL_MACHINE\\S]\n\"A\"=dword:-1\n", "line 2"},
        {"[HKEY_LOCAL_MACHINE\\S]\n\"A\"=\"b\" trailing\n", "line 2"},
        {"[HKEY_LOCAL_MACHINE\\S]\n\"A\"=\"bad \\n escape\"\n", "line 2"},
        {"[HKEY_LOCAL_MACHINE\\S]\n\"A=\"b\"\n", "line 2"},
        {"[HKEY_LOCAL_MACHINE\\S]\nA=\"b\"\n", "line 2"},
        {"\n\nREGEDIT4\n", "line 3"},
    };
    for (const auto& [text, where] : cases) {
        std::string error;
        EXPECT_FALSE(DeviceRegistry::parse(text, &error)) << text;
        // Searching backwards from position 0 can only match at the start, so the message has to
        // begin with the line.
        EXPECT_EQ(error.rfind(where, 0), 0u) << text << " -> " << error;
    }
}

} // namespace
