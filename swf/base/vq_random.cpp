#include "swf/base/vq_random.h"

namespace vqswf
{
namespace vq_random
{

namespace
{
const uint64_t kMultiplier = 716514398u;
const uint32_t kDefaultSeed = 987654321u;

generator s_generator;
} // namespace

generator::generator() { seed_random(kDefaultSeed); }

void generator::seed_random(uint32_t seed)
{
	if (seed == 0)
		seed = 12345;
	c = 362436;
	i = 7;
	for (uint32_t& q : Q)
	{
		seed ^= seed << 13;
		seed ^= seed >> 17;
		seed ^= seed << 5;
		q = seed;
	}
}

uint32_t generator::next_random()
{
	i = (i + 1) & 7;
	const uint64_t t = kMultiplier * Q[i] + c;
	c = static_cast<uint32_t>(t >> 32);
	uint32_t x = static_cast<uint32_t>(t) + c;
	if (x < c)
	{
		++x;
		++c;
	}
	Q[i] = 0xFFFFFFFEu - x;
	return Q[i];
}

float generator::get_unit_float()
{
	return static_cast<float>(next_random() >> 8) / 16777215.0f;
}

uint32_t next_random() { return s_generator.next_random(); }
void seed_random(uint32_t seed) { s_generator.seed_random(seed); }
float get_unit_float() { return s_generator.get_unit_float(); }

} // namespace vq_random
} // namespace vqswf
