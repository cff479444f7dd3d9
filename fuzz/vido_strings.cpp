// ".off" and ".bin" bytes as a language slot of the string tables: every id of
// every slot answers a terminated text inside the block, or "?".
#include "community/graphics/StringManager.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 2)
		return 0;
	// a 16-bit length of the ".off" part, the rest is the ".bin" block
	size_t offLength = static_cast<size_t>(data[0] | (data[1] << 8));
	if (offLength > size - 2)
		offLength = size - 2;
	const std::vector<uint8_t> off(data + 2, data + 2 + offLength);
	const std::vector<uint8_t> bin(data + 2 + offLength, data + size);
	vido::StringManager m;
	const int slot = bin.empty() ? 2 : bin[0] % 6;
	if (m.loadData(slot, off.empty() ? nullptr : off.data(), static_cast<int>(off.size()),
			bin.empty() ? nullptr : bin.data(), static_cast<int>(bin.size())) != 0)
		return 0;
	for (int language = -2; language <= 6; ++language)
		for (int id = -1; id <= 246; ++id)
		{
			const char* s = m.getString(id, language);
			if (!s)
				__builtin_trap();
			// the text ends inside the block (or is the "?")
			const size_t n = std::strlen(s);
			if (std::strcmp(s, "?") != 0 && n > bin.size())
				__builtin_trap();
		}
	if (m.GetSlotCount(slot) < 0 || m.GetSlotCount(slot) > static_cast<int>(off.size()) / 2)
		__builtin_trap();
	return 0;
}
