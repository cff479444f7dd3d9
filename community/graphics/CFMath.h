#ifndef VIDO_GRAPHICS_CFMATH_H_INCLUDED
#define VIDO_GRAPHICS_CFMATH_H_INCLUDED

// Integer routines of the software rasteriser: 12-bit sines (4.12 results of
// angles in turn units), floor division, division through a reciprocal table,
// and the 48-bit random numbers of drand48.

#include <cstdint>

namespace vido
{

class CFMath
{
public:
	struct Point2D
	{
		int32_t x, y;
	};

	CFMath();
	virtual ~CFMath();

	//! floor(sin(i * pi / 2048) * 4096), i = 0 to 1024.
	static const uint16_t m_sinTable[1025];

	static int Sin(int a);
	static int Cos(int a);
	//! p turned about centre by a turn units.
	static void Rotate(Point2D& out, const Point2D& p, const Point2D& centre, int a);
	//! Floor division with a remainder in 0 to b - 1 for b > 0; 0 and 0 for b = 0.
	static void FloorDivMod(int a, int b, int& q, int& r);

	//! a / b through the reciprocal table for b in 1 to 4096; 0 for b = 0 and a
	//! plain (saturated) division for any other divisor.
	int FastDiv(int a, int b) const;

	void SetRandomSeed(int64_t seed);
	int NextRandom(int bits);

private:
	uint32_t m_reciprocal[4097];
	uint64_t m_random;
};

namespace Math
{
//! 0 to n, from the C library's rand().
int Random(int n);
//! Between a and b, both included, in either order.
int Random(int a, int b);
} // namespace Math

} // namespace vido

#endif
