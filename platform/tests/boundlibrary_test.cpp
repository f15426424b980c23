// Binding a shared library by name: only from an absolute path, each failure failing only its
// lookup, a found routine kept.
#include "platform/boundlibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tav::BoundLibrary;

// The last test of this file opens the same library by its full path, so the refusal here comes
// from the form of the path and not from a missing file.
TEST(BoundLibrary, RefusesARelativePathWithoutOpeningAnything) {
    BoundLibrary library(std::filesystem::path(TAV_LASTERROR_LIBRARY).filename());
    const BoundLibrary::Lookup found = library.routine("GetLastError");
    EXPECT_EQ(found.address, nullptr);
    EXPECT_EQ(found.failure, BoundLibrary::Failure::NotAbsolute);
    EXPECT_EQ(found.reason, "not an absolute path");
}

TEST(BoundLibrary, AMissingLibraryFailsEachLookupWithTheLoadersMessage) {
    BoundLibrary library("/nonexistent/folder/libnothing.so");
    // Asking twice shows that the failure belongs to each lookup: the second call has to give the
    // same kind of failure and the loader's message again, not an empty result.
    for (int call = 0; call < 2; ++call) {
        const BoundLibrary::Lookup found = library.routine("GetLastError");
        EXPECT_EQ(found.address, nullptr);
        EXPECT_EQ(found.failure, BoundLibrary::Failure::CannotOpen);
        EXPECT_NE(found.reason.find("libnothing.so"), std::string::npos) << found.reason;
    }
}

TEST(BoundLibrary, AMissingRoutineFailsOnlyItsOwnLookup) {
    BoundLibrary library(TAV_LASTERROR_LIBRARY);
    const BoundLibrary::Lookup missing = library.routine("NoSuchRoutine");
    EXPECT_EQ(missing.address, nullptr);
    EXPECT_EQ(missing.failure, BoundLibrary::Failure::NoRoutine);
    EXPECT_NE(missing.reason.find("NoSuchRoutine"), std::string::npos) << missing.reason;

    // The object that just failed to find a routine is used again on purpose, since a missing name
    // must not leave the library marked as unusable.
    const BoundLibrary::Lookup first = library.routine("GetLastError");
    ASSERT_EQ(first.failure, BoundLibrary::Failure::None);
    ASSERT_NE(first.address, nullptr);
    EXPECT_EQ(library.routine("GetLastError").address, first.address);
    EXPECT_NE(library.routine("SetLastError").address, nullptr);
}

} // namespace
