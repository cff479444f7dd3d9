#ifndef RUV_CORE_TYPES_H_INCLUDED
#define RUV_CORE_TYPES_H_INCLUDED

#include <cstdint>

namespace ruv
{

typedef uint8_t u8;
typedef int8_t s8;
typedef char c8;
typedef uint16_t u16;
typedef int16_t s16;
typedef uint32_t u32;
typedef int32_t s32;
typedef uint64_t u64;
typedef int64_t s64;
typedef float f32;
typedef double f64;

// Wide text is 32 bits a character everywhere in the engine.
static_assert(sizeof(wchar_t) == 4, "the engine expects a 32-bit wchar_t");

} // namespace ruv

#endif
