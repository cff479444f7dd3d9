#ifndef KV_TESTS_COLLISIONMESHWRITER_H_INCLUDED
#define KV_TESTS_COLLISIONMESHWRITER_H_INCLUDED

// A writer of the compact collision case description that the collision fuzz target
// and the collision tests decode: one mesh buffer in any vertex layout, index type and
// primitive type, the node's placement, and the queries to run on it (a box, a ray and
// an ellipsoid move). All numbers little endian.
//
//   u8 layout, u8 index type (0 16-bit, 1 32-bit), u8 primitive type, u8 octree minimum
//   u16 vertex count, u16 index count
//   f32 × 6   node position, node scale
//   f32 × 6   16-bit layout only: position scale, position offset
//   vertices  three f32 each, or three s16 each in the 16-bit layout
//   indices   u16 or u32 each
//   f32 × 6   query box (minimum, maximum)
//   f32 × 6   ray (start, end)
//   f32 × 13  move: position, radius, velocity, gravity, sliding value

#include <cstdint>
#include <vector>

namespace kvtest
{

struct CollisionMeshDescription
{
	enum Layout : uint8_t
	{
		STANDARD = 0,
		TWO_TCOORDS = 1,
		TANGENTS = 2,
		COMPONENTS_FLOAT = 3,
		COMPONENTS_SHORT = 4,
		//! Component arrays without a readable position.
		COMPONENTS_NONE = 5
	};
	enum Primitive : uint8_t
	{
		POINTS = 0,
		TRIANGLE_STRIP = 4,
		TRIANGLE_FAN = 5,
		TRIANGLES = 6
	};

	uint8_t layout = STANDARD;
	bool indices32 = false;
	uint8_t primitive = TRIANGLES;
	uint8_t octreeMinimum = 8;
	float nodePosition[3] = {0, 0, 0};
	float nodeScale[3] = {1, 1, 1};
	float shortScale[3] = {1, 1, 1};
	float shortOffset[3] = {0, 0, 0};
	//! x, y, z per vertex (raw 16-bit values in the 16-bit layout).
	std::vector<float> positions;
	std::vector<uint32_t> indices;
	float box[6] = {-1, -1, -1, 1, 1, 1};
	float ray[6] = {0, 10, 0, 0, -10, 0};
	//! position, radius, velocity, gravity, sliding value
	float move[13] = {0, 5, 0, 1, 1, 1, 1, 0, 0, 0, -1, 0, 0.0005f};

	//! A triangle of three new vertices.
	CollisionMeshDescription& triangle(const float a[3], const float b[3], const float c[3]);
};

std::vector<uint8_t> writeCollisionMesh(const CollisionMeshDescription& d);

//! Seeds: a cube, a floor, the far cluster at x, y = 1e8, a cut index list, out-of-range
//! and 32-bit indices, a strip.
std::vector<std::vector<uint8_t>> collisionMeshSeeds();

} // namespace kvtest

#endif
