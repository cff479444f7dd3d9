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

//! A hall inside a larger room: "room_big", a square whose floor is tiles of a grid's side, each a
//! node of its own in room k's colour (k = column + row × tiles), so that a compiled level cuts it
//! into segments, under one ceiling, in four walls; and in its middle "room_hall", a tall box over
//! the middle rows, floor, ceiling and walls in hallColor, whose one doorway on the west and one on
//! the east ("portal_hall_big_w" and "portal_hall_big_e") lead out into the larger room. The hall
//! is longer than the portals' linking probes reach across it (400 past 50).
struct Hall
{
	int tiles = 9; //!< the larger room's floor: tiles × tiles
	float side = 100; //!< of a tile
	float height = 1100; //!< of the larger room
	int first = 2, last = 6; //!< the hall covers the middle rows' tiles first to last
	int rows = 3; //!< the middle rows it covers
	float hallHeight = 1000; //!< tall: from high up in it a view down holds both doorways
	float doorway = 200; //!< wide, in the middle of each end wall
	float doorwayHeight = 100; //!< from the floor
	//! The hall's middle: seen from above, its two doorways lie opposite each other about it.
	float middleX() const { return side * (float)(first + last + 1) / 2; }
	float middleZ() const { return side * ((float)(tiles / 2) + 0.5f); }
};

inline uint32_t hallColor() { return rgba(250, 200, 30); }

inline BdaeWriter hallScene(const Hall& h = Hall())
{
	BdaeWriter w;
	std::vector<BdaeWriter::Node> nodes;
	const uint32_t hidden = flatMaterial(w, "portal", 0xFF000000u);
	const float size = h.side * (float)h.tiles, top = h.height;
	const int row = h.tiles / 2;
	// the larger room: its tiles but those under the hall, its ceiling and its walls
	std::vector<BdaeWriter::Node> big;
	const auto piece = [&](const std::string& id, uint32_t material, const std::vector<std::vector<float>>& faces,
						   std::vector<BdaeWriter::Node>& into) {
		w.geometries.push_back(quads("geo_" + id, faces));
		into.push_back(assets::node("mesh_" + id, {assets::geometryInstance("#geo_" + id, {material})}));
	};
	for (int r = 0; r < h.tiles; ++r)
		for (int c = 0; c < h.tiles; ++c)
		{
			if (r >= row - h.rows / 2 && r <= row + h.rows / 2 && c >= h.first && c <= h.last)
				continue;
			const int k = c + r * h.tiles;
			uint8_t cr, cg, cb;
			roomColor(k, cr, cg, cb);
			const uint32_t m = flatMaterial(w, "mat_" + std::to_string(k), rgba(cr, cg, cb));
			const float x0 = h.side * (float)c, z0 = h.side * (float)r, x1 = x0 + h.side, z1 = z0 + h.side;
			piece("tile_" + std::to_string(k), m, {{x0, 0, z0, x1, 0, z0, x1, 0, z1, x0, 0, z1}}, big);
		}
	// Walls stand a unit off the floors' edges, reach a unit below them and a unit past the walls
	// and ceilings they meet: no edge lies on another face or meets another's edge, where which of
	// the two is drawn would depend on the order they are drawn in.
	const float a = -1, b = size + 1, lo = a - 1, hi = b + 1;
	piece("shell", flatMaterial(w, "mat_shell", rgba(90, 90, 160)),
		{{lo, top, lo, lo, top, hi, hi, top, hi, hi, top, lo}, {lo, -2, a, lo, top + 1, a, hi, top + 1, a, hi, -2, a},
			{lo, -2, b, hi, -2, b, hi, top + 1, b, lo, top + 1, b}, {a, -2, lo, a, -2, hi, a, top + 1, hi, a, top + 1, lo},
			{b, -2, lo, b, top + 1, lo, b, top + 1, hi, b, -2, hi}},
		big);
	nodes.push_back(assets::node("room_big", {}, {assets::node("room_big_PIVOT", {}, big)}));
	// the hall: floor, ceiling and walls, a doorway in each end wall
	const float x0 = h.side * (float)h.first, x1 = h.side * (float)(h.last + 1);
	const float z0 = h.side * (float)(row - h.rows / 2), z1 = h.side * (float)(row + h.rows / 2 + 1), y = h.hallHeight;
	const float d0 = h.middleZ() - h.doorway / 2, d1 = h.middleZ() + h.doorway / 2;
	std::vector<BdaeWriter::Node> hall;
	const float wx0 = x0 + 1, wx1 = x1 - 1, wz0 = z0 + 1, wz1 = z1 - 1, up = y + 1, lintel = h.doorwayHeight;
	const uint32_t inside = flatMaterial(w, "mat_hall", hallColor());
	for (int c = h.first; c <= h.last; ++c)
	{
		const float a0 = h.side * (float)c, a1 = a0 + h.side;
		piece("hall_" + std::to_string(c), inside, {{a0, 0, z0, a1, 0, z0, a1, 0, z1, a0, 0, z1}}, hall);
	}
	piece("hall", inside,
		{{x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0},
			{x0, -1, wz0, x0, up, wz0, x1, up, wz0, x1, -1, wz0}, {x0, -1, wz1, x1, -1, wz1, x1, up, wz1, x0, up, wz1},
			{wx0, -1, z0, wx0, -1, d0, wx0, up, d0, wx0, up, z0}, {wx0, -1, d1, wx0, -1, z1, wx0, up, z1, wx0, up, d1},
			{wx1, -1, z0, wx1, up, z0, wx1, up, d0, wx1, -1, d0}, {wx1, -1, d1, wx1, up, d1, wx1, up, z1, wx1, -1, z1},
			{wx0, lintel, d0, wx0, lintel, d1, wx0, up, d1, wx0, up, d0},
			{wx1, lintel, d0, wx1, up, d0, wx1, up, d1, wx1, lintel, d1}},
		hall);
	nodes.push_back(assets::node("room_hall", {}, {assets::node("room_hall_PIVOT", {}, hall)}));
	// the doorways: thin hidden boxes
	for (const auto& door : {std::make_pair(std::string("w"), x0), std::make_pair(std::string("e"), x1)})
	{
		const std::string id = "pgeo_hall_" + door.first;
		const float x = door.second;
		w.geometries.push_back(quads(id, {{x - 1, 0, d0, x + 1, 0, d0, x + 1, lintel, d1, x - 1, lintel, d1}}));
		BdaeWriter::Node box = assets::node("pmesh_hall_" + door.first, {assets::geometryInstance("#" + id, {hidden})});
		box.visibility = 0;
		nodes.push_back(assets::node("portal_hall_big_" + door.first, {}, {box}));
	}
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
