#ifndef KV_TESTS_LEVELFIXTURES_H_INCLUDED
#define KV_TESTS_LEVELFIXTURES_H_INCLUDED

// A whole level as the game loads it from its descriptor, shared by the level's tests, the
// fuzz seed generators and the content pack: the 3 × 3 room level of LevelSceneFixtures
// with its room tile map and light model, two collision floors (the ground at y 0 over
// the whole level and a platform at y 100 over x 200..300, z 0..100) with their walk
// grids joined by a staircase, a pool model, a sky box, a sun texture and the objects
// (the player, allies, an enemy, a neutral character, checkpoints, a cover zone, a game camera
// on a camera rig looking along -z, an effect object playing the spark effect, zones, a pickup,
// a spawn point over two pooled enemies, two armed enemies that fight the armed player, and a
// scripted gate whose animation script shows a beacon). The files find each other by name; the
// descriptor names them by id (LevelIds).

#include "tools/writers/AnimScriptWriter.h"
#include "tools/writers/AssetAnimationFixtures.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelDataWriter.h"
#include "tools/writers/ObjectiveTreeWriter.h"
#include "tools/writers/LevelSceneFixtures.h"
#include "tools/writers/ModelFixtures.h"
#include "tools/writers/ObjectRecordWriter.h"
#include "tools/writers/PngWriter.h"
#include "tools/writers/RoomMapWriter.h"
#include "tools/writers/StateCodes.h"
#include "tools/writers/StateTableWriter.h"

#include <cmath>
#include <string>
#include <vector>

namespace kvtest
{
namespace levelfiles
{

struct LevelIds
{
	int descriptor = 10, level = 11, roomMap = 12, light = 13, floor0 = 14, floor1 = 15, grid0 = 16, grid1 = 17,
		objects = 18, crate = 19, sky = 20, sun = 21, objectiveTree = 22, cameraRig = 23, effect = 24,
		fighterStates = 60, soldier = 61, gate = 62, gateStates = 63, gateOpen = 64, dope = 65, beacon = 66, playerBody = 67;
	// fixed by the game
	int metatypes = 2646, pointer = 1368;
};

struct LevelFile
{
	int id;
	std::string path;
	std::string bytes;
};

// what the tests look at
constexpr int TileSize = 20;
//! the ground grid: 15 × 15 tiles from (10, 10), not walkable under the platform; the stairs
//! climb row StairRow at columns 7, 8, 9 to heights 20, 40, 60
constexpr int StairRow = 2;
//! the platform grid: 5 × 5 tiles from (210, 10) at height 100
constexpr int PlatformY = 100;
constexpr int PlayerX = 50, PlayerZ = 50;
constexpr int UpperX = 250, UpperZ = 50;
//! metatypes of the pools: the grenade marker (3 made), a network character (1)
constexpr int MarkerMetatype = 66, NetworkMetatype = 2371;
constexpr int CratesInPool = 2;
constexpr int MusicId = 3131;
//! the objectives' HUD texts: the guard first, then the activator
constexpr int GuardObjectiveText = 610, ActivatorObjectiveText = 611;
//! the game camera, at eye height in the middle of the far rooms, and the effect object in front
//! of the player
constexpr int CameraX = 150, CameraY = 50, CameraZ = 250;
constexpr int EffectX = PlayerX, EffectY = 50, EffectZ = 120;
constexpr int EffectLifeMs = 2000;
//! the zones of the level: a door zone, a pickup and a weapon-swap zone, away from the player
constexpr int DoorZoneX = 250, DoorZoneZ = 150, PickupX = 150, PickupZ = 250, SwapZoneX = 200, SwapZoneZ = 250;
//! a closed spawn point in the player's room over two pooled enemies (faction 2) of their metatype
constexpr int SpawnX = 80, SpawnZ = 70, EnemyMetatype = 70, EnemiesInPool = 2;
//! two fighting enemies (faction 2) in the next room along +z, facing the player, who carries
//! the rifle; the enemies carry the rifle and the pistol, the second also a prop and a mounted gun
constexpr int FighterAX = 25, FighterBX = 75, FightersZ = 180;
constexpr int RifleMetatype = 100, PistolMetatype = 101, PropMetatype = 102, MountedMetatype = 103;
//! the soldier model all of them wear: a box 20 wide and 55 high on its feet, its head dummy 35 up
//! (the eye 50 up, under the rooms' ceilings at 60)
constexpr int SoldierHeight = 55, SoldierHeadY = 35, SoldierTorsoY = SoldierHeadY - 10, SoldierHalfWidth = 10;
//! the soldier's flat colour, which tests look for in the frame
constexpr uint32_t SoldierColor = 0xFF3050A0u;
//! a scripted gate in the doorway from the door zone's room to the far room along +z: shut, it
//! closes the doorway to sight and bars it to walking; the zone's first one in opens it (its
//! animation lifts the panel, its animation script shows the beacon in the far room) and, once
//! lifted, it lets walkers through and hides
constexpr int GateX = 250, GateZ = 200, BeaconX = 250, BeaconZ = 250;
constexpr uint32_t GateColor = 0xFF0000E0u;
enum GateState
{
	GateShut,
	GateOpening,
	GateLifted,
	GateOpen
};
//! the gate's lifting animation (ms) and the frame of its script's event
constexpr int GateLiftMs = 500, GateBeaconFrame = 3;

//! Gives each vertex of g (by its index in g's positions) the colour colourOf picks for it
//! (0xAABBGGRR), as g's last source, which its mesh buffers take their colours from.
template <class ColourOf>
inline void colourVerticesBy(BdaeWriter::Geometry& g, ColourOf colourOf)
{
	BdaeWriter::VertexSource colour;
	colour.type = 1;
	colour.components = 4;
	const size_t vertices = g.sources[0].values.size() / 3;
	for (size_t i = 0; i < vertices; ++i)
	{
		const uint32_t color = colourOf(i);
		for (int k = 0; k < 4; ++k)
			colour.values.push_back((float)((color >> (8 * k)) & 0xFF));
	}
	g.sources.push_back(colour);
	for (BdaeWriter::MeshBuffer& b : g.meshBuffers)
		b.color0 = (int8_t)(g.sources.size() - 1);
}

//! Gives every vertex of the geometry the colour (bytes red, green, blue, alpha in the word's
//! order): a model drawn without lighting shows it, as the game draws its level.
inline void colourVertices(BdaeWriter::Geometry& g, uint32_t color)
{
	colourVerticesBy(g, [color](size_t) { return color; });
}

//! The walls' colours of the level scenes with walls: those facing along x, and a shade darker
//! those facing along z, so that a corner reads. A mid tone: apart from the rooms' dark floors
//! and ceilings, and dark enough that the HUD's see-through button plates still read over it.
constexpr uint32_t WallColorX = 0xFF546068u, WallColorZ = 0xFF444E54u;

//! Gives a room's vertices their colours: its floor and ceiling (its first two quads) the room's,
//! each wall after them the colour for the way it faces (its normal along x or along z).
inline void colourRoomVertices(BdaeWriter::Geometry& g, uint32_t room, uint32_t facingX, uint32_t facingZ)
{
	colourVertices(g, room);
	const std::vector<float>& normals = g.sources[1].values;
	std::vector<float>& colours = g.sources.back().values;
	for (size_t v = 8; v < normals.size() / 3; ++v)
	{
		const uint32_t c = std::fabs(normals[3 * v]) > 0.5f ? facingX : facingZ;
		for (int k = 0; k < 4; ++k)
			colours[4 * v + (size_t)k] = (float)((c >> (8 * k)) & 0xFF);
	}
}

//! The level scene of LevelSceneFixtures with its rooms' colours on their vertices; with walls,
//! theirs in WallColorX and WallColorZ.
inline BdaeWriter colouredLevelScene(const level::Grid& grid, bool walls = false)
{
	level::Extras extras;
	extras.walls = walls;
	BdaeWriter w = level::levelScene(grid, extras);
	for (BdaeWriter::Geometry& g : w.geometries)
		if (g.id.rfind("geo_", 0) == 0)
		{
			uint8_t r, gr, b;
			level::roomColor(std::stoi(g.id.substr(4)), r, gr, b);
			colourRoomVertices(g, level::rgba(r, gr, b), WallColorX, WallColorZ);
		}
	return w;
}

//! The room tile map of the level scene of the grid (walled round or not), 4 × 4 tiles a room, its
//! rooms in the scene manager's order.
inline std::string roomMap(const level::Grid& grid, bool walls = false)
{
	level::Extras extras;
	extras.walls = walls;
	RoomMapWriter map;
	map.Width = grid.columns * 4;
	map.Height = grid.rows * 4;
	map.TileSize = (int32_t)(grid.side / 4);
	map.Cells = level::roomCells(grid, 4, level::sceneOrder(grid, extras));
	return map.build();
}

//! A flat model: one quad of colour at height y over [x0, x1] × [z0, z1].
inline std::string flatModel(const std::string& id, float x0, float z0, float x1, float z1, float y, uint32_t color)
{
	BdaeWriter w;
	const uint32_t m = level::flatMaterial(w, "mat_" + id, color);
	w.geometries.push_back(level::quads("geo_" + id, {{x0, y, z0, x0, y, z1, x1, y, z1, x1, y, z0}}));
	colourVertices(w.geometries.back(), color);
	w.withScene({assets::node(id, {}, {assets::node("mesh_" + id, {assets::geometryInstance("#geo_" + id, {m})})})});
	return w.bytes();
}

inline WalkGridWriter groundGrid()
{
	WalkGridWriter g = WalkGridWriter::open(15, 15, TileSize, 10, 10);
	// under the platform (x 200..300, z 0..100) there is no room to stand
	for (int r = 0; r < 5; ++r)
		for (int c = 10; c < 15; ++c)
			g.at(c, r) = WalkGridWriter::tile(false);
	g.at(7, StairRow) = WalkGridWriter::tile(true, 20);
	g.at(8, StairRow) = WalkGridWriter::tile(true, 40);
	g.at(9, StairRow) = WalkGridWriter::tile(true, 60);
	return g;
}

inline WalkGridWriter platformGrid()
{
	WalkGridWriter g = WalkGridWriter::open(5, 5, TileSize, 210, 10);
	g.originY = PlatformY;
	return g;
}

inline LevelDescriptorWriter descriptor(const LevelIds& ids)
{
	LevelDescriptorWriter d;
	d.ambientA = d.ambientR = d.ambientG = d.ambientB = 255;
	d.failTexts = {500, 501};
	d.fogA = 255;
	d.fogR = 10;
	d.fogG = 20;
	d.fogB = 30;
	d.fogDensity = 10000;
	d.fogStart = 2000;
	d.fogEnd = 5000;
	d.briefingTitle = 600;
	d.ambientMusic = MusicId;
	d.skyBoxModel = ids.sky;
	d.skyBoxAngle = 90;
	d.sunTexture = ids.sun;
	// high up behind the player's first view
	d.sunX = 0;
	d.sunY = 3000;
	d.sunZ = -3000;
	d.objects = {ids.objects};
	d.objectPool = {2, MarkerMetatype, 3, MarkerMetatype, 1, NetworkMetatype};
	d.models = {ids.level, ids.level};
	d.graphicalPool = {CratesInPool, ids.crate, 0, ids.sky};
	d.collisionModels = {ids.floor0, ids.floor1};
	d.checkpointNames = {"cp_start", "cp_upper"};
	d.objectives = ids.objectiveTree;
	return d;
}

//! A camera rig: the node "rig" holding "lens", an asset camera (60 degrees, square) looking along
//! its negative z axis.
inline std::string cameraRig()
{
	BdaeWriter w;
	w.cameras = {BdaeWriter::Camera{"lens", ""}};
	w.cameras[0].xfovOrMag = 60;
	w.withScene({assets::node("rig", {}, {assets::node("lens", {BdaeWriter::Instance{1, "#lens"}})})});
	return w.bytes();
}

//! The soldier (hidden: the player's body, the same box that is never drawn, as the player looks
//! out of it): "soldier" holding its body, a box of side 20 and SoldierHeight high standing on
//! the origin, the head dummy "Bip01_Head" SoldierHeadY up and "Torso" below it; with a motion
//! part, the body hangs in that part, whose animated place walks the soldier.
inline std::string soldierModel(bool hidden = false, const char* motionPart = nullptr)
{
	BdaeWriter w;
	const uint32_t color = SoldierColor;
	const uint32_t m = level::flatMaterial(w, "mat_soldier", color);
	const float a = -(float)SoldierHalfWidth, b = (float)SoldierHalfWidth, h = (float)SoldierHeight;
	// the hidden body spans the same box with triangles of no area: rays find it, nothing is drawn
	w.geometries.push_back(level::quads("geo_soldier",
		hidden ? std::vector<std::vector<float>>{{a, 0, a, a, 0, a, b, h, b, b, h, b}}
			   : std::vector<std::vector<float>>{{a, 0, a, b, 0, a, b, h, a, a, h, a}, {a, 0, b, a, h, b, b, h, b, b, 0, b},
					 {a, 0, a, a, h, a, a, h, b, a, 0, b}, {b, 0, a, b, 0, b, b, h, b, b, h, a},
					 {a, h, a, b, h, a, b, h, b, a, h, b}, {a, 0, a, a, 0, b, b, 0, b, b, 0, a}}));
	colourVertices(w.geometries.back(), color);
	BdaeWriter::Node head = assets::node("Bip01_Head");
	head.translation[1] = (float)SoldierHeadY;
	BdaeWriter::Node torso = assets::node("Torso");
	torso.translation[1] = (float)SoldierTorsoY;
	BdaeWriter::Node body = assets::node("mesh_soldier", {assets::geometryInstance("#geo_soldier", {m})});
	if (motionPart)
		body = models::part(motionPart, {}, {body});
	w.withScene({assets::node("soldier", {}, {body, head, torso})});
	return w.bytes();
}

//! Adds the two fighting enemies (defined with the fighting character preset below).
inline void addFighters(LevelObjectWriter& o, const LevelIds& ids);

//! The gate: "gate_panel", a quad of GateColor filling the doorway (100 wide, 60 high) across z 0.
inline std::string gateModel()
{
	BdaeWriter w;
	const uint32_t m = level::flatMaterial(w, "mat_gate", GateColor);
	w.geometries.push_back(level::quads("geo_gate", {{-50, 0, 0, 50, 0, 0, 50, 60, 0, -50, 60, 0}}));
	colourVertices(w.geometries.back(), GateColor);
	w.withScene({models::part("gate", {},
		{models::part("gate_panel", {assets::geometryInstance("#geo_gate", {m})})})});
	return w.bytes();
}

//! The gate's lift: the panel rises 60 over GateLiftMs.
inline std::string gateLift()
{
	BdaeWriter w;
	w.animations = {assets::keyed("gate_panel-node", 1, {0, GateLiftMs}, {0, 0, 0, 0, 60, 0})};
	return w.bytes();
}

//! The gate's states (unnamed in its data): shut (closing the doorway; the record's flag bars it)
//! until the zone's first one in, opening (the doorway opens to sight, the lift plays once), lifted
//! (no longer barring the doorway) once the lift ended, then open (hidden).
inline StateTableWriter gateStates()
{
	namespace sc = statecodes;
	StateTableWriter w("gate", false);
	const struct
	{
		int type, instruction;
		const char* name;
		const char* anim;
		std::vector<StateTableWriter::Transition> transitions;
	} states[] = {{sc::StandState, sc::ClosePortal, "shut", "", {{{sc::TriggeredByZone}, "opening"}}},
		{sc::OnceState, sc::OpenPortal, "opening", "gate_open", {{{sc::AnimationEnded}, "lifted"}}},
		{sc::StandState, sc::StopObstructing, "lifted", "", {{{sc::Always}, "open"}}},
		{sc::StandState, sc::Hide, "open", "", {}}};
	for (const auto& st : states)
	{
		ObjectStateRecord r;
		r.animNames = st.anim;
		r.instructionCode = st.instruction;
		w.state(st.type, st.name, r, st.transitions);
	}
	w.pin("shut", GateShut).pin("opening", GateOpening).pin("lifted", GateLifted).pin("open", GateOpen);
	return w;
}

//! The animation scripts of the level's animations: the gate's lift shows the beacon.
inline AnimScriptWriter levelAnimScripts()
{
	AnimScriptWriter w;
	// flags set on the target, here its visibility
	w.anim("gate_open").instruction(GateBeaconFrame, "beacon", statecodes::SetTargetFlags, 0x2);
	return w;
}

//! Adds the gate and the beacon its script shows.
inline void addGate(LevelObjectWriter& o, const LevelIds& ids)
{
	// active, visible, unlit, and barring its doorway's walk tiles until its states lift it
	BasicObjectRecord gate;
	gate.name = "gate";
	gate.modelId = ids.gate;
	gate.stateData = {ids.gateStates};
	gate.flags = 0x1 | 0x2 | 0x4 | 0x8;
	gate.position[0] = GateX;
	gate.position[2] = GateZ;
	o.add(gate);
	BasicObjectRecord beacon;
	beacon.name = "beacon";
	beacon.modelId = ids.beacon;
	// active and unlit, hidden until the gate's script shows it
	beacon.flags = 0x1 | 0x8;
	beacon.position[0] = BeaconX;
	beacon.position[2] = BeaconZ;
	o.add(beacon);
}

inline LevelObjectWriter objects(const LevelIds& ids)
{
	LevelObjectWriter o;
	o.character("player", 1, PlayerX, 0, PlayerZ, true, 0x8000);
	// the player fights too: the soldier's body to be seen and hit, the rifle to shoot back
	o.objects.back().record.modelId = ids.playerBody;
	o.objects.back().character.weapons = {RifleMetatype};
	o.add(0, "cp_start", PlayerX, 0, PlayerZ);
	o.add(0, "cp_upper", UpperX, PlatformY, UpperZ);
	o.character("ally", 1, 150, 0, 50);
	o.character("guard", 2, 250, 0, 250);
	o.character("civilian", 3, 50, 0, 250);
	LevelObjectRecord cover = objectrecords::coverZone("cover_a", 150, 0, 150, 1 | 2);
	cover.record.flags = 0;
	o.add(cover);
	o.add(0, "activator", 50, 0, 150, 0x200);
	o.add(objectrecords::camera("cam_overview", ids.cameraRig, CameraX, CameraY, CameraZ));
	o.add(objectrecords::effect("fx_sparks", ids.effect, EffectLifeMs, EffectX, EffectY, EffectZ));
	TriggerZoneRecord door;
	door.filters = {"player"};
	door.targets = {"door", "gate"};
	// active, and kept through checkpoint restarts
	const int32_t zoneFlags = 0x1 | 0x400000;
	o.add(objectrecords::triggerZone("zone_door", DoorZoneX, 0, DoorZoneZ, door, 40, 40, 200, zoneFlags));
	o.add(0, "door", DoorZoneX + 40, 0, DoorZoneZ);
	TriggerZoneRecord pickupZone;
	pickupZone.filters = {"player"};
	PickupRecord items;
	items.kinds = {5, 0};
	items.amounts = {2, 30};
	items.halfWidth = 20;
	o.add(objectrecords::pickup("pickup_frag", PickupX, 0, PickupZ, pickupZone, items, zoneFlags));
	TriggerZoneRecord swap;
	swap.filters = {"player"};
	// weapon 1 with rounds stored, weapon 2 without
	swap.buttons = {5, 7};
	swap.storedAmmo = {24, 0};
	o.add(objectrecords::triggerZone("zone_swap", SwapZoneX, 0, SwapZoneZ, swap, 40, 40, 200, zoneFlags));
	SpawnPointRecord enemies;
	// the point adds its pool to the level's: as many as may be alive
	enemies.maxAlive = EnemiesInPool;
	enemies.metatypes = {EnemyMetatype};
	o.add(objectrecords::spawnPoint("sp_enemies", SpawnX, 0, SpawnZ, enemies));
	addFighters(o, ids);
	addGate(o, ids);
	return o;
}

//! The metatypes of the pools: characters for the network players and the spawn point's enemy,
//! and the player's arms.
inline MetatypeTableWriter metatypes()
{
	MetatypeTableWriter m = MetatypeTableWriter::numbered(NetworkMetatype + 4,
		{{NetworkMetatype, 6}, {NetworkMetatype + 1, 6}, {NetworkMetatype + 2, 6}, {NetworkMetatype + 3, 6},
			{EnemyMetatype, 6}, {LevelObjectWriter::PlayerArmsMetatype, 7}});
	m.entries[EnemyMetatype].character.factionMask = 2;
	// the fighters' guns: the default gun part; the prop is a plain object
	const WeaponPartRecord gun;
	for (int w : {RifleMetatype, PistolMetatype, MountedMetatype})
		m.entries[w] = objectrecords::weapon("mt" + std::to_string(w), -1, gun);
	return m;
}

//! The mission: the guard's death (the upper checkpoint marks it), then the activator's trigger.
inline ObjectiveRecord objectiveTree()
{
	return ObjectiveRecord::list({ObjectiveRecord::objective("guard", 0, {"cp_upper"}, GuardObjectiveText),
		ObjectiveRecord::objective("activator", 1, {}, ActivatorObjectiveText)});
}

// ---- the fighting character preset

//! The fighting character's states, in the order of its state data.
enum FighterState
{
	FighterIdle,
	FighterAlert,
	FighterShoot,
	FighterReload,
	FighterThrow,
	FighterFlinch,
	FighterDie,
	FighterStateCount
};

//! The fighting character's state data: idle and alert stand (type 13), shooting and reloading
//! play the weapon's animations too (type 21), throwing, flinching and dying play once (type
//! 20). The character's actions choose among them; only a character out of health leaves on its
//! own, for the dying state.
inline StateDataWriter fighterStates()
{
	const struct
	{
		int type;
		const char* name;
	} states[FighterStateCount] = {{statecodes::StandState, "idle"}, {statecodes::StandState, "alert"},
		{statecodes::WeaponState, "shoot"}, {statecodes::WeaponState, "reload"}, {statecodes::OnceState, "throw"},
		{statecodes::OnceState, "flinch"}, {statecodes::OnceState, "die"}};
	StateDataWriter w;
	for (const auto& st : states)
	{
		StateDataWriter::State s;
		s.type = st.type;
		s.name = st.name;
		ObjectStateRecord r;
		r.animNames = st.name;
		r.crouchAnimNames = std::string(st.name) + "_crouch";
		if (st.type == statecodes::WeaponState)
			r.weaponAnimNames = st.name;
		// no health left
		if (std::string(st.name) != "die")
			s.transitions.push_back({statecodes::Not, statecodes::Health, FighterDie});
		s.raw = ObjectStateRecord::build(r, st.type);
		w.state(s);
	}
	return w;
}

//! What a fighting character names: its state data's resource and the metatypes of its two
//! weapons, prop, mounted weapon and (the player's) arms; -1 names nothing.
struct FighterKit
{
	int32_t states = -1;
	std::vector<int32_t> weapons;
	int32_t prop = -1, mounted = -1, arms = -1;
};

//! A fighting character of the kit: objectrecords::fighter's record (health by difficulty,
//! ammunition, grenades) wearing the kit's states.
inline LevelObjectRecord fightingCharacter(const std::string& name, int32_t faction, int32_t x, int32_t y,
	int32_t z, const FighterKit& kit)
{
	LevelObjectRecord r = objectrecords::fighter(name, faction, x, y, z, kit.weapons, kit.prop, kit.mounted, kit.arms);
	if (kit.states >= 0)
		r.record.stateData = {kit.states};
	return r;
}

inline void addFighters(LevelObjectWriter& o, const LevelIds& ids)
{
	for (int k = 0; k < 2; ++k)
	{
		FighterKit kit;
		kit.states = ids.fighterStates;
		kit.weapons = {RifleMetatype, PistolMetatype};
		if (k == 1)
		{
			kit.prop = PropMetatype;
			kit.mounted = MountedMetatype;
		}
		LevelObjectRecord f =
			fightingCharacter(k == 0 ? "fighter_a" : "fighter_b", 2, k == 0 ? FighterAX : FighterBX, 0, FightersZ, kit);
		f.record.modelId = ids.soldier;
		// facing -z, toward the player
		f.record.rotation[1] = 180;
		o.add(f);
	}
}

//! Every file of the level below folder, named "<name>..." (the level's prefix). A state table
//! that cannot be written leaves its reason in problem, when given.
inline std::vector<LevelFile> levelFiles(
	const LevelIds& ids, const std::string& folder, const std::string& name, std::string* problem = nullptr)
{
	std::string tableProblem;
	std::vector<LevelFile> files;
	const std::string at = folder + "/" + name;
	const level::Grid grid;
	const std::vector<uint8_t> rooms = colouredLevelScene(grid).build();
	files.push_back({ids.level, at + ".bdae", std::string(rooms.begin(), rooms.end())});
	files.push_back({ids.roomMap, at + ".room", roomMap(grid)});
	files.push_back({ids.light, at + "_light.bdae", flatModel("light", 0, 0, 1, 1, -50, 0xFF000000u)});
	files.push_back({ids.floor0, at + "_floor0.bdae", flatModel("ground", 0, 0, 300, 300, 0, 0xFF808080u)});
	files.push_back({ids.floor1, at + "_floor1.bdae", flatModel("platform", 200, 0, 300, 100, PlatformY, 0xFF808080u)});
	files.push_back({ids.grid0, at + "_floor0.pf", groundGrid().build()});
	files.push_back({ids.grid1, at + "_floor1.pf", platformGrid().build()});
	files.push_back({ids.objects, at + "_objects.bin", objects(ids).build()});
	files.push_back({ids.crate, at + "_crate.bdae", flatModel("crate", -5, -5, 5, 5, 0, 0xFF2080FFu)});
	files.push_back({ids.sky, at + "_sky.bdae", flatModel("sky", -500, -500, 500, 500, 400, 0xFFE0A060u)});
	files.push_back({ids.sun, at + "_sun.png", writePng(2, 2, 6, std::vector<uint8_t>(16, 0xFF))});
	files.push_back({ids.cameraRig, at + "_camera.bdae", cameraRig()});
	files.push_back({ids.effect, at + "_sparks.xml", models::effectFile(20, 40, 300)});
	files.push_back({ids.fighterStates, at + "_fighter.bin", fighterStates().build()});
	files.push_back({ids.soldier, at + "_soldier.bdae", soldierModel()});
	files.push_back({ids.playerBody, at + "_player.bdae", soldierModel(true)});
	files.push_back({ids.gate, at + "_gate.bdae", gateModel()});
	files.push_back({ids.gateStates, at + "_gate.bin", gateStates().bytes(tableProblem)});
	// the animations sit in their own folder, and the level's animation scripts are found by its name
	files.push_back({ids.gateOpen, folder + "/animations/gate_open.bdae", gateLift()});
	files.push_back({ids.dope, at + "_animations.dope", levelAnimScripts().build()});
	files.push_back({ids.beacon, at + "_beacon.bdae", flatModel("beacon", -5, -5, 5, 5, 0, 0xFF00E000u)});
	files.push_back({ids.descriptor, at + ".world", descriptor(ids).build()});
	files.push_back({ids.objectiveTree, at + "_objectives.bin", objectiveTree().build()});
	files.push_back({ids.metatypes, folder + "/metatypes.bin", metatypes().build()});
	files.push_back({ids.pointer, folder + "/pointer.bdae", flatModel("pointer", -2, -2, 2, 2, 0, 0xFF00FF00u)});
	if (problem && problem->empty())
		*problem = tableProblem;
	return files;
}

} // namespace levelfiles
} // namespace kvtest

#endif
