// The keyboard-port driver's key file: an earlier read-only copy is replaced, a target that
// cannot be written raises to the caller and leaves what was there.
#include "library/keyportdriver.h"

#include "librarytestsupport.h"

#include <platform/folders.h>

namespace tav::library::testing {
namespace {

class KeyPortDriverTest : public LibraryTest {
protected:
    void TearDown() override {
        fs::remove_all(target);
        LibraryTest::TearDown();
    }
    const fs::path target = fs::path(folders::systemFolder()) / kZukFileName;
};

TEST_F(KeyPortDriverTest, ReplacesAReadOnlyEarlierCopyAndRaisesWhenItCannotWrite) {
    const fs::path keys = home() / "keys.cod";
    writeFile(keys, "new key file");
    fs::remove_all(target);
    writeFile(target, "earlier copy");
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read,
                    fs::perm_options::replace);
    SetNX2XKeys(QString::fromStdString(keys.string()));
    EXPECT_EQ(readFile(target), "new key file");
    EXPECT_TRUE((fs::status(target).permissions() & fs::perms::owner_write) != fs::perms::none);

    // A missing source raises and leaves the installed copy.
    EXPECT_THROW(SetNX2XKeys(QString::fromStdString((home() / "missing.cod").string())),
                 KeyPortDriverError);
    EXPECT_EQ(readFile(target), "new key file");

    // Something that is no file where the copy goes cannot be replaced: raised.
    fs::remove(target);
    fs::create_directories(target / "inside");
    EXPECT_THROW(SetNX2XKeys(QString::fromStdString(keys.string())), KeyPortDriverError);
    EXPECT_TRUE(fs::is_directory(target / "inside"));
}

} // namespace
} // namespace tav::library::testing
