#ifndef VQSWF_BASE_STORAGE_METER_H_INCLUDED
#define VQSWF_BASE_STORAGE_METER_H_INCLUDED

#include <atomic>
#include <cstdint>

namespace vqswf
{

// players live on the main thread, but nothing stops a program from running
// one elsewhere: the count must not tear
extern std::atomic<int64_t> g_storage_in_use;

//! Bytes that the players of this process hold in their own storage: the
//! blocks of their arrays and hash tables, texts kept on the heap and a
//! charge for each script object. What scripts make lives there, so the
//! script machine bounds a movie's memory by it.
inline int64_t storage_in_use() { return g_storage_in_use.load(std::memory_order_relaxed); }
//! Counts a block that grew (bytes > 0) or shrank or went (bytes < 0).
inline void storage_changed(int64_t bytes) { g_storage_in_use.fetch_add(bytes, std::memory_order_relaxed); }

} // namespace vqswf

#endif
