#include "tools/content/LevelPlan.h"

#include "tools/writers/AssetSceneFixtures.h"
#include "tools/writers/LevelFixtures.h"
#include "tools/writers/LevelSceneFixtures.h"
#include "tools/writers/RoomMapWriter.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

namespace kvcontent
{
namespace plan
{

using kvtest::BdaeWriter;

namespace
{

uint32_t word(const Rgb& c) { return kvtest::level::rgba(c.r, c.g, c.b); }

//! A shade darker, for the walls facing along z: a corner reads where two walls meet.
Rgb darker(const Rgb& c)
{
	return Rgb{(uint8_t)(c.r * 85 / 100), (uint8_t)(c.g * 85 / 100), (uint8_t)(c.b * 85 / 100)};
}

//! Quads and the colour of each, made into one geometry.
struct Faces
{
	std::vector<std::vector<float>> quads;
	std::vector<Rgb> colours;

	void add(std::vector<float> q, const Rgb& c)
	{
		quads.push_back(std::move(q));
		colours.push_back(c);
	}
	//! A wall across x at x, from z a to z b, between heights y0 and y1.
	void acrossX(float x, float a, float b, float y0, float y1, const Rgb& c)
	{
		if (b > a && y1 > y0)
			add({x, y0, a, x, y0, b, x, y1, b, x, y1, a}, c);
	}
	void acrossZ(float z, float a, float b, float y0, float y1, const Rgb& c)
	{
		if (b > a && y1 > y0)
			add({a, y0, z, a, y1, z, b, y1, z, b, y0, z}, c);
	}
	BdaeWriter::Geometry geometry(const std::string& id) const
	{
		BdaeWriter::Geometry g = kvtest::level::quads(id, quads);
		// four vertices a quad
		kvtest::levelfiles::colourVerticesBy(g, [this](size_t v) { return word(colours[v / 4]); });
		return g;
	}
};

//! The openings of room k's side: across x at side (x fixed) or across z, each [from, to].
std::vector<std::pair<int, int>> openings(const Plan& plan, int k, bool alongX, int side)
{
	std::vector<std::pair<int, int>> out;
	for (const Door& d : plan.doors)
	{
		if (d.a != k && d.b != k)
			continue;
		int s;
		if (plan.acrossX(d, s) == alongX && s == side)
			out.push_back({d.from, d.to});
	}
	std::sort(out.begin(), out.end());
	return out;
}

//! One side of a room's walls: solid between its openings, above each opening up to the top.
void side(Faces& f, bool alongX, float at, int a, int b, const std::vector<std::pair<int, int>>& holes, int top,
	const Rgb& c)
{
	const auto wall = [&](float p, float q, float y0, float y1) {
		if (alongX)
			f.acrossX(at, p, q, y0, y1, c);
		else
			f.acrossZ(at, p, q, y0, y1, c);
	};
	float from = (float)a;
	for (const auto& h : holes)
	{
		wall(from, (float)h.first, 0, (float)top);
		wall((float)h.first, (float)h.second, (float)DoorHeight, (float)top);
		from = (float)h.second;
	}
	wall(from, (float)b, 0, (float)top);
}

float roomVolume(const Room& r) { return (float)(r.x1 - r.x0) * (float)roomHeight(r) * (float)(r.z1 - r.z0); }

std::string roomNodeName(int k) { return "room_" + std::to_string(k); }

} // namespace

std::vector<Rgb> colours(const Room& r)
{
	std::vector<Rgb> out = {r.floor, r.walls, darker(r.walls)};
	if (!r.open)
		out.push_back(r.ceiling);
	return out;
}

int Plan::width() const
{
	int w = 0;
	for (const Room& r : rooms)
		w = std::max(w, r.x1);
	return w;
}

int Plan::depth() const
{
	int d = 0;
	for (const Room& r : rooms)
		d = std::max(d, r.z1);
	return d;
}

int Plan::roomAt(float x, float z) const
{
	for (size_t k = 0; k < rooms.size(); ++k)
		if (x >= (float)rooms[k].x0 && x <= (float)rooms[k].x1 && z >= (float)rooms[k].z0 && z <= (float)rooms[k].z1)
			return (int)k;
	return -1;
}

bool Plan::acrossX(const Door& d, int& side) const
{
	const Room& a = rooms[(size_t)d.a];
	const Room& b = rooms[(size_t)d.b];
	if (a.x1 == b.x0 || b.x1 == a.x0)
	{
		side = a.x1 == b.x0 ? a.x1 : a.x0;
		return true;
	}
	side = a.z1 == b.z0 ? a.z1 : a.z0;
	return false;
}

Point Plan::middle(const Door& d) const
{
	int s;
	const float along = (float)(d.from + d.to) / 2;
	return acrossX(d, s) ? Point{(float)s, along} : Point{along, (float)s};
}

const Door* Plan::door(int a, int b) const
{
	for (const Door& d : doors)
		if ((d.a == a && d.b == b) || (d.a == b && d.b == a))
			return &d;
	return nullptr;
}

bool Plan::walkable(int column, int row) const
{
	const int x0 = column * Tile, z0 = row * Tile, x1 = x0 + Tile, z1 = z0 + Tile;
	const int k = roomAt((float)x0 + Tile / 2.0f, (float)z0 + Tile / 2.0f);
	if (k < 0)
		return false;
	const Room& r = rooms[(size_t)k];
	if (x0 >= r.x0 + WalkMargin && x1 <= r.x1 - WalkMargin && z0 >= r.z0 + WalkMargin && z1 <= r.z1 - WalkMargin)
		return true;
	// a doorway's way through, WalkMargin clear of its jambs
	for (const Door& d : doors)
	{
		if (d.a != k && d.b != k)
			continue;
		int s;
		if (acrossX(d, s))
		{
			if (x0 >= s - WalkMargin && x1 <= s + WalkMargin && z0 >= d.from + WalkMargin && z1 <= d.to - WalkMargin)
				return true;
		}
		else if (z0 >= s - WalkMargin && z1 <= s + WalkMargin && x0 >= d.from + WalkMargin && x1 <= d.to - WalkMargin)
			return true;
	}
	return false;
}

bool Plan::walkableAt(float x, float z) const
{
	if (x < 0 || z < 0)
		return false;
	return walkable((int)x / Tile, (int)z / Tile);
}

std::vector<Point> Plan::way(float x0, float z0, float x1, float z1) const
{
	const int from = roomAt(x0, z0), to = roomAt(x1, z1);
	std::vector<Point> out;
	if (from < 0 || to < 0 || from == to)
		return out;
	// breadth first through the doorways: the way of fewest rooms
	std::vector<int> came(rooms.size(), -1);
	came[(size_t)from] = from;
	std::deque<int> open{from};
	while (!open.empty() && came[(size_t)to] < 0)
	{
		const int k = open.front();
		open.pop_front();
		for (const Door& d : doors)
		{
			const int next = d.a == k ? d.b : d.b == k ? d.a : -1;
			if (next >= 0 && came[(size_t)next] < 0)
			{
				came[(size_t)next] = k;
				open.push_back(next);
			}
		}
	}
	if (came[(size_t)to] < 0)
		return out;
	// each doorway straight across: before it in the room left, past it in the room entered
	std::vector<int> rooms;
	for (int k = to; k != from; k = came[(size_t)k])
		rooms.push_back(k);
	rooms.push_back(from);
	std::reverse(rooms.begin(), rooms.end());
	const float step = (float)(WalkMargin + 2 * Tile);
	for (size_t i = 0; i + 1 < rooms.size(); ++i)
	{
		const Door& d = *door(rooms[i], rooms[i + 1]);
		const Point m = middle(d);
		int s;
		const bool x = acrossX(d, s);
		const Room& left = this->rooms[(size_t)rooms[i]];
		// the room left lies before the side when it ends there
		const float sense = (x ? left.x1 == s : left.z1 == s) ? 1.0f : -1.0f;
		for (const float along : {-step, step})
			out.push_back(x ? Point{m.x + sense * along, m.z} : Point{m.x, m.z + sense * along});
	}
	return out;
}

bool Plan::check(std::string& error) const
{
	const auto onGrid = [](int v) { return v % Tile == 0; };
	for (size_t k = 0; k < rooms.size(); ++k)
	{
		const Room& r = rooms[k];
		if (!onGrid(r.x0) || !onGrid(r.z0) || !onGrid(r.x1) || !onGrid(r.z1) || r.x0 < 0 || r.z0 < 0 || r.x1 <= r.x0 ||
			r.z1 <= r.z0)
		{
			error = roomNodeName((int)k) + " does not lie on the grid";
			return false;
		}
		for (size_t m = 0; m < k; ++m)
		{
			const Room& o = rooms[m];
			if (r.x0 < o.x1 && o.x0 < r.x1 && r.z0 < o.z1 && o.z0 < r.z1)
			{
				error = roomNodeName((int)k) + " overlaps " + roomNodeName((int)m);
				return false;
			}
		}
	}
	for (const Door& d : doors)
	{
		const std::string name = "portal_" + std::to_string(d.a) + "_" + std::to_string(d.b);
		if (d.a < 0 || d.b <= d.a || (size_t)d.b >= rooms.size())
		{
			error = name + " names no two rooms";
			return false;
		}
		const Room& a = rooms[(size_t)d.a];
		const Room& b = rooms[(size_t)d.b];
		int s;
		const bool x = acrossX(d, s);
		const bool touching = x ? (a.x1 == b.x0 || b.x1 == a.x0) : (a.z1 == b.z0 || b.z1 == a.z0);
		// both rooms' sides hold the opening, with a walker's margin and the walls' inset to its ends
		const int lo = x ? std::max(a.z0, b.z0) : std::max(a.x0, b.x0);
		const int hi = x ? std::min(a.z1, b.z1) : std::min(a.x1, b.x1);
		if (!touching || d.from < lo + WalkMargin + WallInset || d.to > hi - WalkMargin - WallInset || !onGrid(d.from) ||
			!onGrid(d.to) || d.to - d.from < 2 * WalkMargin + Tile)
		{
			error = name + " is no doorway in a side the two rooms share";
			return false;
		}
	}
	return true;
}

BdaeWriter scene(const Plan& plan)
{
	BdaeWriter w;
	std::vector<BdaeWriter::Node> nodes;
	const float in = (float)WallInset, doorTop = (float)DoorHeight;
	for (size_t k = 0; k < plan.rooms.size(); ++k)
	{
		const Room& r = plan.rooms[k];
		const int top = roomHeight(r);
		const float h = (float)top;
		const Rgb acrossZ = darker(r.walls);
		Faces f;
		// the floor and the ceiling reach the room's sides, under the walls standing inside them
		f.add({(float)r.x0, 0, (float)r.z0, (float)r.x1, 0, (float)r.z0, (float)r.x1, 0, (float)r.z1, (float)r.x0, 0,
				  (float)r.z1},
			r.floor);
		if (!r.open)
			f.add({(float)r.x0, h, (float)r.z0, (float)r.x0, h, (float)r.z1, (float)r.x1, h, (float)r.z1, (float)r.x1, h,
					  (float)r.z0},
				r.ceiling);
		const int k32 = (int)k;
		const int a = r.z0 + WallInset, b = r.z1 - WallInset, c = r.x0 + WallInset, d = r.x1 - WallInset;
		side(f, true, (float)c, a, b, openings(plan, k32, true, r.x0), top, r.walls);
		side(f, true, (float)d, a, b, openings(plan, k32, true, r.x1), top, r.walls);
		side(f, false, (float)a, c, d, openings(plan, k32, false, r.z0), top, acrossZ);
		side(f, false, (float)b, c, d, openings(plan, k32, false, r.z1), top, acrossZ);
		// each room closes its half of the gap between the two rooms' walls at a doorway, up to
		// their shared side: its jambs and its half of the lintel's underside, all inside its box
		for (const Door& door : plan.doors)
		{
			if (door.a != k32 && door.b != k32)
				continue;
			int s;
			const bool x = plan.acrossX(door, s);
			const Room& other = plan.rooms[(size_t)(door.a == k32 ? door.b : door.a)];
			// the side of the shared line this room lies on: its wall stands inset toward it
			const float edge = (float)s, wall = (x ? other.x0 == s : other.z0 == s) ? edge - in : edge + in;
			const float p = std::min(edge, wall), q = std::max(edge, wall);
			const float from = (float)door.from, to = (float)door.to;
			if (x)
			{
				f.acrossZ(from, p, q, 0, doorTop, acrossZ);
				f.acrossZ(to, p, q, 0, doorTop, acrossZ);
				f.add({p, doorTop, from, q, doorTop, from, q, doorTop, to, p, doorTop, to}, r.ceiling);
			}
			else
			{
				f.acrossX(from, p, q, 0, doorTop, r.walls);
				f.acrossX(to, p, q, 0, doorTop, r.walls);
				f.add({from, doorTop, p, from, doorTop, q, to, doorTop, q, to, doorTop, p}, r.ceiling);
			}
		}
		const std::string id = std::to_string(k);
		const uint32_t m = kvtest::level::flatMaterial(w, "mat_" + id, word(r.walls));
		w.geometries.push_back(f.geometry("geo_" + id));
		BdaeWriter::Node mesh =
			kvtest::assets::node("mesh_" + id, {kvtest::assets::geometryInstance("#geo_" + id, {m})});
		BdaeWriter::Node pivot = kvtest::assets::node(roomNodeName(k32) + "_PIVOT", {}, {mesh});
		nodes.push_back(kvtest::assets::node(roomNodeName(k32), {}, {pivot}));
	}
	// each doorway's portal: a thin hidden box filling its opening
	const uint32_t hidden = kvtest::level::flatMaterial(w, "portal", 0xFF000000u);
	for (const Door& d : plan.doors)
	{
		const std::string pair = std::to_string(d.a) + "_" + std::to_string(d.b);
		int s;
		const float from = (float)d.from, to = (float)d.to, top = doorTop;
		std::vector<float> q;
		if (plan.acrossX(d, s))
			q = {(float)s - 1, 0, from, (float)s + 1, 0, from, (float)s + 1, top, to, (float)s - 1, top, to};
		else
			q = {from, 0, (float)s - 1, to, 0, (float)s - 1, to, top, (float)s + 1, from, top, (float)s + 1};
		w.geometries.push_back(kvtest::level::quads("pgeo_" + pair, {q}));
		BdaeWriter::Node box =
			kvtest::assets::node("pmesh_" + pair, {kvtest::assets::geometryInstance("#pgeo_" + pair, {hidden})});
		box.visibility = 0;
		nodes.push_back(kvtest::assets::node("portal_" + pair, {}, {box}));
	}
	w.withScene(nodes);
	return w;
}

std::vector<int> sceneOrder(const Plan& plan)
{
	std::vector<int> byOrder(plan.rooms.size());
	for (size_t k = 0; k < byOrder.size(); ++k)
		byOrder[k] = (int)k;
	std::stable_sort(byOrder.begin(), byOrder.end(), [&](int a, int b) {
		const float va = roomVolume(plan.rooms[(size_t)a]), vb = roomVolume(plan.rooms[(size_t)b]);
		if (va != vb)
			return va < vb;
		return std::strcmp(roomNodeName(a).c_str(), roomNodeName(b).c_str()) < 0;
	});
	std::vector<int> order(plan.rooms.size());
	for (size_t i = 0; i < byOrder.size(); ++i)
		order[(size_t)byOrder[i]] = (int)i;
	return order;
}

std::string roomMap(const Plan& plan)
{
	const std::vector<int> order = sceneOrder(plan);
	kvtest::RoomMapWriter map;
	map.Width = plan.width() / Tile;
	map.Height = plan.depth() / Tile;
	map.TileSize = Tile;
	// tile (x, z) covers [x Tile, (x + 1) Tile) and the same along z
	map.OriginX = map.OriginZ = Tile / 2;
	map.Cells.assign((size_t)map.Width * (size_t)map.Height, (uint8_t)kvtest::RoomMapWriter::NoRoom);
	for (int z = 0; z < map.Height; ++z)
		for (int x = 0; x < map.Width; ++x)
		{
			const int k = plan.roomAt((float)(x * Tile) + Tile / 2.0f, (float)(z * Tile) + Tile / 2.0f);
			if (k >= 0 && order[(size_t)k] < 255)
				map.Cells[(size_t)x + (size_t)z * (size_t)map.Width] = (uint8_t)order[(size_t)k];
		}
	return map.build();
}

kvtest::WalkGridWriter walkGrid(const Plan& plan)
{
	const int w = plan.width() / Tile, d = plan.depth() / Tile;
	kvtest::WalkGridWriter g = kvtest::WalkGridWriter::open(w, d, Tile, Tile / 2, Tile / 2);
	for (int r = 0; r < d; ++r)
		for (int c = 0; c < w; ++c)
			g.at(c, r) = kvtest::WalkGridWriter::tile(plan.walkable(c, r));
	return g;
}

std::string ground(const Plan& plan)
{
	return kvtest::levelfiles::flatModel("ground", 0, 0, (float)plan.width(), (float)plan.depth(), 0, 0xFF808080u);
}

} // namespace plan
} // namespace kvcontent
