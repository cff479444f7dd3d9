#include "swf/base/storage_meter.h"

namespace vqswf
{

std::atomic<int64_t> g_storage_in_use{0};

} // namespace vqswf
