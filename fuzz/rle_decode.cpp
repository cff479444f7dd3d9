// The run-length decoder on arbitrary packets (the first two bytes give the output room)
// must store nothing past its room; the encoder's output of the same bytes must decode
// back to them.
#include "engine/core/rle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 2 || size > (1u << 16))
		return 0;
	const int room = data[0] | (data[1] << 8);
	std::vector<unsigned char> in(data + 2, data + size);
	// the output sits in a larger block whose tail must stay untouched
	std::vector<unsigned char> out((size_t)room + 64, 0xA5);
	const int n = ruv::core::rle_decode(in.data(), (int)in.size(), out.data(), room);
	if (n < 0)
		std::abort();
	for (size_t i = (size_t)room; i < out.size(); ++i)
		if (out[i] != 0xA5)
			std::abort();

	// a literal costs one control byte per 128 bytes
	std::vector<unsigned char> coded(in.size() + in.size() / 128 + 2);
	const int c = ruv::core::rle_encode(in.data(), (int)in.size(), coded.data(), (int)coded.size());
	if (c < 0 || c > (int)coded.size())
		std::abort();
	std::vector<unsigned char> back(in.size() + 1);
	if (ruv::core::rle_decode(coded.data(), c, back.data(), (int)in.size()) != (int)in.size() ||
		(in.size() && std::memcmp(back.data(), in.data(), in.size())))
		std::abort();
	return 0;
}
