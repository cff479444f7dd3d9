#ifndef KV_TOOLS_CONTENT_LEVELPLAN_H_INCLUDED
#define KV_TOOLS_CONTENT_LEVELPLAN_H_INCLUDED

// A level of the pack as one description: its rooms (floor rectangles with their ceiling, or open
// to the sky) and the doorways between them. Everything the game reads of the level's shape is
// made from it, so that nothing can disagree: the level scene (each room's floor, ceiling and
// walls in its own colours, a wall standing wherever no doorway is, and a portal in each doorway
// only), the room tile map, the collision ground and the walk grid (no one stands within
// WalkMargin of a wall's side; a doorway lets walkers through). The walls are the rooms' own
// geometry, which the rays of sight and shots meet, so a wall stops walking, sight and shots, and
// a doorway lets all three through.
//
// Units are world units. Rooms lie on the grid of Tile from the origin; room k is the scene node
// "room_<k>", the doorway between rooms a < b the portal "portal_<a>_<b>".

#include "tools/content/Pictures.h"
#include "tools/writers/BdaeWriter.h"
#include "tools/writers/LevelDataWriter.h"

#include <string>
#include <vector>

namespace kvcontent
{
namespace plan
{

//! The walk grid's and the room map's tile.
constexpr int Tile = 10;
//! A room's walls stand this far inside its sides, so that two rooms' walls on a shared side
//! never lie in one plane.
constexpr int WallInset = 2;
//! No one stands nearer a room's side than this: the view clips what lies nearer than 7 ahead of
//! the eye, up to 10 sideways at its widest.
constexpr int WalkMargin = 10;
//! The ceiling of a room under a roof, and the walls' height of a room open to the sky.
constexpr int CeilingHeight = 100;
constexpr int OpenWallHeight = 100;
//! Every doorway's height: the wall above it reaches the ceiling.
constexpr int DoorHeight = 80;

struct Room
{
	//! its floor, multiples of Tile
	int x0, z0, x1, z1;
	//! no ceiling: the sky shows above its walls
	bool open;
	Rgb floor, walls, ceiling;
};

struct Door
{
	//! the two rooms, a < b, side by side
	int a, b;
	//! the opening along their shared side (x for a side across z, z for one across x), multiples
	//! of Tile and at least 2 * WalkMargin + Tile wide
	int from, to;
};

struct Point
{
	float x, z;
};

struct Plan
{
	std::vector<Room> rooms;
	std::vector<Door> doors;

	int width() const;
	int depth() const;
	//! The room whose floor holds the point, -1 for none (on a shared side: the first).
	int roomAt(float x, float z) const;
	//! Whether a walker may stand on the walk grid's tile (column, row).
	bool walkable(int column, int row) const;
	//! Whether the point lies on a walkable tile.
	bool walkableAt(float x, float z) const;
	//! The doorway between the two rooms, or null.
	const Door* door(int a, int b) const;
	//! The side the door opens in: across x (at x = side) when true, across z otherwise.
	bool acrossX(const Door& d, int& side) const;
	//! The middle of the door's opening.
	Point middle(const Door& d) const;
	//! The way of fewest rooms from the first point's room to the second's: for each doorway on
	//! it, a point before it in the room left and one past it in the room entered, both across
	//! its middle (empty when both lie in one room or no way joins them).
	std::vector<Point> way(float x0, float z0, float x1, float z1) const;
	//! Checks the plan: rooms on the grid, not overlapping, doors in shared sides and wide enough;
	//! false with what is wrong.
	bool check(std::string& error) const;
};

//! The level scene: a node "room_<k>" for every room (its pivot "room_<k>_PIVOT" holding the
//! room's mesh "mesh_<k>" of one material "mat_<k>"), and "portal_<a>_<b>", a thin hidden box
//! filling each doorway.
kvtest::BdaeWriter scene(const Plan& plan);
//! The scene manager's index of every room: ordered by the volume of its box, then by name.
std::vector<int> sceneOrder(const Plan& plan);
//! The room tile map, Tile a tile, its rooms in the scene manager's order.
std::string roomMap(const Plan& plan);
//! The walk grid of the ground at height 0.
kvtest::WalkGridWriter walkGrid(const Plan& plan);
//! The collision floor: one quad at height 0 under the whole level.
std::string ground(const Plan& plan);

//! The colours a room is drawn in: its floor, its walls across x, its walls across z (a shade darker,
//! so that a corner reads), and its ceiling when it has one.
std::vector<Rgb> colours(const Room& r);

//! A room's box: its floor up to its ceiling, or to its walls' top.
inline int roomHeight(const Room& r) { return r.open ? OpenWallHeight : CeilingHeight; }

} // namespace plan
} // namespace kvcontent

#endif
