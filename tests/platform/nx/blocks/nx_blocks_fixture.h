// A session with its journal in memory, a scratch folder and a dialog made from a layout text
// written there; the dialogs and boxes of a test are gone after it.
#pragma once

#include "platform/nx/blocks/nx_blocks.h"
#include "tests/platform/nx/nx_fixture.h"

#include <fstream>
#include <string>

class Nx_Blocks_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        nx_clear_ui_message_boxes();
        nx_clear_dialog_script();
    }
    void TearDown() override
    {
        for (NXOpen::BlockStyler::BlockDialog* d : made_) d->Dispose();
        EXPECT_EQ(nx_open_dialog_count(), 0);
        nx_clear_ui_message_boxes();
        nx_clear_dialog_script();
        Nx_Test::TearDown();
    }

    void write(const std::string& name, const std::string& text)
    {
        std::ofstream out(path(name), std::ios::binary);
        out << text;
    }

    // The dialog of the layout text (its file in the scratch folder).
    NXOpen::BlockStyler::BlockDialog* dialog(const std::string& layout,
                                             const std::string& name = "Test.dlx")
    {
        write(name, layout);
        NXOpen::BlockStyler::BlockDialog* d = NXOpen::UI::GetUI()->CreateDialog(path(name));
        made_.push_back(d);
        return d;
    }

    std::vector<NXOpen::BlockStyler::BlockDialog*> made_;
};
