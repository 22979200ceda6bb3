// The seed files of the start part fuzz target: four plan bytes and a start
// part, made by the writer itself (empty models of both flavours, an export
// file) or crafted (drafts, standards with visualisation options, sets,
// draw symbols and type-45 records, a stored colour table). With
// QUILLON_WRITE_FUZZ_SEEDS set the files are written; otherwise each
// committed seed must open as a start part in its plan's flavour (the
// writer's date stamps differ from run to run, so no bytes are compared).
#include <cstdlib>
#include <filesystem>

#include "tests/catia4/write/model/start_part_test_support.h"

#include "runtime/settings.h"
namespace {

using namespace catia4_write_test;

struct Seed {
    std::string name;
    Bytes plan; // the fuzz target's four plan bytes
    Bytes file;
    int kind;
};

class StartPartFuzzSeeds : public StartPartTest {
protected:
    Bytes export_file(const Bytes& model)
    {
        Bytes file = export_head({Bytes(120, 1)});
        file.insert(file.end(), model.begin(), model.end());
        return file;
    }

    std::vector<Seed> seeds()
    {
        std::vector<Seed> all;
        mainframe_model = false;
        const Bytes workstation = written_model("ws.model");
        mainframe_model = true;
        const Bytes mainframe = written_model("mvs.model");
        mainframe_model = false;
        all.push_back({"empty_workstation", {0, 0, 0, 0}, workstation, START_PART_MODEL});
        all.push_back({"empty_mainframe", {1, 0, 0, 0}, mainframe, START_PART_MVS_MODEL});
        all.push_back({"export", {32, 0, 0, 0}, export_file(workstation), START_PART_EXPORT});

        Crafted_Start_Part drafts;
        add_crafted_masters(drafts);
        const uint32_t view =
            drafts.add(30, 0, {{1, Bytes(8, 'V')}}, {0x50000000 | drafts.ira[2]}, 2);
        drafts.ring({drafts.ira[3], drafts.ira[4], view});
        const uint32_t draft = drafts.add(0, 33, {{1, Bytes(8, 'D')}});
        const uint32_t other = drafts.add(30, 128, {{1, Bytes(8, 'W')}}, {}, 3);
        drafts.ring({draft, other});
        all.push_back({"drafts", {2, 0, 0, 0}, drafts.file(), START_PART_MODEL});

        Crafted_Start_Part rings;
        add_crafted_masters(rings);
        rings.colour_table = true;
        const uint32_t head = rings.add(0, 38, {{1, Bytes(8, 'H')}});
        const uint32_t symbol = rings.add(41, 0, {{1, Bytes(8, 'S')}});
        rings.ring({head, symbol});
        const uint32_t head45 = rings.add(0, 45, {{1, Bytes(8, 0)}});
        const uint32_t member45 = rings.add(45, 0, {{1, Bytes(8, 0)}});
        rings.ring({head45, member45});
        const uint32_t set = rings.add(98, 1, {{1, Bytes(8, 0)}}, {rings.ira[4], 7});
        const uint32_t symbol_set = rings.add(95, 0, {{1, Bytes(8, 0)}}, {symbol});
        rings.ring({rings.ira[5], set, symbol_set});
        const uint32_t standard =
            rings.add(0, 158, {{1, Bytes(8, 0)}}, {rings.ira[5], rings.ira[2]});
        Bytes options(104, 0);
        put_be32(options, 36 - 8, 1);
        put_be32(options, 44 - 8, 8);
        options[72 - 8] = 3;
        const std::string face = "STDFACE ";
        std::copy(face.begin(), face.end(), options.begin() + 80 - 8);
        put_be32(options, 88 - 8, 1);
        const std::string isosw = "ISOSW   ";
        std::copy(isosw.begin(), isosw.end(), options.begin() + 92 - 8);
        put_be32(options, 100 - 8, 1);
        const uint32_t member = rings.add(9, 0, {{1, Bytes(8, 0)}, {10384, options}}, {set});
        rings.ring({standard, member});
        rings.set_word(rings.ira[5], 11, 0x7A000000 | standard);
        all.push_back(
            {"rings_and_standards", {4 | 16 | 64, 0, 200, 100}, rings.file(), START_PART_MODEL});
        return all;
    }
};

TEST_F(StartPartFuzzSeeds, SeedsOpenAsStartPartsOfTheirPlansFlavour)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/catia4_start_part_fuzz/";
    const bool write = std::getenv("QUILLON_WRITE_FUZZ_SEEDS") != nullptr;
    if (write) std::filesystem::create_directories(folder);
    for (const Seed& s : seeds()) {
        SCOPED_TRACE(s.name);
        const std::string path = folder + s.name;
        if (write) {
            Bytes all = s.plan;
            all.insert(all.end(), s.file.begin(), s.file.end());
            catia4_write_file(path, all);
        }
        const std::string held = quillon_test::read_file(path);
        ASSERT_GT(held.size(), 4u) << "missing seed " << path;
        mainframe_model = (held[0] & 1) != 0;
        ASSERT_EQ(read_start_part(start_part_file(Bytes(held.begin() + 4, held.end())).c_str()),
                  START_PART_OK);
        EXPECT_EQ(start_part_state.kind, s.kind);
        close_start_part();
    }
}

} // namespace
