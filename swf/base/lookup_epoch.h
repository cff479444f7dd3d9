#ifndef VQSWF_BASE_LOOKUP_EPOCH_H_INCLUDED
#define VQSWF_BASE_LOOKUP_EPOCH_H_INCLUDED

// A count that moves on whenever something a name lookup walks changes its
// shape on this thread: a table gains, loses or moves an entry or lets its
// block go, a display list gains, loses or reorders a child, a character is
// renamed. Values written in place do not move it. So while the count stands
// still, a lookup that ends at a table entry without running a script ends at
// the same entry again, and a cache of that entry's address stays right.
// Players do not share objects between threads, so each thread counts alone.

#include <cstdint>

namespace vqswf
{

inline thread_local uint64_t g_lookup_epoch = 1;

inline uint64_t lookup_epoch() { return g_lookup_epoch; }
inline void lookup_shape_changed() { ++g_lookup_epoch; }

} // namespace vqswf

#endif
