#ifndef VQSWF_BASE_RANDOM_H_INCLUDED
#define VQSWF_BASE_RANDOM_H_INCLUDED

#include <cstdint>

namespace vqswf
{
namespace vq_random
{

//! Complementary multiply-with-carry generator, lag 8.
class generator
{
public:
	//! Seeded with 987654321.
	generator();
	//! 0 is taken as 12345.
	void seed_random(uint32_t seed);
	uint32_t next_random();
	//! In [0, 1], both ends included.
	float get_unit_float();

private:
	uint32_t Q[8];
	uint32_t c;
	uint32_t i;
};

// The shared generator.
uint32_t next_random();
void seed_random(uint32_t seed);
float get_unit_float();

} // namespace vq_random
} // namespace vqswf

#endif
