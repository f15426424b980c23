// The library exports exactly its documented functions, each under its fixed ordinal.
#include "lyt/ordinals.h"
#include "platform/lasterror.h"

#include <cstdio>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

// The export table as documented, written out here rather than taken from the header.
const std::map<int, std::string> kDocumented = {
    {1, "LytOpenFileA"},
    {2, "LytCreateFileA"},
    {3, "LytCloseFile"},
    {4, "LytReadFileVersionA"},
    {5, "LytReadFileBuildDateA"},
    {6, "LytReadUserInfoA"},
    {7, "LytWriteUserInfoA"},
    {8, "LytReadPanelCount"},
    {9, "LytWritePanelCount"},
    {10, "LytReadPanelLockTime"},
    {11, "LytWritePanelLockTime"},
    {12, "LytReadKeyLayerMode"},
    {13, "LytWriteKeyLayerMode"},
    {14, "LytReadSpecialLedNumber"},
    {15, "LytWriteSpecialLedNumber"},
    {16, "LytReadKeySwitchNumber"},
    {17, "LytWriteKeySwitchNumber"},
    {18, "LytReadKeyScanCodes"},
    {19, "LytWriteKeyScanCodes"},
    {20, "LytWriteFileVersionA"},
    {21, "LytWriteFileBuildDateA"},
    {22, "LytFileIsReadOnly"},
    {23, "LytReadPanelLockGroup"},
    {24, "LytWritePanelLockGroup"},
    {25, "LytReadPanelLockGroupEx"},
    {26, "LytWritePanelLockGroupEx"},
    {27, "LytReadValidPanelCount"},
    {30, "LytOpenFileW"},
    {31, "LytCreateFileW"},
    {32, "LytReadFileVersionW"},
    {33, "LytReadFileBuildDateW"},
    {34, "LytReadUserInfoW"},
    {35, "LytWriteUserInfoW"},
    {36, "LytWriteFileVersionW"},
    {37, "LytWriteFileBuildDateW"},
    {40, "LytCloseFileEx"},
    {41, "LytFileIsModified"},
};

// The names the shared library defines in its dynamic symbol table.
std::set<std::string> definedDynamicSymbols(const char* library) {
    std::set<std::string> names;
    // Asks nm for the dynamic symbols that the library itself defines, leaving out those it merely
    // imports.
    const std::string command = std::string("nm -D --defined-only '") + library + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // An empty set cannot equal the documented names, so a tool that fails to start fails the
        // test instead of passing it.
        return names;
    }
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        // A defined symbol is listed as address, type and name; a line with fewer fields is
        // skipped.
        if (fields >> address >> type >> name) {
            // Drops a version suffix from the name: a name of the form f@@V1 becomes f. Without an
            // @, find gives npos and substr keeps the whole name.
            names.insert(name.substr(0, name.find('@')));
        }
    }
    ::pclose(pipe);
    return names;
}

TEST(LytExports, ExactlyTheDocumentedFunctionsByOrdinal) {
    std::map<int, std::string> table;
    std::set<lyt::Proc> procs;
    for (const lyt::Export& e : lyt::exports()) {
        // emplace reports false when the ordinal is already present, which the map comparison
        // below would not reveal.
        EXPECT_TRUE(table.emplace(e.ordinal, e.name).second) << "ordinal twice: " << e.ordinal;
        EXPECT_NE(e.proc, nullptr) << e.name;
        // Two names bound to one function would point to a copied table row.
        EXPECT_TRUE(procs.insert(e.proc).second) << "function twice: " << e.name;
        EXPECT_EQ(lyt::procByOrdinal(e.ordinal), e.proc) << e.name;
    }
    EXPECT_EQ(table, kDocumented);
    // The gaps inside the table, the numbers just outside it and a negative one must all give null
    // rather than a neighbouring entry.
    for (const int unassigned : {0, 28, 29, 38, 39, 42, -1}) {
        EXPECT_EQ(lyt::procByOrdinal(unassigned), nullptr) << unassigned;
    }

    // The library binds each name to the function its ordinal gives.
    void* library = ::dlopen(LYT_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD);
    // RTLD_NOLOAD gives a handle only if the library is already in this process, so the addresses
    // compared below belong to the same loaded copy.
    ASSERT_NE(library, nullptr) << ::dlerror();
    for (const lyt::Export& e : lyt::exports()) {
        EXPECT_EQ(reinterpret_cast<lyt::Proc>(::dlsym(library, e.name)), e.proc) << e.name;
    }
    ::dlclose(library);

    // ...and defines nothing else.
    std::set<std::string> documentedNames;
    for (const auto& [ordinal, name] : kDocumented) {
        documentedNames.insert(name);
    }
    // Comparing whole sets catches both a missing function and an internal symbol that became
    // visible by accident.
    EXPECT_EQ(definedDynamicSymbols(LYT_LIBRARY_PATH), documentedNames);

    // A call through the ordinal reaches the function.
    const auto open = reinterpret_cast<decltype(&LytOpenFileA)>(lyt::procByOrdinal(1));
    EXPECT_EQ(open("/nonexistent/folder/none.lyt"), LYT_INVALID_HANDLE);
    // A missing folder is reported as a missing file too.
    EXPECT_EQ(GetLastError(), tav::win::ERROR_FILE_NOT_FOUND);
}

} // namespace
