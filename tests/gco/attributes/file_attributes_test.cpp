// File properties recorded on an entity: owner, save time, path, size and MTIME.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "gco/attributes/file_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "platform/windows/fs.h"
#include "runtime/files.h"

namespace {

// A scratch folder, removed with everything in it.
struct Scratch {
    std::string dir;
    Scratch()
    {
        // mkdtemp writes the generated name over the six X characters in place, so the pattern has
        // to be a writable array and not a pointer to a string literal.
        char pattern[] = "/tmp/quillon_filesXXXXXX";
        dir = mkdtemp(pattern);
    }
    ~Scratch() { platform_remove_tree(dir.c_str()); }
    std::string path(const char* name) const { return dir + "/" + name; }
    std::string write(const char* name, const std::string& content) const
    {
        // The content goes out byte for byte, so its length becomes the file's size: 1234
        // characters here give the 1234 expected of FILESIZE.
        std::string p = path(name);
        FILE* f = fopen(p.c_str(), "wb");
        fwrite(content.data(), 1, content.size(), f);
        fclose(f);
        return p;
    }
};

// A block of two slots; freed with everything its slots own.
struct Two_Slots {
    // The slots get no entity. The tests hang attribute lists on them, and the block's release
    // takes those lists along.
    GCO_Block block{nullptr, 0, 0, -1};
    Two_Slots()
    {
        expand_gco_block(&block, 1);
        block.num_ents = 2;
    }
    ~Two_Slots() { free_gco_block(&block); }
    GCO_Data* slots() { return block.gco_data; }
};

std::string text_attribute(GCO_Data* slots, int code)
{
    char* text = get_text_attribute(slots, 0, code);
    std::string value = text != nullptr ? text : "<none>";
    free(text);
    return value;
}

} // namespace

TEST(FileProperties, RecordedOnceWithTheirValues)
{
    Scratch s;
    std::string model = s.write("engine.model", std::string(1234, 'm'));
    // Access and modification time are both 86400 * 365 = 31536000 seconds, the number that MTIME
    // is expected to hold as text further down.
    struct utimbuf times = {86400 * 365, 86400 * 365}; // 1 Jan 1971, 00:00:00 UTC
    ASSERT_EQ(utime(model.c_str(), &times), 0);
    // The time zone is pinned before anything is formatted. The file's time falls exactly on
    // midnight UTC, so a zone west of it would move the formatted date back a day.
    setenv("TZ", "UTC", 1);
    tzset();
    setenv("KW_TIME_DATE", "%Y-%m-%d", 1);

    Two_Slots g;
    EXPECT_EQ(add_file_attributes(model.c_str(), &g.block, 0), 1);
    GCO_Attributes* list = g.slots()[0].attributes;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 5); // owner, save time, name, size, MTIME
    // The table follows the order in which the rows are appended. FILESIZE is the one integer row,
    // which is why its value is read from rows[3].values[0].i below.
    struct Row {
        int32_t code;
        const char* name;
        char type;
    } rows[] = {{33300000, "FILEOWNER", 't'},
                {33300001, "FILESAVETIME", 't'},
                {33300005, "FILENAME", 't'},
                {33300006, "FILESIZE", 'i'},
                {20010904, "MTIME", 't'}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list->rows[i].code, rows[i].code) << i;
        EXPECT_STREQ(list->rows[i].name, rows[i].name) << i;
        EXPECT_EQ(list->rows[i].value_type, rows[i].type) << i;
        EXPECT_EQ(list->rows[i].unknown, 'u') << i;
        EXPECT_EQ(list->rows[i].nvalues, 1) << i;
    }
    char owner[256];
    // The owner depends on the account that runs the test, so the expected name is asked of
    // file_owner instead of being written down.
    ASSERT_EQ(file_owner(model.c_str(), owner, sizeof owner), 1);
    EXPECT_EQ(text_attribute(g.slots(), 33300000), owner);
    EXPECT_EQ(text_attribute(g.slots(), 33300001), "1971-01-01"); // the whole date, as formatted
    EXPECT_EQ(text_attribute(g.slots(), 33300005), model);
    EXPECT_EQ(list->rows[3].values[0].i, 1234);
    EXPECT_EQ(text_attribute(g.slots(), 20010904), "31536000");

    // A second call adds no property row; MTIME is already there and refused.
    EXPECT_EQ(add_file_attributes(model.c_str(), &g.block, 0), 0);
    EXPECT_EQ(g.slots()[0].attributes->count, 5);
    EXPECT_EQ(add_mtime_attribute(g.slots(), 0, "1"), -2);

    // Without KW_TIME_DATE (or with a format giving nothing) the ctime form, no line end.
    for (const char* format : {static_cast<const char*>(nullptr), ""}) {
        if (format == nullptr)
            unsetenv("KW_TIME_DATE");
        else
            setenv("KW_TIME_DATE", format, 1);
        Two_Slots h;
        ASSERT_EQ(add_int_attribute_k_u(h.slots(), 0, 7, "OTHER", 3, 'k'), 0); // rows are appended
        EXPECT_EQ(add_file_attributes(model.c_str(), &h.block, 0), 1);
        // One row of its own plus the five properties make six, and code 7 keeps index 0.
        EXPECT_EQ(h.slots()[0].attributes->count, 6);
        EXPECT_EQ(h.slots()[0].attributes->rows[0].code, 7);
        // The ctime form pads the day to two columns, hence the two blanks before the 1.
        EXPECT_EQ(text_attribute(h.slots(), 33300001), "Fri Jan  1 00:00:00 1971");
    }
    // The environment belongs to the whole process, so later tests must not inherit this format or
    // zone.
    unsetenv("KW_TIME_DATE");
    unsetenv("TZ");
    tzset();

    Two_Slots e;
    EXPECT_EQ(add_file_attributes(s.path("missing").c_str(), &e.block, 0), -1);
    EXPECT_EQ(add_file_attributes(nullptr, &e.block, 0), -1);
    EXPECT_EQ(add_file_attributes(model.c_str(), nullptr, 0), -1);
    // An index equal to max_ents is already out of range.
    EXPECT_EQ(add_file_attributes(model.c_str(), &e.block, e.block.max_ents), -1);
    // Neither a missing file nor a null path may leave a partly filled list on slot 0.
    EXPECT_EQ(e.slots()[0].attributes, nullptr);
}
