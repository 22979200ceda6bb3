// Dynamic libraries: a library opened by its path as given, a routine found and called, and the
// failures answered with null.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/windows/library.h"

namespace {

// The path of the C library this test runs with, found from one of its routines.
std::wstring c_library_path()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&strlen), &info) == 0 || info.dli_fname == nullptr)
        return L"";
    const std::string narrow = info.dli_fname;
    return std::wstring(narrow.begin(), narrow.end());
}

TEST(Library, ARoutineOfALibraryOpenedByItsPathIsCalled)
{
    const std::wstring path = c_library_path();
    ASSERT_FALSE(path.empty());
    HMODULE library = LoadLibraryW(path.c_str());
    ASSERT_NE(library, nullptr) << platform_library_error();
    using Length = size_t (*)(const char*);
    FARPROC routine = GetProcAddress(library, "strlen");
    ASSERT_NE(routine, nullptr);
    Length length = reinterpret_cast<Length>(routine);
    EXPECT_EQ(length("ufsta"), 5u);
    EXPECT_EQ(GetProcAddress(library, "no_such_routine_here"), nullptr);
    EXPECT_STRNE(platform_library_error(), "");
    EXPECT_NE(FreeLibrary(library), 0);
}

// A wide path of characters of two, three and four UTF-8 bytes reaches the loader as UTF-8: the
// library is found under a folder so named, by its Windows name.
TEST(Library, AWidePathOutsideAsciiIsOpenedAsUtf8)
{
    const std::wstring target = c_library_path();
    ASSERT_FALSE(target.empty());
    char pattern[] = "/tmp/quillon_library_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E";
    const std::string link = folder + "/kvn.dll";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(symlink(std::string(target.begin(), target.end()).c_str(), link.c_str()), 0);
    const std::wstring wide =
        std::wstring(pattern, pattern + std::strlen(pattern)) + L"/\u00E9\u20AC\U0001D11E/kvn.dll";
    HMODULE library = LoadLibraryW(wide.c_str());
    EXPECT_NE(library, nullptr) << platform_library_error();
    if (library != nullptr) {
        EXPECT_NE(GetProcAddress(library, "strlen"), nullptr);
        EXPECT_NE(FreeLibrary(library), 0);
    }
    unlink(link.c_str());
    rmdir(folder.c_str());
    rmdir(pattern);
}

TEST(Library, FailuresAnswerNull)
{
    EXPECT_EQ(LoadLibraryW(L"/no/such/folder/Pdf3dPanel.dll"), nullptr);
    EXPECT_NE(std::string(platform_library_error()).find("Pdf3dPanel.dll"), std::string::npos)
        << platform_library_error();
    EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
    EXPECT_EQ(LoadLibraryW(L""), nullptr);
    const wchar_t not_a_character[] = {static_cast<wchar_t>(0xD800), 0};
    EXPECT_EQ(LoadLibraryW(not_a_character), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "strlen"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), 0);
}

} // namespace
