// The decimal number reader over arbitrary text: it must stop inside the text, at or
// before the terminator, and never produce NaN.
#include "engine/core/fast_atof.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<char> text(data, data + size);
	text.push_back('\0');

	// every start position, as the mesh readers walk a buffer number by number
	const char* p = text.data();
	const char* const end = text.data() + size;
	while (p < end)
	{
		ruv::f32 value;
		const char* next = ruv::core::fast_atof_advance(p, value);
		if (next < p || next > end || std::isnan(value))
			std::abort();
		p = next > p ? next : p + 1;
	}
	return 0;
}
