#include "platform/nx/core/memory.h"

#include "platform/nx/core/call.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace nx {
namespace {

// Each block given, with its size, so that an array is never walked past its end.
std::unordered_map<const void*, std::size_t>& given()
{
    static std::unordered_map<const void*, std::size_t> blocks;
    return blocks;
}

} // namespace

void* allocate(std::size_t size)
{
    void* data = std::malloc(size == 0 ? 1 : size);
    if (data != nullptr) given()[data] = size;
    return data;
}

char* allocate_text(const std::string& text)
{
    auto* copy = static_cast<char*>(allocate(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool owns(const void* data)
{
    return data != nullptr && given().count(data) != 0;
}

std::size_t owned_size(const void* data)
{
    const auto it = given().find(data);
    return data == nullptr || it == given().end() ? 0 : it->second;
}

bool release(void* data)
{
    if (!owns(data)) return false;
    given().erase(data);
    std::free(data);
    return true;
}

} // namespace nx

std::size_t nx_allocated_count()
{
    return nx::given().size();
}

void UF_free(void* data)
{
    nx::release(data);
}

void UF_free_string_array(int count, char** strings)
{
    if (!nx::owns(strings)) return;
    // A count beyond the array given is bounded by it: nothing past its end is read.
    const std::size_t held = nx::given()[strings] / sizeof(char*);
    const std::size_t n = count < 0 ? 0 : std::min(static_cast<std::size_t>(count), held);
    for (std::size_t i = 0; i < n; ++i) nx::release(strings[i]);
    nx::release(strings);
}

int UF_EVAL_free(UF_EVAL_p_t evaluator)
{
    if (evaluator == nullptr) return NX_status_null_argument;
    return nx::release(evaluator) ? 0 : NX_status_bad_value;
}

void* UF_allocate_memory(unsigned int bytes, int* status)
{
    nx::Call c("UF_allocate_memory");
    c.in_raw("bytes", std::to_string(bytes));
    if (!c.proceed()) {
        if (status != nullptr) *status = c.status();
        return nullptr;
    }
    if (status == nullptr) {
        c.finish(NX_status_null_argument);
        return nullptr;
    }
    void* data = nx::allocate(bytes);
    *status = c.finish(data == nullptr ? NX_status_no_memory : 0);
    return data;
}
