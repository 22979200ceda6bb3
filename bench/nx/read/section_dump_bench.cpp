// dump_section_data of a section whose rules resolve to 1,000 lines (each joined to the next:
// 3,000 objects named, 4,000 with the rules' inputs), its names from a 3,000-line
// uf_object_types.h read once for the listing, as a read does; against the same listing with
// the names already in the table, and against the names read from the header for each object,
// which the table spares.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "nx/read/profiles/object_type_names.h"
#include "nx/read/profiles/section_dump.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sweep_reading.h"

namespace {

constexpr int OUTPUTS = 1000;
constexpr int RULES = 10;
constexpr int HEADER_TYPES = 300; // a type line and 9 subtype lines each
constexpr int SUBTYPES = 9;

struct Section_Model {
    tag_t section = NULL_TAG;
    std::string header;
    int names = 0; // objects the listing names
};

// A header of HEADER_TYPES types, the lines' type (3) in the middle as an installation has it.
std::string write_header(const std::string& base)
{
    std::filesystem::create_directories(base + "/ugopen");
    const std::string path = base + "/ugopen/uf_object_types.h";
    std::ofstream out(path);
    for (int t = 0; t < HEADER_TYPES; ++t) {
        const int type = t == HEADER_TYPES / 2 ? UF_line_type : 1000 + t;
        out << "#define UF_kind" << t << "_type " << type << "\n";
        for (int s = 0; s < SUBTYPES; ++s)
            out << "#define UF_kind" << t << "_form" << s << "_subtype " << s << "\n";
    }
    return path;
}

Section_Model& model()
{
    static Section_Model m;
    if (m.section != NULL_TAG) return m;
    nx_bench::quiet_log();
    const std::string base = nx_bench::scratch() + "/ugii_base";
    m.header = write_header(base);
    setenv("UGII_BASE_DIR", base.c_str(), 1);
    nx_bench::start_part("section_dump.prt");
    std::vector<tag_t> lines(OUTPUTS);
    for (int i = 0; i < OUTPUTS; ++i) {
        UF_CURVE_line_s l;
        l.start_point[0] = i;
        l.end_point[0] = i + 1;
        UF_CURVE_create_line(&l, &lines[i]);
    }
    static std::vector<UF_MODL_output_object_s> outputs(OUTPUTS);
    static std::vector<UF_SC_input_data_s> inputs(RULES);
    static int type = UF_SC_CURVE_DUMB_CURVES;
    std::vector<UF_MODL_section_rule_s> rules(RULES);
    constexpr int PER_RULE = OUTPUTS / RULES;
    for (int i = 0; i < OUTPUTS; ++i) {
        outputs[i].output_object = lines[i];
        outputs[i].start_connected_object = lines[i > 0 ? i - 1 : OUTPUTS - 1];
        outputs[i].end_connected_object = lines[(i + 1) % OUTPUTS];
    }
    for (int r = 0; r < RULES; ++r) {
        inputs[r].curve_dumb_input.num_curves = PER_RULE;
        inputs[r].curve_dumb_input.curves = &lines[r * PER_RULE];
        rules[r].num_rules = 1;
        rules[r].rule_types = &type;
        rules[r].rules = &inputs[r];
        rules[r].n_output_objects = PER_RULE;
        rules[r].output_objects = &outputs[r * PER_RULE];
    }
    Nx_Section_Spec spec;
    spec.n_rules = RULES;
    spec.rules = rules.data();
    nx_create_section(&spec, &m.section);
    m.names = 4 * OUTPUTS;
    return m;
}

void check(benchmark::State& state, const Section_Outputs& outputs)
{
    if (outputs.tags.size() != static_cast<std::size_t>(OUTPUTS))
        state.SkipWithError("not every output object listed");
}

// The header read once for the listing, as in a read that lists one section.
void BM_DumpSectionDataHeaderOnce(benchmark::State& state)
{
    Section_Model& m = model();
    Section_Outputs outputs;
    for (auto _ : state) {
        nx_reader_state.object_type_names = Nx_Object_Type_Names{};
        dump_section_data(m.section, &outputs);
    }
    check(state, outputs);
}
BENCHMARK(BM_DumpSectionDataHeaderOnce)->Unit(benchmark::kMillisecond);

// The same listing, its names already in the table.
void BM_DumpSectionDataNamesFromTable(benchmark::State& state)
{
    Section_Model& m = model();
    Section_Outputs outputs;
    std::string name;
    nx_reader_state.object_type_names = Nx_Object_Type_Names{};
    get_object_type_name(UF_line_type, 0, &name);
    for (auto _ : state) dump_section_data(m.section, &outputs);
    check(state, outputs);
}
BENCHMARK(BM_DumpSectionDataNamesFromTable)->Unit(benchmark::kMillisecond);

// The listing's names read from the header for each object, as without the table.
void BM_NamesReadPerObject(benchmark::State& state)
{
    Section_Model& m = model();
    for (auto _ : state)
        for (int i = 0; i < m.names; ++i)
            benchmark::DoNotOptimize(
                object_type_name_from_header(m.header.c_str(), UF_line_type, 0));
}
BENCHMARK(BM_NamesReadPerObject)->Unit(benchmark::kMillisecond);

} // namespace
