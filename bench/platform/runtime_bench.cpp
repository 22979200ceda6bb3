// Message channels per output mode, beside the same line formatted by fprintf
// straight to the sink; the foreign-number conversions, beside the byte swap
// of big-endian IEEE doubles (the cheapest read of an 8-byte foreign number)
// and a copy of the text (the least any conversion of a byte stream does).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "runtime/byte_order.h"
#include "runtime/messages.h"

namespace {

// PLAIN leaves the classify and XML switches off, CLASSIFY and XML each turn on one of them, and
// CHANNEL_OFF differs from PLAIN only in clearing errors_on.
enum Mode { PLAIN, CLASSIFY, XML, CHANNEL_OFF };

// The four message benchmarks share this body and the global progress_log, so the switches are
// reset on entry and again on exit, and no benchmark hands its mode to the next.
void run_messages(benchmark::State& state, Mode mode)
{
    // The reset has to precede the assignments below, which then have the last word on the fields
    // they set.
    reset_progress_log_switches();
    FILE* sink = fopen("/dev/null", "w");
    progress_log.progress_file = sink;
    progress_log.classify_mode = mode == CLASSIFY;
    progress_log.xml_mode = mode == XML;
    progress_log.section = SECTION_READ_LEG;
    if (mode == CHANNEL_OFF) progress_log.errors_on = 0;
    const int messages = 1000000;
    for (auto _ : state) {
        // The text holds <, > and &, which XML reserves, and it is the same in all modes, so the
        // modes differ only in how the line is handled.
        for (int i = 0; i < messages; ++i)
            print_error_message("ERROR : element %d of type %s has <%g> & more\n", i, "curve", 1.5);
    }
    // The rate is per message, not per pass: 3 iterations count as 3000000 items.
    state.SetItemsProcessed(state.iterations() * messages);
    // Cleared before fclose, so that the global log never points to a closed stream.
    progress_log.progress_file = nullptr;
    fclose(sink);
    reset_progress_log_switches();
}

void BM_MessagesPlain(benchmark::State& state)
{
    run_messages(state, PLAIN);
}
void BM_MessagesClassify(benchmark::State& state)
{
    run_messages(state, CLASSIFY);
}
void BM_MessagesXml(benchmark::State& state)
{
    run_messages(state, XML);
}
void BM_MessagesChannelOff(benchmark::State& state)
{
    run_messages(state, CHANNEL_OFF);
}

// The baseline of the message channels: the line formatted by fprintf into
// the same sink.
void BM_PlainFprintf(benchmark::State& state)
{
    FILE* sink = fopen("/dev/null", "w");
    const int messages = 1000000;
    for (auto _ : state) {
        for (int i = 0; i < messages; ++i)
            std::fprintf(sink, "ERROR : element %d of type %s has <%g> & more\n", i, "curve", 1.5);
    }
    state.SetItemsProcessed(state.iterations() * messages);
    fclose(sink);
}

// Shared by the number and text benchmarks, so their item counts match: 80 MB of doubles, or 10 MB
// of text.
const int conversions = 10000000;

// The fixed seed gives each caller in a run the same values, so the conversions and their baseline
// work on equal input.
std::vector<double> sample_doubles()
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    std::vector<double> values(conversions);
    for (double& v : values) v = d(random);
    return values;
}

void BM_IeeeToIbm(benchmark::State& state)
{
    std::vector<double> values = sample_doubles();
    for (auto _ : state) {
        double sum = 0;
        // The sum only gives the results a use; with DoNotOptimize it keeps the compiler from
        // dropping the loop.
        for (double v : values) sum += ieee_to_ibm_double_value(v);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * conversions);
}

void BM_IbmToIeee(benchmark::State& state)
{
    std::vector<double> values = sample_doubles();
    std::vector<unsigned char> ibm((size_t)conversions * 8);
    // Input is prepared outside the timed loop, so only the way back from IBM form is measured.
    for (int i = 0; i < conversions; ++i) {
        double image = bswap_double_value(ieee_to_ibm_double_value(values[i]));
        memcpy(&ibm[(size_t)i * 8], &image, 8);
    }
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < conversions; ++i) sum += ibm_to_ieee_double(&ibm[(size_t)i * 8]);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * conversions);
}

// The baseline of both number conversions: big-endian IEEE doubles read with
// a byte swap.
void BM_BigEndianIeee(benchmark::State& state)
{
    std::vector<double> values = sample_doubles();
    std::vector<unsigned char> bytes((size_t)conversions * 8);
    for (int i = 0; i < conversions; ++i) {
        double image = bswap_double_value(values[i]);
        memcpy(&bytes[(size_t)i * 8], &image, 8);
    }
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < conversions; ++i) {
            double x;
            // memcpy takes the double out of the byte buffer without breaking alignment or
            // aliasing rules.
            memcpy(&x, &bytes[(size_t)i * 8], 8);
            sum += bswap_double_value(x);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * conversions);
}

void BM_EbcdicToAscii(benchmark::State& state)
{
    std::vector<unsigned char> text(conversions);
    // As 37 is odd, each 256 successive bytes hold every byte value once: 0, 37, 74, and at i = 7,
    // 259 wraps to 3. The largest product, 369999963, still fits an int.
    for (int i = 0; i < conversions; ++i) text[i] = (unsigned char)(i * 37);
    for (auto _ : state) {
        convert_ebcdic_ascii(text.data(), conversions, 0);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * conversions);
}

// The baseline of the text conversion: the same bytes copied.
void BM_CopyText(benchmark::State& state)
{
    // Both buffers are allocated and filled before timing, so the loop measures the copy alone.
    std::vector<unsigned char> text(conversions), out(conversions);
    for (int i = 0; i < conversions; ++i) text[i] = (unsigned char)(i * 37);
    for (auto _ : state) {
        memcpy(out.data(), text.data(), conversions);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * conversions);
}

} // namespace

// Each baseline is registered ahead of the benchmarks compared with it, so it appears above them
// in the report.
BENCHMARK(BM_PlainFprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesClassify)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesChannelOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BigEndianIeee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IeeeToIbm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IbmToIeee)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EbcdicToAscii)->Unit(benchmark::kMillisecond);
