#ifndef KV_TESTS_LEVELSCENEFIXTURES_H_INCLUDED
#define KV_TESTS_LEVELSCENEFIXTURES_H_INCLUDED

// Level scenes cut into rooms, shared by the scene manager's tests, its benchmark and
// the content pack: a grid of square rooms "room_<k>" (k = column + row × columns),
// each a floor and a ceiling in its own flat colour under "room_<k>_PIVOT", with walls in its
// mesh where asked; a portal "portal_<k>_<m>" (a thin hidden box) on every shared side; optional multi-room
// objects "multi_<k>_..." and level-of-detail twins in a second scene; a model of the
// level's pool with detail levels and a muzzle flash.

#include "tools/writers/AssetSceneFixtures.h"
#include "tools/writers/BdaeWriter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kvtest
{
namespace level
{

struct Grid
{
	int columns = 3;
	int rows = 3;
	float side = 100; //!< room edge, world units
	float height = 60; //!< floor at y 0, ceiling at this height
};

//! The colour of room k: bytes red, green, blue (distinct for the first 216 rooms).
inline void roomColor(int k, uint8_t& r, uint8_t& g, uint8_t& b)
{
	r = (uint8_t)(40 + 40 * (k % 6));
	g = (uint8_t)(40 + 40 * ((k / 6) % 6));
	b = (uint8_t)(40 + 40 * ((k / 36) % 6));
}

//! The level-of-detail twin of room k is drawn in this colour.
inline void lodColor(int k, uint8_t& r, uint8_t& g, uint8_t& b)
{
	roomColor(k, r, g, b);
	r = (uint8_t)(r + 10);
}

inline uint32_t rgba(uint8_t r, uint8_t g, uint8_t b)
{
	return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16 | 0xFF000000u;
}

//! A flat emissive two-sided material of its own effect, appended to w; its index.
inline uint32_t flatMaterial(BdaeWriter& w, const std::string& id, uint32_t color)
{
	BdaeWriter::Effect e;
	e.id = id;
	e.ambient = e.diffuse = e.specular = assets::color(0xFF000000u);
	e.emission = assets::color(color);
	e.doubleSided = 1;
	w.effects.push_back(e);
	BdaeWriter::Material m;
	m.id = id;
	m.effect = (uint32_t)w.effects.size() - 1;
	w.materials.push_back(m);
	return (uint32_t)w.materials.size() - 1;
}

//! Quads (four corners each) as one triangle-list buffer of float positions and normals: each
//! quad's face normal, (b - a) × (c - a), on its four vertices (a quad of no area faces up). A lit
//! material needs a normal on every vertex.
inline BdaeWriter::Geometry quads(const std::string& id, const std::vector<std::vector<float>>& corners)
{
	BdaeWriter::Geometry g;
	g.id = id;
	BdaeWriter::VertexSource pos, normal;
	BdaeWriter::MeshBuffer b;
	float box[6] = {1e30f, 1e30f, 1e30f, -1e30f, -1e30f, -1e30f};
	for (const std::vector<float>& q : corners)
	{
		const uint16_t base = (uint16_t)(pos.values.size() / 3);
		for (int k = 0; k < 12; ++k)
		{
			pos.values.push_back(q[k]);
			box[k % 3] = std::min(box[k % 3], q[k]);
			box[3 + k % 3] = std::max(box[3 + k % 3], q[k]);
		}
		const float u[3] = {q[3] - q[0], q[4] - q[1], q[5] - q[2]};
		const float v[3] = {q[6] - q[0], q[7] - q[1], q[8] - q[2]};
		float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
		const float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
		for (int k = 0; k < 3; ++k)
			n[k] = l > 0 ? n[k] / l : (k == 1 ? 1.0f : 0.0f);
		for (int c = 0; c < 4; ++c)
			normal.values.insert(normal.values.end(), n, n + 3);
		for (uint16_t i : {0, 1, 2, 0, 2, 3})
			b.indices.push_back((uint16_t)(base + i));
	}
	g.sources = {pos, normal};
	b.normal = 1;
	b.last = (int16_t)(pos.values.size() / 3 - 1);
	for (int k = 0; k < 6; ++k)
		b.box[k] = g.box[k] = box[k];
	g.meshBuffers = {b};
	return g;
}

inline std::string roomName(int k) { return "room_" + std::to_string(k); }

//! What a level file holds besides its rooms.
struct Extras
{
	//! Portals to leave out (pairs k, m).
	std::vector<std::pair<int, int>> missingPortals;
	//! Multi-room objects: their node name, translation and half size (a square facing -Z).
	struct Multi
	{
		std::string name;
		float at[3];
		float half;
		uint32_t color;
	};
	std::vector<Multi> multis;
	//! Nodes added as they stand (odd names, for instance).
	std::vector<BdaeWriter::Node> nodes;
	//! Walls from floor to ceiling in each room's mesh, after its floor and ceiling (roomWalls): on
	//! every shared side left without a portal, and round the grid, WallSetback beyond its outer
	//! sides with the floors and ceilings carried out to them. A view toward such a side otherwise
	//! shows the clear colour.
	bool walls = false;
};

//! How far the outer walls stand beyond the grid's sides: a player stands on the grid's edge, with
//! his eye there, and the view clips all nearer than 7 ahead of it (at most 10 sideways at the
//! view's widest); a wall on the edge would let the void show past its clipped part.
constexpr float WallSetback = 10;

inline bool hasPortal(const Extras& extras, int k, int m)
{
	for (const auto& p : extras.missingPortals)
		if ((p.first == k && p.second == m) || (p.first == m && p.second == k))
			return false;
	return true;
}

//! The floor's extent of room (c, r): its square, carried out to the outer walls with walls.
inline void roomExtent(const Grid& grid, const Extras& extras, int c, int r, float& x0, float& z0, float& x1, float& z1)
{
	const float out = extras.walls ? WallSetback : 0;
	x0 = c * grid.side - (c == 0 ? out : 0);
	z0 = r * grid.side - (r == 0 ? out : 0);
	x1 = (c + 1) * grid.side + (c + 1 == grid.columns ? out : 0);
	z1 = (r + 1) * grid.side + (r + 1 == grid.rows ? out : 0);
}

//! The walls of room (c, r) as quads (none unless extras asks for them): round the grid, along
//! the whole extent of its floor; between rooms on every shared side without a portal; and on
//! the shared sides with one, across the floor's strip beyond the grid, so that every doorway
//! keeps the grid's side (the gate fills it) and the strips are closed at each room's end.
inline std::vector<std::vector<float>> roomWalls(const Grid& grid, const Extras& extras, int c, int r)
{
	std::vector<std::vector<float>> out;
	if (!extras.walls)
		return out;
	const int k = c + r * grid.columns;
	float x0, z0, x1, z1;
	roomExtent(grid, extras, c, r, x0, z0, x1, z1);
	const float sx0 = c * grid.side, sz0 = r * grid.side, sx1 = sx0 + grid.side, sz1 = sz0 + grid.side;
	const float h = grid.height;
	// a wall across x at x from z a to z b, and one across z at z from x a to x b
	const auto acrossX = [&](float x, float a, float b) {
		if (b > a)
			out.push_back({x, 0, a, x, 0, b, x, h, b, x, h, a});
	};
	const auto acrossZ = [&](float z, float a, float b) {
		if (b > a)
			out.push_back({a, 0, z, a, h, z, b, h, z, b, 0, z});
	};
	for (const int side : {-1, 1})
	{
		const bool outer = side < 0 ? c == 0 : c + 1 == grid.columns;
		const float x = side < 0 ? sx0 : sx1;
		if (outer)
			acrossX(side < 0 ? x0 : x1, z0, z1);
		else if (!hasPortal(extras, k, k + side))
			acrossX(x, z0, z1);
		else
		{
			acrossX(x, z0, sz0);
			acrossX(x, sz1, z1);
		}
	}
	for (const int side : {-1, 1})
	{
		const bool outer = side < 0 ? r == 0 : r + 1 == grid.rows;
		const float z = side < 0 ? sz0 : sz1;
		if (outer)
			acrossZ(side < 0 ? z0 : z1, x0, x1);
		else if (!hasPortal(extras, k, k + side * grid.columns))
			acrossZ(z, x0, x1);
		else
		{
			acrossZ(z, x0, sx0);
			acrossZ(z, sx1, x1);
		}
	}
	return out;
}

//! The level scene of a grid.
inline BdaeWriter levelScene(const Grid& grid, const Extras& extras = Extras())
{
	BdaeWriter w;
	std::vector<BdaeWriter::Node> nodes;
	const uint32_t hidden = flatMaterial(w, "portal", 0xFF000000u);
	BdaeWriter::Geometry portalBox;
	for (int r = 0; r < grid.rows; ++r)
		for (int c = 0; c < grid.columns; ++c)
		{
			const int k = c + r * grid.columns;
			uint8_t cr, cg, cb;
			roomColor(k, cr, cg, cb);
			const uint32_t m = flatMaterial(w, "mat_" + std::to_string(k), rgba(cr, cg, cb));
			float x0, z0, x1, z1;
			roomExtent(grid, extras, c, r, x0, z0, x1, z1);
			const float h = grid.height;
			// the walls share the floor's mesh and material: no draw call of their own
			std::vector<std::vector<float>> faces = {
				{x0, 0, z0, x1, 0, z0, x1, 0, z1, x0, 0, z1}, {x0, h, z0, x0, h, z1, x1, h, z1, x1, h, z0}};
			for (std::vector<float>& wall : roomWalls(grid, extras, c, r))
				faces.push_back(std::move(wall));
			w.geometries.push_back(quads("geo_" + std::to_string(k), faces));
			BdaeWriter::Node mesh = assets::node("mesh_" + std::to_string(k),
				{assets::geometryInstance("#geo_" + std::to_string(k), {m})});
			BdaeWriter::Node pivot = assets::node(roomName(k) + "_PIVOT", {}, {mesh});
			nodes.push_back(assets::node(roomName(k), {}, {pivot}));
		}
	// a thin hidden box on every shared side
	auto portal = [&](int k, int m, float x0, float z0, float x1, float z1) {
		if (!hasPortal(extras, k, m))
			return;
		const std::string id = "pgeo_" + std::to_string(k) + "_" + std::to_string(m);
		const float h = grid.height;
		w.geometries.push_back(quads(id, {{x0, 0, z0, x1, 0, z0, x1, h, z1, x0, h, z1}}));
		BdaeWriter::Node box = assets::node("pmesh_" + std::to_string(k) + "_" + std::to_string(m),
			{assets::geometryInstance("#" + id, {hidden})});
		box.visibility = 0;
		nodes.push_back(assets::node("portal_" + std::to_string(k) + "_" + std::to_string(m), {}, {box}));
	};
	for (int r = 0; r < grid.rows; ++r)
		for (int c = 0; c < grid.columns; ++c)
		{
			const int k = c + r * grid.columns;
			const float x = (c + 1) * grid.side, z = (r + 1) * grid.side;
			if (c + 1 < grid.columns)
				portal(k, k + 1, x - 1, r * grid.side, x + 1, z);
			if (r + 1 < grid.rows)
				portal(k, k + grid.columns, c * grid.side, z - 1, x, z + 1);
		}
	for (const Extras::Multi& mo : extras.multis)
	{
		const uint32_t m = flatMaterial(w, "mat_" + mo.name, mo.color);
		const float h = mo.half;
		w.geometries.push_back(quads("geo_" + mo.name, {{-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0}}));
		BdaeWriter::Node mesh = assets::node("mesh_" + mo.name, {assets::geometryInstance("#geo_" + mo.name, {m})});
		BdaeWriter::Node n = assets::node(mo.name, {}, {mesh});
		for (int k = 0; k < 3; ++k)
			n.translation[k] = mo.at[k];
		nodes.push_back(n);
	}
	for (const BdaeWriter::Node& n : extras.nodes)
		nodes.push_back(n);
	w.withScene(nodes);
	return w;
}

//! The level-of-detail scene: a twin "room_<k>" of every room, a floor only, in lodColor.
inline BdaeWriter lodScene(const Grid& grid)
{
	BdaeWriter w;
	std::vector<BdaeWriter::Node> nodes;
	for (int r = 0; r < grid.rows; ++r)
		for (int c = 0; c < grid.columns; ++c)
		{
			const int k = c + r * grid.columns;
			uint8_t cr, cg, cb;
			lodColor(k, cr, cg, cb);
			const uint32_t m = flatMaterial(w, "lod_" + std::to_string(k), rgba(cr, cg, cb));
			const float x0 = c * grid.side, z0 = r * grid.side, x1 = x0 + grid.side, z1 = z0 + grid.side;
			const std::string id = "lodgeo_" + std::to_string(k);
			w.geometries.push_back(quads(id, {{x0, 0, z0, x1, 0, z0, x1, 0, z1, x0, 0, z1}}));
			BdaeWriter::Node mesh = assets::node("lodmesh_" + std::to_string(k), {assets::geometryInstance("#" + id, {m})});
			nodes.push_back(assets::node(roomName(k), {}, {mesh}));
		}
	w.withScene(nodes);
	return w;
}

//! A model of the level's pool: detail levels "l0_prop" (a quad of side 8) and "l1_prop" (side
//! 2), a muzzle flash "muzzle_flash" and a "prop_muzzle", each a quad in its own colour.
inline BdaeWriter pooledModel()
{
	BdaeWriter w;
	std::vector<BdaeWriter::Node> nodes;
	const struct
	{
		const char* name;
		float half, z;
		uint32_t color;
	} parts[] = {{"l0_prop", 4, 0, rgba(200, 60, 60)}, {"l1_prop", 1, 0, rgba(60, 200, 60)},
		{"muzzle_flash", 2, -1, rgba(250, 250, 60)}, {"prop_muzzle", 1, -2, rgba(60, 60, 250)}};
	for (const auto& p : parts)
	{
		const std::string name = p.name;
		const uint32_t m = flatMaterial(w, "mat_" + name, p.color);
		const float h = p.half;
		w.geometries.push_back(quads("geo_" + name, {{-h, -h, p.z, h, -h, p.z, h, h, p.z, -h, h, p.z}}));
		nodes.push_back(assets::node(name, {assets::geometryInstance("#geo_" + name, {m})}));
	}
	w.withScene(nodes);
	return w;
}

//! The room tile map's cells of a grid with its origin at the level's corner, as the game
//! builds them from the rooms: tile (x, z) holds the room whose floor holds the tile's centre
//! (the tile's corner nearest the origin); where rooms meet, the first in the manager's
//! order (roomIndexOfGrid: the manager's index of each grid room).
inline std::vector<uint8_t> roomCells(const Grid& grid, int tilesPerRoom, const std::vector<int>& roomIndexOfGrid)
{
	const int w = grid.columns * tilesPerRoom, h = grid.rows * tilesPerRoom;
	// the grid columns (rows) whose span holds a tile's centre, limits included
	const auto spans = [tilesPerRoom](int t, int count) {
		std::vector<int> out;
		if (t > 0 && t % tilesPerRoom == 0)
			out.push_back(t / tilesPerRoom - 1);
		if (t / tilesPerRoom < count)
			out.push_back(t / tilesPerRoom);
		return out;
	};
	std::vector<uint8_t> cells((size_t)w * h, 0xFF);
	for (int z = 0; z < h; ++z)
		for (int x = 0; x < w; ++x)
		{
			int index = 255;
			for (int c : spans(x, grid.columns))
				for (int r : spans(z, grid.rows))
					index = std::min(index, roomIndexOfGrid[(size_t)(c + r * grid.columns)]);
			cells[(size_t)x + (size_t)z * w] = index < 0 || index > 254 ? 0xFF : (uint8_t)index;
		}
	return cells;
}

//! The scene manager's index of each grid room of levelScene(grid, extras): it orders the rooms by
//! the volume of their boxes, then by name. Walls round the grid make the outer rooms bigger.
inline std::vector<int> sceneOrder(const Grid& grid, const Extras& extras = Extras())
{
	struct Room
	{
		float volume;
		std::string name;
		int k;
	};
	std::vector<Room> rooms;
	for (int r = 0; r < grid.rows; ++r)
		for (int c = 0; c < grid.columns; ++c)
		{
			float x0, z0, x1, z1;
			roomExtent(grid, extras, c, r, x0, z0, x1, z1);
			const int k = c + r * grid.columns;
			rooms.push_back({(x1 - x0) * grid.height * (z1 - z0), roomName(k), k});
		}
	std::stable_sort(rooms.begin(), rooms.end(), [](const Room& a, const Room& b) {
		return a.volume != b.volume ? a.volume < b.volume : a.name < b.name;
	});
	std::vector<int> order(rooms.size());
	for (size_t i = 0; i < rooms.size(); ++i)
		order[(size_t)rooms[i].k] = (int)i;
	return order;
}

} // namespace level
} // namespace kvtest

#endif
