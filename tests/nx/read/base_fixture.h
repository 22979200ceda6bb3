// What the tests of the reader's base, session and set-up share: a stand-in session (started by
// the test, or not), the reader's settings, state and environment at their defaults for each
// test, its messages captured, and the journal of the NX calls made.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"

namespace reader_base_test {

// Every variable of the reader a test may set: cleared before and after each test.
inline const std::vector<std::string>& reader_variables()
{
    static const std::vector<std::string> names = {"KWL_DEBUG",
                                                   "KWL_CODE_DEBUG",
                                                   "KWL_LIST_ALL_TYPES",
                                                   "KW_UG_NO_REF_SET_TRANS",
                                                   "KW_NO_MODEL_VIEW_ENTS",
                                                   "KW_ONLY_WORK_VIEW_ENTS",
                                                   "KW_XSEC_GCO_FAC",
                                                   "UGII_LOAD_OPTIONS",
                                                   "KWL_PARENT_TYPE_FILE",
                                                   "KWL_NO_EXTRA_LOGIC",
                                                   "KW_UG_STEP_GAP_FIX"};
    return names;
}

inline void reset_reader_base()
{
    for (const std::string& n : reader_variables()) unsetenv(n.c_str());
    reset_addin_options();
    catia4_driver_settings = Catia4_Driver_Settings{};
    for (int& m : layer_mask) m = 1;
    // Every kind selected again (a part read with a mask file narrows the entity mask).
    reset_catia4_driver_settings();
    ditto = 1;
    draft = DRAFT_UNSET;
    mprops = 0;
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    pmi_release_ok = 0;
    part_units_factor = 0.0;
    run_status = Run_Status{0, 0};
    units_factor = 1.0;
}

class Reader_Base_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_reader_base();
        char pattern[] = "/tmp/quillon_nxr_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        if (start_session_) start();
    }

    void TearDown() override
    {
        nx_clear_faults();
        if (nx_started()) {
            UF_PART_close_all();
            nx_stop();
        }
        if (kernel_started()) kernel_stop();
        platform_remove_tree(dir_.c_str());
        reset_reader_base();
    }

    void start()
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        options.journal_in_memory = true;
        ASSERT_EQ(nx_start(&options), 0);
    }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }

    // What the call writes into the progress file (every channel of the log).
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }

    // What the call writes on the standard output (the screen channel and exception lines).
    static std::string screen(const std::function<void()>& call)
    {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }

    // The NX calls the call makes, as the journal has them.
    static std::string journal_of(const std::function<void()>& call)
    {
        nx_journal_clear();
        call();
        return nx_journal_text();
    }

    // A new part of the name in the scratch folder (the work and display part), saved.
    tag_t saved_part(const std::string& name, int units = UF_PART_METRIC)
    {
        tag_t part = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path(name).c_str(), units, &part), 0);
        EXPECT_EQ(UF_PART_save(), 0);
        return part;
    }

    void write_file(const std::string& name, const std::string& text)
    {
        std::ofstream(path(name)) << text;
    }

    bool start_session_ = true;
    std::string dir_;
    quillon_test::Progress_Capture capture_;
};

inline bool has(const std::string& text, const std::string& what)
{
    return text.find(what) != std::string::npos;
}

inline int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The current folder for the life of the object (tests that look for a file there).
class Scoped_Current_Folder {
public:
    explicit Scoped_Current_Folder(const std::string& folder)
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != nullptr) previous_ = cwd;
        entered_ = chdir(folder.c_str()) == 0;
    }
    ~Scoped_Current_Folder()
    {
        if (entered_ && !previous_.empty()) (void)!chdir(previous_.c_str());
    }
    Scoped_Current_Folder(const Scoped_Current_Folder&) = delete;
    Scoped_Current_Folder& operator=(const Scoped_Current_Folder&) = delete;
    bool entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

} // namespace reader_base_test
