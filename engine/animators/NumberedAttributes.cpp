#include "engine/animators/NumberedAttributes.h"

#include "engine/xml/IAttributes.h"

#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{
// The number after the prefix, or 0 when the rest is no decimal without leading zeros.
u32 numberAfter(const c8* name, const c8* prefix, u32 prefixLength, u32 limit)
{
	if (!name || std::strncmp(name, prefix, prefixLength) != 0)
		return 0;
	const c8* p = name + prefixLength;
	if (*p < '1' || *p > '9')
		return 0;
	u32 n = 0;
	for (; *p; ++p)
	{
		if (*p < '0' || *p > '9')
			return 0;
		n = n * 10 + (u32)(*p - '0');
		// a list cannot run past the number of attributes, so larger numbers are of no use
		if (n > limit)
			return 0;
	}
	return n;
}
} // namespace

void findNumberedAttributes(io::IAttributes* in, const c8* prefix, core::array<s32>& indices)
{
	indices.clear();
	if (!in || !prefix)
		return;
	const s32 count = in->getAttributeCount();
	if (count <= 0)
		return;
	const u32 prefixLength = (u32)std::strlen(prefix);
	// slot[n] = index of the first attribute named prefix + n, or -1
	core::array<s32> slot((u32)count + 1);
	for (s32 i = 0; i <= count; ++i)
		slot.push_back(-1);
	for (s32 i = 0; i < count; ++i)
	{
		const u32 n = numberAfter(in->getAttributeName(i), prefix, prefixLength, (u32)count);
		if (n && slot[n] < 0)
			slot[n] = i;
	}
	for (u32 n = 1; n <= (u32)count && slot[n] >= 0; ++n)
		indices.push_back(slot[n]);
}

} // namespace scene
} // namespace ruv
