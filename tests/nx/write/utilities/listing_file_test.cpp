// What the listing readers share: a listing file of our own made before NX is given its name and
// gone with its holder, standard output silenced and given back its own descriptor on every way
// out, and objects listed into a file with the listing window pointed back at the window however
// the listing ends.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "nx/write/utilities/listing_file.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/progress_capture.h"

namespace {

std::vector<std::string> files_in(const std::string& folder)
{
    std::vector<std::string> out;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return out;
    while (const dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            out.push_back(e->d_name);
    closedir(d);
    return out;
}

std::string text_of(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes past the C library too, as NX's own output does.
void write_raw(const char* text)
{
    const ssize_t n = write(STDOUT_FILENO, text, std::char_traits<char>::length(text));
    (void)n;
}

class Listing_File_Test : public Nx_Test {
protected:
    std::string folder() const { return dir_ + "/"; }
};

TEST_F(Listing_File_Test, TheFileExistsEmptyAndPrivateBeforeItsNameIsUsedAndGoesWithItsHolder)
{
    std::string first, second;
    {
        const Exclusive_Listing_File a(folder(), "kwtmp");
        const Exclusive_Listing_File b(folder(), "kwtmp");
        first = a.path();
        second = b.path();
        ASSERT_FALSE(first.empty());
        EXPECT_NE(first, second);
        EXPECT_EQ(first.rfind(folder() + "kwtmp", 0), 0u) << first;
        EXPECT_EQ(first.size(), folder().size() + 5 + 6) << "the prefix and a unique ending";
        // Made, not only named: no other file can be put in its place before NX writes it.
        struct stat info;
        ASSERT_EQ(stat(first.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_EQ(files_in(dir_).size(), 2u);
    }
    EXPECT_TRUE(files_in(dir_).empty());
    // A folder that does not exist gives no file and no name.
    const Exclusive_Listing_File none(dir_ + "/missing/", "kwtmp");
    EXPECT_EQ(none.path(), "");
}

TEST_F(Listing_File_Test, SilencedOutputComesBackToItsOwnDescriptorOnEveryWayOut)
{
    const std::string out = quillon_test::stdout_of([] {
        std::printf("before\n");
        {
            Silenced_Stdout quiet;
            std::printf("buffered\n");
            write_raw("raw\n");
        }
        std::printf("after\n");
        try {
            Silenced_Stdout quiet;
            std::printf("hidden\n");
            throw std::runtime_error("left early");
        } catch (const std::runtime_error&) {
            std::printf("caught\n");
        }
        std::fflush(stdout);
    });
    EXPECT_EQ(out, "before\nafter\ncaught\n");
}

TEST_F(Listing_File_Test, ObjectsAreListedIntoTheFileAndTheWindowPointedBack)
{
    new_part("part.prt");
    const tag_t p = point(1, 2, 3);
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(p));
    ASSERT_NE(object, nullptr);
    NXOpen::ListingWindow* window = NXOpen::Session::GetSession()->ListingWindow();
    const std::string file = path("listing.lis");
    for (const bool silence : {true, false}) {
        Listing_Options options;
        options.silence_stdout = silence;
        const std::string out =
            quillon_test::stdout_of([&] { list_objects_into_file({object}, file, options); });
        EXPECT_EQ(out, silence ? "" : "Information listing written\n") << silence;
        EXPECT_EQ(text_of(file).rfind("Information on object " + std::to_string(p) + "\n", 0), 0u)
            << text_of(file);
        EXPECT_EQ(window->Device(), NXOpen::ListingWindow::DeviceTypeWindow) << silence;
    }
}

TEST_F(Listing_File_Test, AFailedListingPassesItsExceptionOnWithTheWindowAndOutputGivenBack)
{
    new_part("part.prt");
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(point(1, 2, 3)));
    NXOpen::ListingWindow* window = NXOpen::Session::GetSession()->ListingWindow();
    const char* faults[] = {"NXOpen::Information::DisplayObjectsDetails=ifail:947004@1",
                            "NXOpen::ListingWindow::SelectDevice=ifail:947004@1",
                            // pointing the window back fails: the listing's end reports it
                            "NXOpen::ListingWindow::SelectDevice=ifail:947004@2"};
    for (const char* fault : faults) {
        ASSERT_EQ(nx_inject_faults(fault), 0);
        int code = 0;
        const std::string out = quillon_test::stdout_of([&] {
            try {
                list_objects_into_file({object}, path("listing.lis"), Listing_Options{});
            } catch (const NXOpen::NXException& e) {
                code = e.ErrorCode();
                std::printf("caught\n");
            }
            std::fflush(stdout);
        });
        nx_clear_faults();
        EXPECT_EQ(code, 947004) << fault;
        EXPECT_EQ(out, "caught\n") << fault;
        window->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
    }
    // Pointing the window back failing too on the way out: the listing's own failure is the one
    // passed on.
    ASSERT_EQ(nx_inject_faults("NXOpen::Information::DisplayObjectsDetails=ifail:947004@1;"
                               "NXOpen::ListingWindow::SelectDevice=ifail:947002@2"),
              0);
    int code = 0;
    try {
        list_objects_into_file({object}, path("listing.lis"), Listing_Options{});
    } catch (const NXOpen::NXException& e) {
        code = e.ErrorCode();
    }
    nx_clear_faults();
    EXPECT_EQ(code, 947004);
    window->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
    // The listing failing leaves the window pointed back by the holder.
    ASSERT_EQ(nx_inject_faults("NXOpen::Information::DisplayObjectsDetails=ifail:947004@1"), 0);
    EXPECT_THROW(list_objects_into_file({object}, path("listing.lis"), Listing_Options{}),
                 NXOpen::NXException);
    EXPECT_EQ(window->Device(), NXOpen::ListingWindow::DeviceTypeWindow);
}

} // namespace
