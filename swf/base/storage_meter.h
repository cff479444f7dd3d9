#ifndef VQSWF_BASE_STORAGE_METER_H_INCLUDED
#define VQSWF_BASE_STORAGE_METER_H_INCLUDED

#include <cstdint>

namespace vqswf
{

//! Bytes that the players of this process hold in their own storage: the
//! blocks of their arrays and hash tables, texts kept on the heap and a
//! charge for each script object. What scripts make lives there, so the
//! script machine bounds a movie's memory by it.
int64_t storage_in_use();
//! Counts a block that grew (bytes > 0) or shrank or went (bytes < 0).
void storage_changed(int64_t bytes);

} // namespace vqswf

#endif
