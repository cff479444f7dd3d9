#include "tools/writers/CollisionMeshWriter.h"

#include <cstring>

namespace kvtest
{

namespace
{
void put8(std::vector<uint8_t>& o, uint8_t v) { o.push_back(v); }
void put16(std::vector<uint8_t>& o, uint16_t v)
{
	o.push_back((uint8_t)v);
	o.push_back((uint8_t)(v >> 8));
}
void put32(std::vector<uint8_t>& o, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		o.push_back((uint8_t)(v >> (8 * i)));
}
void putf(std::vector<uint8_t>& o, float f)
{
	uint32_t v;
	std::memcpy(&v, &f, 4);
	put32(o, v);
}
} // namespace

CollisionMeshDescription& CollisionMeshDescription::triangle(const float a[3], const float b[3], const float c[3])
{
	const uint32_t base = (uint32_t)(positions.size() / 3);
	for (const float* p : {a, b, c})
		positions.insert(positions.end(), p, p + 3);
	for (uint32_t i = 0; i < 3; ++i)
		indices.push_back(base + i);
	return *this;
}

std::vector<uint8_t> writeCollisionMesh(const CollisionMeshDescription& d)
{
	std::vector<uint8_t> o;
	put8(o, d.layout);
	put8(o, d.indices32 ? 1 : 0);
	put8(o, d.primitive);
	put8(o, d.octreeMinimum);
	put16(o, (uint16_t)(d.positions.size() / 3));
	put16(o, (uint16_t)d.indices.size());
	for (float f : d.nodePosition)
		putf(o, f);
	for (float f : d.nodeScale)
		putf(o, f);
	if (d.layout == CollisionMeshDescription::COMPONENTS_SHORT)
	{
		for (float f : d.shortScale)
			putf(o, f);
		for (float f : d.shortOffset)
			putf(o, f);
	}
	for (size_t i = 0; i < d.positions.size(); ++i)
	{
		if (d.layout == CollisionMeshDescription::COMPONENTS_SHORT)
			put16(o, (uint16_t)(int16_t)d.positions[i]);
		else
			putf(o, d.positions[i]);
	}
	for (uint32_t idx : d.indices)
	{
		if (d.indices32)
			put32(o, idx);
		else
			put16(o, (uint16_t)idx);
	}
	for (float f : d.box)
		putf(o, f);
	for (float f : d.ray)
		putf(o, f);
	for (float f : d.move)
		putf(o, f);
	return o;
}

std::vector<std::vector<uint8_t>> collisionMeshSeeds()
{
	std::vector<std::vector<uint8_t>> seeds;

	// a cube of 12 triangles around the origin, the ray and the move through it
	CollisionMeshDescription cube;
	const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1},
		{-1, 1, 1}};
	for (const float* p : c)
		cube.positions.insert(cube.positions.end(), p, p + 3);
	cube.indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 3, 7, 6, 3, 6, 2, 0, 4, 7, 0, 7, 3, 1, 2,
		6, 1, 6, 5};
	cube.octreeMinimum = 2;
	seeds.push_back(writeCollisionMesh(cube));

	// a floor of 2 × 2 quads at y = 0 in the 16-bit layout, a body falling on it
	CollisionMeshDescription floor;
	floor.layout = CollisionMeshDescription::COMPONENTS_SHORT;
	floor.shortScale[0] = floor.shortScale[1] = floor.shortScale[2] = 0.5f;
	for (int z = 0; z <= 2; ++z)
		for (int x = 0; x <= 2; ++x)
			floor.positions.insert(floor.positions.end(), {(float)(x * 20 - 20), 0.f, (float)(z * 20 - 20)});
	for (uint32_t z = 0; z < 2; ++z)
		for (uint32_t x = 0; x < 2; ++x)
		{
			const uint32_t i = z * 3 + x;
			floor.indices.insert(floor.indices.end(), {i, i + 3, i + 1, i + 1, i + 3, i + 4});
		}
	floor.octreeMinimum = 0;
	seeds.push_back(writeCollisionMesh(floor));

	// 40 triangles in an 8 × 8 square far from the origin
	CollisionMeshDescription far;
	for (int i = 0; i < 40; ++i)
	{
		const float x = 1e8f + (float)(i % 8), y = 1e8f + (float)(i / 8);
		const float a[3] = {x, y, 0}, b[3] = {x + 1, y, 0}, d[3] = {x, y + 1, 0};
		far.triangle(a, b, d);
	}
	far.octreeMinimum = 8;
	far.box[0] = far.box[1] = 1e8f - 1;
	far.box[3] = far.box[4] = 1e8f + 9;
	seeds.push_back(writeCollisionMesh(far));

	// an index list cut in the middle of a triangle
	CollisionMeshDescription cut = cube;
	cut.indices.resize(cut.indices.size() - 2);
	seeds.push_back(writeCollisionMesh(cut));

	// indices past the vertices, and the same cube with 32-bit indices
	CollisionMeshDescription outOfRange = cube;
	outOfRange.indices[4] = 60000;
	seeds.push_back(writeCollisionMesh(outOfRange));
	CollisionMeshDescription wide = cube;
	wide.indices32 = true;
	wide.indices[7] = 0x10000;
	seeds.push_back(writeCollisionMesh(wide));

	// a strip of four triangles
	CollisionMeshDescription strip;
	strip.primitive = CollisionMeshDescription::TRIANGLE_STRIP;
	strip.positions = {0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 2, 0, 0, 2, 0, 1};
	strip.indices = {0, 1, 2, 3, 4, 5};
	seeds.push_back(writeCollisionMesh(strip));
	return seeds;
}

} // namespace kvtest
