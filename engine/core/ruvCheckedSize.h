#ifndef RUV_CORE_CHECKED_SIZE_H_INCLUDED
#define RUV_CORE_CHECKED_SIZE_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace core
{

//! A size built from numbers read from outside input, in 64 bits and against a
//! cap: a negative factor, an overflow or a result above the cap clears ok()
//! for good, and value() is then 0. Nothing is allocated or read by a size
//! that did not pass.
//!   core::CheckedSize bytes(width, limits::MaxImageBytes);
//!   bytes.mul(height).mul(4).add(headerSize);
//!   if (!bytes.ok()) fail...
class CheckedSize
{
public:
	CheckedSize(s64 first, u64 cap) : Value(0), Cap(cap), Ok(first >= 0 && static_cast<u64>(first) <= cap)
	{
		if (Ok)
			Value = static_cast<u64>(first);
	}

	CheckedSize& mul(s64 n)
	{
		u64 r;
		if (!Ok || n < 0 || __builtin_mul_overflow(Value, static_cast<u64>(n), &r) || r > Cap)
			return fail();
		Value = r;
		return *this;
	}
	CheckedSize& add(s64 n)
	{
		u64 r;
		if (!Ok || n < 0 || __builtin_add_overflow(Value, static_cast<u64>(n), &r) || r > Cap)
			return fail();
		Value = r;
		return *this;
	}

	bool ok() const { return Ok; }
	u64 value() const { return Ok ? Value : 0; }

	//! a * b when it fits under the cap, else -1.
	static s64 product(s64 a, s64 b, u64 cap)
	{
		const CheckedSize s = CheckedSize(a, cap).mul(b);
		return s.ok() ? static_cast<s64>(s.Value) : -1;
	}

private:
	CheckedSize& fail()
	{
		Ok = false;
		Value = 0;
		return *this;
	}

	u64 Value;
	u64 Cap;
	bool Ok;
};

} // namespace core
} // namespace ruv

#endif
