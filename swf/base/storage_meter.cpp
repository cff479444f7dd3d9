#include "swf/base/storage_meter.h"

#include <atomic>

namespace vqswf
{

namespace
{
// players live on the main thread, but nothing stops a program from running
// one elsewhere: the count must not tear
std::atomic<int64_t> s_in_use{0};
} // namespace

int64_t storage_in_use() { return s_in_use.load(std::memory_order_relaxed); }

void storage_changed(int64_t bytes) { s_in_use.fetch_add(bytes, std::memory_order_relaxed); }

} // namespace vqswf
