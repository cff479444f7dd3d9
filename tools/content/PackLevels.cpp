#include "tools/content/PackLevels.h"

#include "tools/writers/AssetSceneFixtures.h"
#include "tools/writers/LevelFixtures.h"
#include "tools/writers/LevelSceneFixtures.h"
#include "tools/writers/ModelFixtures.h"
#include "tools/writers/PngWriter.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace kvcontent
{
namespace levels
{

using plan::Door;
using plan::Plan;
using plan::Room;

namespace
{

// Mid-toned walls, each room's its own, none near the gate's red, the hit overlay's red, the
// sky's blue or the soldiers' brown, and dark enough that the HUD's see-through button plates
// still read over them; dark floors and lighter ceilings set apart from every wall.
const Rgb Walls[] = {{92, 102, 116}, {98, 112, 86}, {116, 106, 80}, {80, 106, 106}, {106, 92, 114}, {108, 108, 98},
	{82, 92, 124}, {114, 100, 102}, {88, 116, 100}};
const Rgb Floors[] = {{40, 38, 34}, {34, 40, 44}, {44, 36, 42}};
const Rgb Ceilings[] = {{140, 138, 130}, {128, 136, 140}};
// the yard's open ground and its walls: sand, stone and concrete
const Rgb YardGround[] = {{66, 62, 50}, {56, 58, 54}};
const Rgb YardWalls[] = {{118, 112, 96}, {98, 106, 116}, {112, 96, 78}, {90, 104, 90}};

//! Room k of a grid of columns, cells of side, under a roof.
Room cell(int columns, int k, int side = 100)
{
	const int c = k % columns, r = k / columns;
	return Room{c * side, r * side, (c + 1) * side, (r + 1) * side, false, Floors[k % 3], Walls[k % 9],
		Ceilings[k % 2]};
}

Room yardCell(int k)
{
	const int c = k % 4, r = k / 4;
	return Room{c * 100, r * 100, (c + 1) * 100, (r + 1) * 100, true, YardGround[(c + r) % 2], YardWalls[(c + 2 * r) % 4],
		YardGround[0]};
}

Plan grid(int columns, int rows)
{
	Plan p;
	for (int k = 0; k < columns * rows; ++k)
		p.rooms.push_back(cell(columns, k));
	return p;
}

} // namespace

// The player starts in room 0 looking into room 3, where the two soldiers stand, through its
// open doorway; the far room 8, the guard's, lies behind the gate its door zone in room 5 lifts.
const Plan& training()
{
	static const Plan p = [] {
		Plan t = grid(3, 3);
		t.doors = {{0, 3, 20, 80}, {0, 1, 30, 70}, {3, 4, 120, 180}, {1, 4, 130, 170}, {4, 5, 120, 180}, {5, 8, 220, 280},
			{3, 6, 20, 80}, {6, 7, 220, 280}, {4, 7, 130, 170}, {1, 2, 30, 70}};
		return t;
	}();
	return p;
}

// The start room's one way on is the gate into the patrol's room 3; from there the way runs north
// to the checkpoint's room 6 and east to the exit's room 7, which the gunner's room 8 looks into.
// The doorways off the way are narrower and out of line, so that few rooms show through two.
const Plan& depot()
{
	static const Plan p = [] {
		Plan d = grid(3, 3);
		d.doors = {{0, 3, 20, 80}, {3, 6, 20, 80}, {6, 7, 220, 280}, {3, 4, 140, 180}, {1, 4, 120, 160}, {1, 2, 30, 70},
			{4, 5, 120, 160}, {5, 8, 230, 270}, {7, 8, 220, 260}};
		return d;
	}();
	return p;
}

// Two rows of four walled yards open to the sky: through the gate north of the start, the
// patrol's yard 5, the guard's 6 and the gunner's 7 along the far row; the way out runs back down
// through yard 1 and east along the first row to the truck in yard 3, which the gunner's looks into.
// The guard's doorway is narrower, so that (with the guards standing off the row's middle) no soldier
// sees through two doorways into the yard where the one before him is fought.
const Plan& yard()
{
	static const Plan p = [] {
		Plan y;
		for (int k = 0; k < 8; ++k)
			y.rooms.push_back(yardCell(k));
		y.doors = {{0, 4, 20, 80}, {4, 5, 130, 170}, {1, 5, 120, 180}, {1, 2, 20, 80}, {2, 3, 20, 80}, {5, 6, 120, 160},
			{6, 7, 140, 180}, {3, 7, 320, 380}};
		return y;
	}();
	return p;
}

// A hall along the spawn points' line, 300 long, with three side rooms off its east wall, joined
// to each other too: the teams spawn at its two ends looking along it at each other.
const Plan& matchMap()
{
	static const Plan p = [] {
		Plan m;
		m.rooms = {Room{0, 0, 100, 300, false, Floors[0], Walls[0], Ceilings[0]},
			Room{100, 0, 300, 100, false, Floors[1], Walls[2], Ceilings[1]},
			Room{100, 100, 300, 200, false, Floors[2], Walls[4], Ceilings[0]},
			Room{100, 200, 300, 300, false, Floors[1], Walls[8], Ceilings[1]}};
		m.doors = {{0, 1, 30, 70}, {0, 2, 120, 180}, {0, 3, 230, 270}, {1, 2, 220, 280}, {2, 3, 220, 280}};
		return m;
	}();
	return p;
}

std::string gateModel()
{
	kvtest::BdaeWriter w;
	const uint32_t colour = kvtest::levelfiles::GateColor;
	const uint32_t m = kvtest::level::flatMaterial(w, "mat_gate", colour);
	const float half = GateWidth / 2.0f, h = (float)plan::DoorHeight;
	w.geometries.push_back(kvtest::level::quads("geo_gate", {{-half, 0, 0, half, 0, 0, half, h, 0, -half, h, 0}}));
	kvtest::levelfiles::colourVertices(w.geometries.back(), colour);
	w.withScene({kvtest::models::part(
		"gate", {}, {kvtest::models::part("gate_panel", {kvtest::assets::geometryInstance("#geo_gate", {m})})})});
	return w.bytes();
}

std::string gateLift()
{
	kvtest::BdaeWriter w;
	const float h = (float)plan::DoorHeight;
	w.animations = {kvtest::assets::keyed("gate_panel-node", 1, {0, kvtest::levelfiles::GateLiftMs}, {0, 0, 0, 0, h, 0})};
	return w.bytes();
}

std::string skyModel()
{
	kvtest::BdaeWriter w;
	const uint32_t m = kvtest::level::flatMaterial(w, "mat_sky", kvtest::level::rgba(SkyZenith.r, SkyZenith.g, SkyZenith.b));
	const float s = 1000;
	// the four sides from the horizon up, then the top
	kvtest::BdaeWriter::Geometry g = kvtest::level::quads("geo_sky",
		{{-s, 0, -s, s, 0, -s, s, s, -s, -s, s, -s}, {-s, 0, s, -s, s, s, s, s, s, s, 0, s},
			{-s, 0, -s, -s, s, -s, -s, s, s, -s, 0, s}, {s, 0, -s, s, 0, s, s, s, s, s, s, -s},
			{-s, s, -s, s, s, -s, s, s, s, -s, s, s}});
	// shaded from the horizon's colour at its foot to the zenith's above
	const std::vector<float>& at = g.sources[0].values;
	kvtest::levelfiles::colourVerticesBy(g, [&at](size_t v) {
		const Rgb& c = at[3 * v + 1] > 0 ? SkyZenith : SkyHorizon;
		return kvtest::level::rgba(c.r, c.g, c.b);
	});
	w.geometries.push_back(g);
	w.withScene({kvtest::assets::node(
		"sky", {}, {kvtest::assets::node("mesh_sky", {kvtest::assets::geometryInstance("#geo_sky", {m})})})});
	return w.bytes();
}

std::string sunGlow()
{
	const int side = 64;
	std::vector<uint8_t> pixels;
	pixels.reserve((size_t)side * side * 4);
	for (int y = 0; y < side; ++y)
		for (int x = 0; x < side; ++x)
		{
			// bright in the middle eighth, gone at a third of the side out: most of the square
			// adds nothing to the sky
			const float dx = (float)x + 0.5f - side / 2.0f, dy = (float)y + 0.5f - side / 2.0f;
			const float r = std::sqrt(dx * dx + dy * dy) / side;
			const float k = r < 1.0f / 16 ? 1.0f : r > 1.0f / 3 ? 0.0f : std::pow((1.0f / 3 - r) / (1.0f / 3 - 1.0f / 16), 2.0f);
			const uint8_t v = (uint8_t)std::lround(255 * k);
			pixels.insert(pixels.end(), {v, v, (uint8_t)(v * 0.9f), 255});
		}
	return kvtest::writePng(side, side, 6, pixels);
}

} // namespace levels
} // namespace kvcontent
