#ifndef RUV_CORE_FAST_ATOF_H_INCLUDED
#define RUV_CORE_FAST_ATOF_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace core
{

//! Scale of a fraction by its digit count: entry k is 10 to the power -k; entry 0 is 0.
extern const f32 fast_atof_table[16];

//! Reads a decimal number from the start of text, stores it in out and returns the first
//! character not consumed. The grammar is deliberately narrow and locale-free: an optional
//! '-', digits, and only after a '.', a lower-case 'e' with an optional '-' and digits.
//! No white space is skipped and no '+' is accepted; text without a number gives 0 and
//! nothing is reported.
const c8* fast_atof_advance(const c8* text, f32& out);

//! The number at the start of text, as fast_atof_advance reads it.
inline f32 fast_atof(const c8* text)
{
	f32 value;
	fast_atof_advance(text, value);
	return value;
}

} // namespace core
} // namespace ruv

#endif
