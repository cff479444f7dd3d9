#include "tools/content/CampaignContent.h"

#include "tools/content/MenuStrings.h"
#include "tools/content/PackLevels.h"
#include "tools/writers/AnimScriptWriter.h"
#include "tools/writers/SceneFileWriter.h"
#include "tools/writers/StateCodes.h"
#include "tools/writers/TgaWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kvcontent
{
namespace campaign
{

using namespace kvtest;
using namespace kvtest::levelfiles;

const char* const PreloadedTexturePath = "data/textures/preload.tga";
const char* const LevelNames[LevelCount] = {"camp1", "camp2"};
const char* const PatrolName = "enemy_patrol";
const char* const CoverName = "enemy_cover";
const char* const TurretName = "enemy_turret";
const char* const ExitZoneName = "zone_exit";
const char* const EnemyAnimPrefix = "soldier_";
const char* const CampaignTable = "Campaign";

const char* TagName(const std::string& objectName)
{
	static const struct
	{
		const char* object;
		const char* shown;
	} names[] = {{PatrolName, "Drago"}, {CoverName, "Ilse"}, {TurretName, "Koval"}, {"fighter_a", "Brask"},
		{"fighter_b", "Tolle"}};
	for (const auto& n : names)
		if (objectName == n.object)
			return n.shown;
	return nullptr;
}

const Text Texts[CampaignTextCount] = {
	{"STR_CAMPAIGN", "CAMPAIGN", "CAMPAGNE"},
	{"STR_LEVEL1", "THE DEPOT", "LE DEPOT"},
	{"STR_LEVEL2", "THE YARD", "LA COUR"},
	{"STR_OBJ_PATROL", "STOP THE PATROL", "ARRETEZ LA PATROUILLE"},
	{"STR_OBJ_EXIT", "REACH THE EXIT", "ATTEIGNEZ LA SORTIE"},
	{"STR_OBJ_YARD", "CLEAR THE YARD", "NETTOYEZ LA COUR"},
	{"STR_OBJ_TRUCK", "REACH THE TRUCK", "ATTEIGNEZ LE CAMION"},
	{"STR_TRAINING", "TRAINING", "ENTRAINEMENT"},
	{"STR_OBJ_GUARD", "KILL THE GUARD", "ABATTEZ LE GARDE"},
};

const char* const RouteFormat = "patrol_wp%d";
const char* const BlastEffectPath = "data/levels/campaign/blast.xml";

const char* const ResultsPage = "menu_DEBRIEFING";
const Result Results[ResultCount] = {{"stat_kills", "STR_STAT_KILLS"}, {"stat_headshots", "STR_STAT_HEADSHOTS"},
	{"stat_accuracy", "STR_STAT_ACCURACY"}, {"stat_time", "STR_STAT_TIME"}, {"stat_best_time", "STR_STAT_BEST_TIME"}};
const char* const ResultCaptionSuffix = "_caption";
const char* const ResultsNext = "btn_next";
const char* const ResultsNextKey = "STR_NEXT";

namespace
{

const Layout Layouts[LevelCount] = {
	// the guard in cover faces the doorway from room 4, the gunner the one from room 7, on the
	// way to the exit
	{DoorZoneX, DoorZoneZ, GateX, GateZ, PatrolX, PatrolZ, RouteEndX, RouteEndZ, CoverX, CoverZ, TurretX, TurretZ,
		200, 140, 200, 240, AmmoX, AmmoZ, GrenadesX, GrenadesZ, CheckpointX, CheckpointZ, ExitX, ExitZ, TextLevelOne,
		TextKillPatrol, TextReachExit, false, false},
	// the yard: through the gate north, the patrol walks up and down yard 5, the guard in cover
	// watches the doorway from it into yard 6, the gunner the one from yard 6 into his; the way
	// out leads from his yard down to the truck in yard 3, the checkpoint lies in the guard's yard.
	// The guards stand north and south of the row's middle: neither sees through his doorway and the
	// next one into the yard where the soldier before him is fought
	{50, 80, 50, 100, 150, 170, 150, 130, 250, 185, 350, 120, 200, 140, 300, 160, 40, 140, 150, 50, 270, 120, 335, 50,
		TextLevelTwo, TextClearYard, TextReachTruck, true, true},
};

} // namespace

const Layout& layout(int level) { return Layouts[level < 0 || level >= LevelCount ? 0 : level]; }

const plan::Plan& levelPlan(int level) { return level == 1 ? levels::yard() : levels::depot(); }

const char* const TruckName = "truck";

const char* const LevelChoicePage = "menu_campaign";
const menu::Button Campaign{
	menu::StartPage, "btn_campaign", 10, 175, 140, 40, {110, 90, 30}, {150, 125, 50}, {210, 180, 90}, nullptr};
const menu::Button LevelButtons[LevelCount] = {
	{LevelChoicePage, "btn_level01", 160, 120, 160, 40, {30, 110, 40}, {50, 150, 60}, {90, 210, 100}, nullptr},
	{LevelChoicePage, "btn_level02", 160, 175, 160, 40, {30, 50, 130}, {50, 80, 170}, {90, 130, 230}, nullptr}};
const menu::Button LevelChoiceBack{
	LevelChoicePage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};

namespace
{

namespace sc = kvtest::statecodes;

// ids beyond the level's own block: the checkpoint's and the level end's state data, the truck
const int CheckpointStatesOffset = 24, LevelEndStatesOffset = 25, TruckModelOffset = 26;
const int DeathAnimationId = 2866;
// a folder is one animation set, whose files animate the same nodes: the soldier's and the
// player's animations lie apart
const char* const DeathAnimationPath = "data/levels/campaign/soldier/soldier_die.bdae";
// the player's states and the walks they play, whose root motion moves him
const int PlayerStatesId = 2867, WalkAnimationsId = 2868;
// 2868 to 2872: the four walks and standing
const char* const PlayerStatesPath = "data/levels/campaign/player.bin";
const char* const PlayerAnimPrefix = "player_";
// his animations' folder: its name before "/animations/" names the script of their events
const char* const PlayerAnimFolder = "data/levels/campaign/player/animations/";
const char* const PlayerAnimScriptPath = "data/levels/campaign/player_animations.dope";
// the grenade he throws: its states and its model
const int GrenadeStatesId = 2877, GrenadeModelId = 2878;
const char* const GrenadeModelPath = "data/levels/campaign/grenade.bdae";
//! the part of a body whose animated place is its root motion
const char* const MotionNode = "Bip01";
// the enemies' states (the patrol's and the others'), the soldier's walk and stand beside his death
const int PatrolStatesId = 2873, SoldierWalkId = 2874, SoldierIdleId = 2875, GuardStatesId = 2876;
const char* const PatrolStatesPath = "data/levels/campaign/patrol.bin";
const char* const GuardStatesPath = "data/levels/campaign/guard.bin";
// the guard at the mounted gun fights with it
const int GunnerStatesId = 2882;
const char* const GunnerStatesPath = "data/levels/campaign/gunner.bin";
const char* const SoldierWalkPath = "data/levels/campaign/soldier/soldier_walk.bdae";
const char* const SoldierIdlePath = "data/levels/campaign/soldier/soldier_idle.bdae";
// the states of the training level's standing soldiers
const int TargetStatesId = 2883;
const char* const TargetStatesPath = "data/levels/campaign/target.bin";

int levelBase(int level) { return 2800 + 30 * level; }

//! A script object's states (unnamed in its data): waiting until a zone triggers it, then running
//! the instruction once.
StateTableWriter triggeredInstruction(const std::string& table, int instruction, int arg)
{
	StateTableWriter w(table, false);
	w.state(sc::StandState, "waiting", ObjectStateRecord(), {{{sc::TriggeredByZone}, "run"}});
	ObjectStateRecord r;
	r.instructionCode = instruction;
	r.instructionArg = arg;
	w.state(sc::StandState, "run", r, {});
	return w;
}

//! An invisible active object of the level: a checkpoint's place, or a script object of the state data.
BasicObjectRecord plainObject(const char* name, int x, int z, int stateData = -1)
{
	BasicObjectRecord o;
	o.name = name;
	o.flags = 0x1;
	o.position[0] = x;
	o.position[2] = z;
	if (stateData >= 0)
		o.stateData = {stateData};
	return o;
}

LevelObjectRecord zone(const char* name, int x, int z, std::vector<std::string> targets, int half = ZoneHalf)
{
	TriggerZoneRecord t;
	t.filters = {"player"};
	t.targets = std::move(targets);
	// active, and kept through checkpoint restarts
	return objectrecords::triggerZone(name, x, 0, z, t, 2 * half, 2 * half, 200, 0x1 | 0x400000);
}

//! The heading (degrees about y; 0 looks along +z, 90 along -x) from (x, z) toward (tx, tz).
float headingToward(float x, float z, float tx, float tz)
{
	return (float)(std::atan2(-(double)(tx - x), (double)(tz - z)) * 180 / 3.14159265358979);
}

LevelObjectRecord enemy(const LevelIds& ids, const char* name, int x, int z, bool mounted, float heading = 180)
{
	FighterKit kit;
	kit.states = mounted ? GunnerStatesId : GuardStatesId;
	kit.weapons = {RifleMetatype, PistolMetatype};
	if (mounted)
		kit.mounted = MountedMetatype;
	LevelObjectRecord f = fightingCharacter(name, 2, x, 0, z, kit);
	// his tag shows his name, not his id
	const char* shown = TagName(name);
	f.character.displayName = shown ? shown : "";
	// the reticle says "on target" over his body on the screen, no wider
	f.character.autoLockZoneScale = OnTargetZoneScale;
	f.record.modelId = ids.soldier;
	f.record.animPrefix = EnemyAnimPrefix;
	// their walks move them by this part of the body
	f.record.motionNodeName = MotionNode;
	f.record.rotation[1] = heading;
	return f;
}

LevelObjectWriter campaignObjects(int level, const LevelIds& ids)
{
	const int base = levelBase(level);
	const Layout& at = layout(level);
	LevelObjectWriter o;
	o.character("player", 1, PlayerX, 0, PlayerZ, true, 0x8000);
	o.objects.back().record.modelId = ids.playerBody;
	equipPlayer(o.objects.back());
	o.add(plainObject("cp_start", PlayerX, PlayerZ));
	o.add(plainObject("cp_mid", at.checkpointX, at.checkpointZ));

	// the door zone opens the gate in the doorway ahead; the gate's lift is the first level's
	o.add(zone("zone_door", at.doorZoneX, at.doorZoneZ, {"gate"}, DoorZoneHalf));
	addGate(o, ids);
	o.objects.erase(std::remove_if(o.objects.begin(), o.objects.end(),
						[](const LevelObjectRecord& r) { return r.record.name == "beacon"; }),
		o.objects.end());
	for (LevelObjectRecord& r : o.objects)
		if (r.record.name == "gate")
		{
			r.record.position[0] = at.gateX;
			r.record.position[2] = at.gateZ;
		}

	TriggerZoneRecord pickupZone;
	pickupZone.filters = {"player"};
	PickupRecord rounds;
	rounds.kinds = {0};
	rounds.amounts = {AmmoRounds};
	rounds.halfWidth = ZoneHalf;
	o.add(objectrecords::pickup("pickup_ammo", at.ammoX, 0, at.ammoZ, pickupZone, rounds, 0x1 | 0x400000));
	PickupRecord grenades;
	grenades.kinds = {5};
	grenades.amounts = {PickupGrenades};
	grenades.halfWidth = ZoneHalf;
	o.add(objectrecords::pickup("pickup_frag", at.grenadesX, 0, at.grenadesZ, pickupZone, grenades, 0x1 | 0x400000));

	o.add(zone("zone_checkpoint", at.checkpointX, at.checkpointZ, {"checkpoint"}));
	o.add(plainObject("checkpoint", at.checkpointX, at.checkpointZ, base + CheckpointStatesOffset));
	// the exit ends the level and completes the last objective, whose marker it is: the objective
	// puts it in play only once it is current, so the level is won only by its objectives
	o.add(zone(ExitZoneName, at.exitX, at.exitZ, {"level_end", "exit_marker"}));
	o.add(plainObject("level_end", at.exitX, at.exitZ, base + LevelEndStatesOffset));
	o.add(plainObject("exit_marker", at.exitX, at.exitZ));

	// the patrol walks its route's points in turn, round and round, until it sees someone to fight
	LevelObjectRecord patrol = enemy(ids, PatrolName, at.patrolX, at.patrolZ, false);
	patrol.record.stateData = {PatrolStatesId};
	patrol.record.initialTargetName = RouteFormat;
	patrol.record.loopTargetList = 1;
	// objects act only in rooms drawn or kept awake, and no frame draws its room behind the shut
	// gate: it keeps its room awake, walking there until the gate lifts
	patrol.record.flags |= PatrolFlags;
	o.add(patrol);
	const int route[][2] = {{at.patrolX, at.patrolZ}, {at.routeEndX, at.routeEndZ}};
	for (int i = 0; i < 2; ++i)
	{
		char name[32];
		std::snprintf(name, sizeof(name), RouteFormat, i);
		o.add(plainObject(name, route[i][0], route[i][1]));
	}
	// each guard faces the doorway the player comes in by, the guard in cover behind his cover
	const float coverHeading = headingToward((float)at.coverX, (float)at.coverZ, (float)at.coverFacesX,
		(float)at.coverFacesZ);
	const float a = coverHeading * 3.14159265f / 180;
	LevelObjectRecord cover = objectrecords::coverZone("cover_b", (int)std::lround(at.coverX - 20 * std::sin(a)), 0,
		(int)std::lround(at.coverZ + 20 * std::cos(a)), 2);
	o.add(cover);
	o.add(enemy(ids, CoverName, at.coverX, at.coverZ, false, coverHeading));
	o.add(enemy(ids, TurretName, at.turretX, at.turretZ, true,
		headingToward((float)at.turretX, (float)at.turretZ, (float)at.turretFacesX, (float)at.turretFacesZ)));
	if (at.openSky)
	{
		// what the last objective reaches, seen from the doorway into its yard
		BasicObjectRecord truck = plainObject(TruckName, TruckX, TruckZ);
		truck.modelId = levelBase(level) + TruckModelOffset;
		// active, visible and unlit
		truck.flags = 0x1 | 0x2 | 0x8;
		o.add(truck);
	}
	return o;
}

//! One enemy state: its type, name, instruction and its transitions, each ending in the name of
//! the state it leads to.
struct EnemyState
{
	int type;
	const char* name;
	int instruction;
	std::vector<StateTableWriter::Transition> transitions;
};

//! The enemy's states as the table of that name: the soldier stands still unless he walks or dies.
StateTableWriter enemyStateData(const std::string& table, const std::vector<EnemyState>& states)
{
	StateTableWriter w(table);
	for (const EnemyState& st : states)
	{
		ObjectStateRecord r;
		const std::string name = st.name;
		// the soldier's own animations (his walk, his death) where he has them, and the reload's,
		// whose names a weapon's own suffix picks; in the others he stands as he stands
		const bool ownAnimation = name == "walk" || name == "die" || name == "reload";
		r.animNames = ownAnimation ? name : "idle";
		r.crouchAnimNames = r.animNames + "_crouch";
		if (st.type == sc::WeaponState)
			r.weaponAnimNames = st.name;
		r.instructionCode = st.instruction;
		if (st.type == sc::MoveState)
		{
			r.targetName = "next";
			r.turnStep = 30;
		}
		w.state(st.type, st.name, r, st.transitions);
	}
	return w;
}

const int LostSightMs = 2000, LookMs = 1000;
//! out of health, it dies
const std::vector<int32_t> OutOfHealth = {sc::Not, sc::Health};
//! asking whether the death has ended stops its loop, and the answer (with the number 0) leads
//! nowhere: the body stays down
const EnemyState Dying = {
	sc::OnceState, "die", sc::NoInstruction, {{{sc::And, sc::AnimationEnded, sc::number(0)}, "die"}}};
// the fighter's states past the standing ones: the dying state is where every enemy's is
const std::vector<EnemyState> FighterTail = {{sc::WeaponState, "reload", sc::NoInstruction, {{OutOfHealth, "die"}}},
	{sc::OnceState, "throw", sc::NoInstruction, {{OutOfHealth, "die"}}},
	{sc::OnceState, "flinch", sc::NoInstruction, {{OutOfHealth, "die"}}}, Dying};

//! The patrol's states: the fighter's first seven, then walking to the route's next point, a
//! pause there, and the turn of a soldier hit. It dies once, its body held down at the end. It
//! walks its route; whenever it sees an enemy in its weapon's range it stops to fight: it takes the
//! nearest seen one and faces it, aims a moment, shoots once, and again while it sees one; it walks
//! on once it has seen none a while. Hit while it sees no one, it turns to face whoever alarmed it,
//! the one who hit it, and fights him once in sight as if it had seen him first.
StateTableWriter patrolStates()
{
	const std::vector<int32_t> seesEnemy = {sc::EnemyInSight}, wasHit = {sc::WasHit};
	std::vector<EnemyState> states = {
		// a look round before setting off
		{sc::StandState, "idle", sc::NoInstruction,
			{{OutOfHealth, "die"}, {seesEnemy, "alert"}, {wasHit, "hit"}, {sc::longerThan(LookMs), "walk"}}},
		// sight comes and goes between looks: only a while without anyone to shoot sends it walking
		// again
		{sc::StandState, "alert", sc::TakeNearestEnemy,
			{{OutOfHealth, "die"}, {{sc::And, sc::EnemyInSight, sc::Above, sc::MsInState, sc::number(AimMs)}, "shoot"},
				{sc::longerThan(LostSightMs), "walk"}}},
		// standing still: a state of weapon animations would leave the walk playing
		{sc::StandState, "shoot", sc::Shoot, {{OutOfHealth, "die"}, {sc::longerThan(ShotPauseMs), "alert"}}}};
	states.insert(states.end(), FighterTail.begin(), FighterTail.end());
	const std::vector<EnemyState> own = {
		// the target is the route's next point
		{sc::MoveState, "walk", sc::NoInstruction,
			{{OutOfHealth, "die"}, {seesEnemy, "alert"}, {wasHit, "hit"}, {{sc::TargetReached}, "pause"}}},
		{sc::StandState, "pause", sc::NoInstruction,
			{{OutOfHealth, "die"}, {seesEnemy, "alert"}, {wasHit, "hit"}, {sc::longerThan(RoutePauseMs), "walk"}}},
		// facing the shot's way, the awareness the hit raised finds the shooter there; no one
		// found a while, it walks on
		{sc::StandState, "hit", sc::FaceAlarm,
			{{OutOfHealth, "die"}, {seesEnemy, "alert"}, {sc::longerThan(LostSightMs), "walk"}}}};
	states.insert(states.end(), own.begin(), own.end());
	StateTableWriter w = enemyStateData("patrol", states);
	w.pin("idle", FighterIdle).pin("alert", FighterAlert).pin("shoot", FighterShoot).pin("die", FighterDie);
	w.pin("walk", PatrolWalkState).pin("pause", PatrolPauseState).pin("hit", PatrolHitState);
	return w;
}

//! A guard's states: the fighter's seven, his post first, then watching, aiming and the turn of
//! a guard hit. He takes his post once (the gunner mounts his gun) and watches from there. Seeing
//! an enemy in his weapon's range, he takes the nearest seen one, faces him (as the enemy he aims
//! at: the gunner's gun turns no guard), aims a moment, shoots once, and again while he sees one;
//! once he has seen none a while he watches again. Hit while he sees no one, he turns to face
//! whoever alarmed him, the one who hit him, and fights him once in sight. He never leaves where
//! he stands.
StateTableWriter guardStates(bool gunner)
{
	std::vector<EnemyState> states = {
		{sc::StandState, "post", gunner ? sc::MountGun : sc::NoInstruction,
			{{OutOfHealth, "die"}, {{sc::Always}, "watch"}}},
		{sc::StandState, "alert", sc::TakeNearestEnemy, {{OutOfHealth, "die"}, {{sc::Always}, "aim"}}},
		{sc::StandState, "shoot", sc::Shoot, {{OutOfHealth, "die"}, {sc::longerThan(ShotPauseMs), "alert"}}}};
	states.insert(states.end(), FighterTail.begin(), FighterTail.end());
	const std::vector<EnemyState> own = {
		{sc::StandState, "watch", sc::NoInstruction,
			{{OutOfHealth, "die"}, {{sc::EnemyInSight}, "alert"}, {{sc::WasHit}, "hit"}}},
		// sight comes and goes between looks: only a while without anyone to shoot ends the fight
		{sc::StandState, "aim", sc::FaceEnemy,
			{{OutOfHealth, "die"}, {{sc::And, sc::EnemyInSight, sc::Above, sc::MsInState, sc::number(AimMs)}, "shoot"},
				{sc::longerThan(LostSightMs), "watch"}}},
		{sc::StandState, "hit", sc::FaceAlarm,
			{{OutOfHealth, "die"}, {{sc::EnemyInSight}, "alert"}, {sc::longerThan(LostSightMs), "watch"}}}};
	states.insert(states.end(), own.begin(), own.end());
	StateTableWriter w = enemyStateData(gunner ? "gunner" : "guard", states);
	w.pin("post", GuardPostState).pin("alert", GuardAlertState).pin("shoot", GuardShootState).pin("die", FighterDie);
	w.pin("watch", GuardWatchState).pin("aim", GuardAimState).pin("hit", GuardHitState);
	return w;
}

//! The training level's standing soldiers: targets who neither look for an enemy nor shoot, and
//! once out of health die as every soldier does, their bodies sinking and staying down.
StateTableWriter targetStates()
{
	StateTableWriter w =
		enemyStateData("target", {{sc::StandState, "idle", sc::NoInstruction, {{OutOfHealth, "die"}}}, Dying});
	w.pin("idle", TargetIdleState).pin("die", TargetDieState);
	return w;
}

//! The player's states: walking while the move stick asks a move, standing otherwise, with a walk
//! for each direction. From either, the HUD's actions: a pressed trigger fires a shot, and another
//! every ShotMs while it stays pressed, unless the weapon in hand is empty, which would count its
//! magazine below zero; a reload fills the magazine from the reserve after ReloadMs and ends; a
//! weapon change takes the next weapon after SwitchMs and ends; a grenade in hand leaves it on the
//! throw animation's event, and the action ends after ThrowMs. Out of health the player goes down
//! and, after DeathViewMs, fails the mission, whose page offers the checkpoint.
StateTableWriter playerStates()
{
	const StateTableWriter::Transition dying = {{sc::Not, sc::Health}, "die"};
	const std::vector<StateTableWriter::Transition> actions = {dying, {{sc::Reloading}, "reload"},
		{{sc::SwitchingWeapon}, "switch"}, {{sc::ThrowingGrenade}, "throw"},
		{{sc::And, sc::TriggerPressed, sc::Not, sc::WeaponEmpty}, "shoot"}};
	StateTableWriter w("player");
	addStandAndWalkStates(w, actions);
	const struct
	{
		const char* name;
		const char* anim;
		int instruction;
		std::vector<StateTableWriter::Transition> transitions;
	} states[] = {
		// the HUD releases the trigger every step and presses it again while the fire button is
		// held: back to standing, which fires again while it is pressed
		{"shoot", "stand", sc::Shoot,
			{dying, {{sc::Not, sc::TriggerPressed}, "stand"}, {sc::longerThan(ShotMs), "stand"}}},
		// a shot fired meanwhile ends the reload (the HUD's), and the magazine stays as it is
		{"reload", "stand", sc::NoInstruction,
			{dying, {{sc::Not, sc::Reloading}, "stand"}, {sc::longerThan(ReloadMs), "reloaded"}}},
		{"reloaded", "stand", sc::Reload, {{{sc::Always}, "reload_end"}}},
		{"reload_end", "stand", sc::EndReload, {{{sc::Always}, "stand"}}},
		{"switch", "stand", sc::NoInstruction, {dying, {sc::longerThan(SwitchMs), "switched"}}},
		{"switched", "stand", sc::SwitchWeapon, {{{sc::Always}, "switch_end"}}},
		{"switch_end", "stand", sc::EndSwitch, {{{sc::Always}, "stand"}}},
		{"throw", "throw", sc::NoInstruction, {dying, {sc::longerThan(ThrowMs), "thrown"}}},
		{"thrown", "stand", sc::EndThrow, {{{sc::Always}, "stand"}}},
		{"die", "stand", sc::NoInstruction, {{sc::longerThan(DeathViewMs), "failed"}}},
		// held until the checkpoint's respawn starts the machine again
		{"failed", "stand", sc::FailMission, {}},
	};
	for (const auto& st : states)
		w.state(sc::StandState, st.name, stateRecord(st.anim, st.instruction, 0), st.transitions);
	return w;
}

BdaeWriter::Animation motionKeys(int speed, float x, float z) { return walkMotionKeys(MotionNode, speed, x, z); }

std::string animationFile(std::vector<BdaeWriter::Animation> animations)
{
	BdaeWriter w;
	w.animations = std::move(animations);
	return w.bytes();
}

// A folder's set keeps only the channels every one of its files animates: the soldier's walk,
// stand and death all key his motion node and his body.
BdaeWriter::Animation soldierStands(int ms)
{
	return assets::keyed(std::string(MotionNode) + "-node", 1, {0, ms}, {0, 0, 0, 0, 0, 0});
}

//! His body sinking drop units over DeathMs, then held a while. A key every frame of 30 a second
//! (longer frames sample the keys without interpolating), and the held key past the end: a death
//! played once stops a millisecond short of its length, and must show its last pose there.
BdaeWriter::Animation soldierBody(float drop)
{
	std::vector<int32_t> times;
	std::vector<float> values;
	for (int k = 0; k * 1000 / 30 < DeathMs; ++k)
	{
		times.push_back(k * 1000 / 30);
		values.insert(values.end(), {0, -drop * (float)(k * 1000 / 30) / DeathMs, 0});
	}
	for (const int t : {DeathMs, DeathMs + DeathHoldMs})
	{
		times.push_back(t);
		values.insert(values.end(), {0, -drop, 0});
	}
	return assets::keyed("mesh_soldier", 1, times, values);
}

std::string soldierWalk() { return animationFile({motionKeys(PatrolSpeed, 0, 1), soldierBody(0)}); }

std::string soldierStill() { return animationFile({soldierStands(1000), soldierBody(0)}); }

// the body first: a file's first animation gives its length
std::string deathAnimation()
{
	return animationFile({soldierBody((float)DeathDrop), soldierStands(DeathMs + DeathHoldMs)});
}

} // namespace

namespace
{

//! Puts the portal of the gate's doorway before every other node of the level scene. The rooms
//! are drawn by a walk through their portals, each room's in the scene's order: the walk reaches
//! the room behind the gate first through the doorway the fight is seen through.
void gateDoorwayFirst(BdaeWriter& scene, const plan::Plan& shape, int gateX, int gateZ)
{
	if (gateX < 0)
		return;
	const int start = shape.roomAt((float)gateX, (float)gateZ - 1), beyond = shape.roomAt((float)gateX, (float)gateZ + 1);
	const std::string name = "portal_" + std::to_string(std::min(start, beyond)) + "_" + std::to_string(std::max(start, beyond));
	std::vector<BdaeWriter::Node>& nodes = scene.visualScenes.back().nodes;
	std::stable_partition(nodes.begin(), nodes.end(), [&](const BdaeWriter::Node& n) { return n.id == name; });
}

} // namespace

void layLevel(std::vector<LevelFile>& files, const LevelIds& ids, const plan::Plan& shape, std::string& problem,
	int gateX, int gateZ)
{
	// a wall or doorway out of place would give a level whose portals, walls and walk grid disagree
	std::string wrong;
	if (!shape.check(wrong))
	{
		if (problem.empty())
			problem = "the plan of the level at " + std::to_string(ids.level) + ": " + wrong;
		return;
	}
	files.erase(std::remove_if(files.begin(), files.end(),
					[&](const LevelFile& f) { return f.id == ids.floor1 || f.id == ids.grid1; }),
		files.end());
	for (LevelFile& f : files)
		if (f.id == ids.level)
		{
			BdaeWriter scene = plan::scene(shape);
			gateDoorwayFirst(scene, shape, gateX, gateZ);
			f.bytes = scene.bytes();
		}
		else if (f.id == ids.roomMap)
			f.bytes = plan::roomMap(shape);
		else if (f.id == ids.floor0)
			f.bytes = plan::ground(shape);
		else if (f.id == ids.grid0)
			f.bytes = plan::walkGrid(shape).build();
		else if (f.id == ids.gate)
			f.bytes = levels::gateModel();
}

void layWeather(std::vector<LevelFile>& files, LevelDescriptorWriter& d, const LevelIds& ids, bool openSky)
{
	d.collisionModels = {ids.floor0};
	if (!openSky)
	{
		// under roofs: no sky, and no sun glowing through them
		d.skyBoxModel = -1;
		d.sunTexture = -1;
		files.erase(std::remove_if(files.begin(), files.end(),
						[&](const LevelFile& f) { return f.id == ids.sky || f.id == ids.sun; }),
			files.end());
		d.graphicalPool = {CratesInPool, ids.crate};
		return;
	}
	d.sunX = levels::SunX;
	d.sunY = levels::SunY;
	d.sunZ = levels::SunZ;
	for (LevelFile& f : files)
		if (f.id == ids.sky)
			f.bytes = levels::skyModel();
		else if (f.id == ids.sun)
			f.bytes = levels::sunGlow();
}

namespace
{

//! The truck: its cargo box behind its cab, along z, standing on the ground round its origin.
std::string truckModel()
{
	BdaeWriter w;
	const uint32_t body = level::rgba(TruckColour.r, TruckColour.g, TruckColour.b);
	const uint32_t cab = level::rgba(CabColour.r, CabColour.g, CabColour.b);
	const uint32_t m = level::flatMaterial(w, "mat_truck", body);
	const auto box = [](float x0, float y0, float z0, float x1, float y1, float z1) {
		return std::vector<std::vector<float>>{{x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0},
			{x0, y0, z1, x0, y1, z1, x1, y1, z1, x1, y0, z1}, {x0, y0, z0, x0, y1, z0, x0, y1, z1, x0, y0, z1},
			{x1, y0, z0, x1, y0, z1, x1, y1, z1, x1, y1, z0}, {x0, y1, z0, x1, y1, z0, x1, y1, z1, x0, y1, z1}};
	};
	const float hx = TruckWidth / 2.0f, hz = TruckLength / 2.0f, split = -hz + TruckLength * 0.3f;
	std::vector<std::vector<float>> quads = box(-hx, 0, split, hx, (float)TruckHeight, hz);
	const size_t cargo = quads.size();
	for (std::vector<float>& q : box(-hx, 0, -hz, hx, TruckHeight * 0.75f, split))
		quads.push_back(q);
	w.geometries.push_back(level::quads("geo_truck", quads));
	// four vertices a quad: the cargo box's first, then the cab's
	colourVerticesBy(w.geometries.back(), [&](size_t v) { return v < cargo * 4 ? body : cab; });
	w.withScene({assets::node(TruckName, {}, {assets::node("mesh_truck", {assets::geometryInstance("#geo_truck", {m})})})});
	return w.bytes();
}

std::vector<LevelFile> campaignLevelFiles(int level, std::string& problem)
{
	const LevelIds ids = levelIds(level);
	const int base = levelBase(level);
	const std::string folder = std::string("data/levels/") + LevelNames[level];
	std::vector<LevelFile> files = kvtest::levelfiles::levelFiles(ids, folder, LevelNames[level]);
	// the metatype table and pointer are the first level's, shared by every level, and so is
	// the gate's lift (an animation known by its name alone); no script shows a beacon here, and
	// the enemies wear the campaign's own states
	files.erase(std::remove_if(files.begin(), files.end(),
					[&](const LevelFile& f) {
						return f.id == ids.metatypes || f.id == ids.pointer || f.id == ids.gateOpen ||
							f.id == ids.dope || f.id == ids.beacon || f.id == ids.fighterStates;
					}),
		files.end());
	const Layout& at = layout(level);
	layLevel(files, ids, levelPlan(level), problem, at.gateX, at.gateZ);
	LevelDescriptorWriter d = descriptor(ids);
	d.checkpointNames = {"cp_start", "cp_mid"};
	d.briefingTitle = textId(at.title);
	addPlayerPools(d);
	layWeather(files, d, ids, at.openSky);
	// the first level leads to the second, the last back to the menus
	const int after = level + 1 < LevelCount ? levelIds(level + 1).descriptor : 0;
	// the first objective's soldiers, each an objective of its own under the one text
	std::vector<ObjectiveRecord> soldiers = {ObjectiveRecord::objective(PatrolName, 0, {}, textId(at.killText))};
	if (at.killAll)
		for (const char* name : {CoverName, TurretName})
			soldiers.push_back(ObjectiveRecord::objective(name, 0, {}, textId(at.killText)));
	const ObjectiveRecord reach = ObjectiveRecord::objective("exit_marker", 1, {ExitZoneName}, textId(at.exitText));
	for (LevelFile& f : files)
		if (f.id == ids.descriptor)
			f.bytes = d.build();
		else if (f.id == ids.objects)
			f.bytes = campaignObjects(level, ids).build();
		else if (f.id == ids.playerBody)
			f.bytes = playerBody();
		else if (f.id == ids.soldier)
			f.bytes = soldierModel(false, MotionNode);
		else if (f.id == ids.objectiveTree)
			f.bytes = ObjectiveRecord::list(
				at.killAll ? std::vector<ObjectiveRecord>{ObjectiveRecord::list(soldiers), reach}
						   : std::vector<ObjectiveRecord>{soldiers[0], reach})
						  .build();
	if (at.openSky)
		files.push_back({base + TruckModelOffset, folder + "/" + LevelNames[level] + "_truck.bdae", truckModel()});
	const std::string prefix = folder + "/" + LevelNames[level];
	// the checkpoint stores the player's place, the level's end goes on to the world given
	files.push_back({base + CheckpointStatesOffset, prefix + "_checkpoint.bin",
		triggeredInstruction("checkpoint", sc::StoreCheckpoint, 0).bytes(problem)});
	files.push_back({base + LevelEndStatesOffset, prefix + "_end.bin",
		triggeredInstruction("level end", sc::EndLevel, after).bytes(problem)});
	return files;
}

//! The grenade's states: in the hand, then flying once thrown (in play) until it should explode,
//! then hurting every character in its reach by its damage, its blast put where it bursts the next
//! frame, and gone (back to its pool) the frame after.
StateTableWriter grenadeStates()
{
	StateTableWriter w("grenade");
	const struct
	{
		const char* name;
		int instruction, arg;
		std::vector<StateTableWriter::Transition> transitions;
	} states[] = {{"fly", sc::NoInstruction, 0, {{{sc::And, sc::Active, sc::ShouldExplode}, "explode"}}},
		{"explode", sc::DamageInReach, GrenadeReach, {{{sc::Always}, "blast"}}},
		{"blast", sc::SpawnHere, BlastMetatype, {{{sc::Always}, "gone"}}}, {"gone", sc::Unspawn, 0, {}}};
	for (const auto& st : states)
		w.state(sc::StandState, st.name, stateRecord("", st.instruction, st.arg), st.transitions);
	return w;
}

//! The blast's states: its effect started (the object put in play) as it is put in play, and back
//! to the pool once the effect has ended.
StateTableWriter blastStates()
{
	StateTableWriter w("blast");
	w.state(sc::StandState, "burst", stateRecord("", sc::Activate, 0), {{sc::longerThan(BlastMs), "gone"}});
	w.state(sc::StandState, "gone", stateRecord("", sc::Unspawn, 0), {});
	return w;
}

//! The grenade: a dark green box of side 8 around its origin, unlit.
std::string grenadeModel()
{
	BdaeWriter w;
	const uint32_t colour = 0xFF205020u;
	const uint32_t m = level::flatMaterial(w, "mat_grenade", colour);
	const float a = -4, b = 4;
	w.geometries.push_back(level::quads("geo_grenade",
		{{a, a, a, b, a, a, b, b, a, a, b, a}, {a, a, b, a, b, b, b, b, b, b, a, b}, {a, a, a, a, b, a, a, b, b, a, a, b},
			{b, a, a, b, a, b, b, b, b, b, b, a}, {a, b, a, b, b, a, b, b, b, a, b, b}, {a, a, a, a, a, b, b, a, b, b, a, a}}));
	colourVertices(w.geometries.back(), colour);
	w.withScene({assets::node("grenade", {}, {assets::node("mesh_grenade", {assets::geometryInstance("#geo_grenade", {m})})})});
	return w.bytes();
}

//! The player's files beside his states and walks: his throw (standing still), the script that
//! puts the grenade's leaving on the throw, and the grenade's states and model; -1: any free id.
std::vector<LevelFile> playerFiles(std::string& problem)
{
	AnimScriptWriter script;
	script.anim(std::string(PlayerAnimPrefix) + "throw")
		.event(ThrowEventMs * 30 / 1000, AnimScriptWriter::THROW_GRENADE);
	return {{-1, std::string(PlayerAnimFolder) + PlayerAnimPrefix + "throw.bdae",
			animationFile({walkMotionKeys(MotionNode, 0, 0, 1)})},
		{-1, PlayerAnimScriptPath, script.build()},
		{GrenadeStatesId, GrenadeStatesPath, grenadeStates().bytes(problem)},
		{GrenadeModelId, GrenadeModelPath, grenadeModel()}, {BlastEffectId, BlastEffectPath, blastEffect()},
		{BlastStatesId, "data/levels/campaign/blast.bin", blastStates().bytes(problem)}};
}

} // namespace

std::string blastEffect()
{
	char colour[16];
	std::snprintf(colour, sizeof(colour), "ff%02x%02x%02x", BlastColour.r, BlastColour.g, BlastColour.b);
	const std::string size = std::to_string(BlastParticleSize), half = std::to_string(BlastHalf);
	SceneFileWriter w;
	w.openScene().openNode("particleSystem");
	// rising and spreading every way out of the box: at their end a ball about a soldier high
	w.attributes({{"bool", "Visible", "true"}, {"string", "Name", "blast"}, {"float", "ParticleWidth", size},
		{"float", "ParticleHeight", size}, {"enum", "Emitter", "Box"}, {"vector3d", "Box", half + ", " + half + ", " + half},
		{"vector3d", "Direction", "0, 0.06, 0"}, {"int", "MinParticlesPerSecond", std::to_string(BlastParticles)},
		{"int", "MaxParticlesPerSecond", std::to_string(BlastParticles)}, {"color", "MinStartColor", colour},
		{"color", "MaxStartColor", colour}, {"int", "MinLifeTime", std::to_string(BlastParticleMs)},
		{"int", "MaxLifeTime", std::to_string(BlastParticleMs)}, {"int", "MaxAngleDegrees", "90"}});
	w.list("materials", {{{"bool", "Lighting", "false"}}});
	w.closeNode().closeScene();
	return w.str();
}
const char* const GrenadeStatesPath = "data/levels/campaign/grenade.bin";

std::string pointerModel()
{
	// the arrow's axis is -z, its tip at -L, its tail at +L
	const float L = PointerLength / 2.0f, neck = -L + PointerHeadLength, w = PointerHalfWidth, shaft = w / 3,
				fin = w / 2;
	BdaeWriter b;
	const uint32_t tipMaterial = level::flatMaterial(b, "mat_pointer_tip", PointerTipColour);
	const uint32_t tailMaterial = level::flatMaterial(b, "mat_pointer_tail", PointerTailColour);
	// a triangle is a quad whose last corner repeats its third
	b.geometries.push_back(level::quads("geo_pointer_tip",
		{{-w, 0, neck, w, 0, neck, 0, 0, -L, 0, 0, -L}, {0, -fin, neck, 0, fin, neck, 0, 0, -L, 0, 0, -L}}));
	colourVertices(b.geometries.back(), PointerTipColour);
	b.geometries.push_back(level::quads("geo_pointer_tail",
		{{-shaft, 0, L, shaft, 0, L, shaft, 0, neck, -shaft, 0, neck}, {0, -fin, L, 0, fin, L, 0, fin, neck, 0, -fin, neck}}));
	colourVertices(b.geometries.back(), PointerTailColour);
	BdaeWriter::Node arrow = assets::node("pointer", {},
		{assets::node("pointer_tip", {assets::geometryInstance("#geo_pointer_tip", {tipMaterial})}),
			assets::node("pointer_tail", {assets::geometryInstance("#geo_pointer_tail", {tailMaterial})})});
	// the level turns the model about the vertical: a lift stays a lift whichever way it points
	arrow.translation[1] = (float)PointerLift;
	b.withScene({arrow});
	return b.bytes();
}

ObjectStateRecord stateRecord(const std::string& anim, int instruction, int arg)
{
	ObjectStateRecord r;
	r.animNames = anim;
	r.instructionCode = instruction;
	r.instructionArg = arg;
	return r;
}

StateDataWriter::State objectState(int type, const std::string& name, const std::string& anim, int instruction, int arg,
	std::vector<std::vector<int32_t>> transitions)
{
	StateDataWriter::State s;
	s.type = type;
	s.name = name;
	s.transitions = std::move(transitions);
	s.raw = ObjectStateRecord::build(stateRecord(anim, instruction, arg), type);
	return s;
}

void equipPlayer(LevelObjectRecord& player)
{
	// he walks by his states' animations, moved by their motion
	player.record.stateData = {PlayerStatesId};
	player.record.flags |= MixedWalkFlag;
	player.record.animPrefix = PlayerAnimPrefix;
	player.record.motionNodeName = MotionNode;
	CharacterRecord& c = player.character;
	// he can be hurt, and his health follows the difficulty (more on the easiest, less above)
	c.behaviourFlags = PlayerBehaviour;
	c.weapons = {RifleMetatype, PistolMetatype};
	// both weapons' rounds are of type 0
	c.ammo = {PlayerReserveRounds};
	c.maxAmmo = {PlayerMaxRounds};
	c.grenades = PlayerGrenades;
	c.maxGrenades = PlayerMaxGrenades;
}

void addPlayerPools(LevelDescriptorWriter& d)
{
	addGrenadePools(d);
	d.failTexts = {KilledTextId};
}

void addGrenadePools(LevelDescriptorWriter& d)
{
	d.objectPool.insert(d.objectPool.end(), {GrenadesInPool, GrenadeMetatype, BlastsInPool, BlastMetatype});
}

std::string playerBody() { return soldierModel(true, MotionNode); }

void addPlayerMetatypes(MetatypeTableWriter& table)
{
	WeaponPartRecord rifle, pistol;
	rifle.magazine = RifleMagazine;
	pistol.magazine = PistolMagazine;
	// the spread of the player's shots: a soldier held in the reticle at the far end of a room is
	// about as wide as the rifle's widest spread, so most rounds find him even in a long burst
	for (int stance = 0; stance < 4; ++stance)
	{
		rifle.stance[stance].assign(RifleSpread[stance], RifleSpread[stance] + 6);
		pistol.stance[stance].assign(PistolSpread[stance], PistolSpread[stance] + 6);
	}
	pistol.weaponId = 1;
	table.entries[RifleMetatype] = objectrecords::weapon("mt" + std::to_string(RifleMetatype), -1, rifle);
	table.entries[PistolMetatype] = objectrecords::weapon("mt" + std::to_string(PistolMetatype), -1, pistol);
	LevelObjectRecord grenade =
		objectrecords::grenade("mt" + std::to_string(GrenadeMetatype), 8, GrenadeFuseMs, -600, 40, 11);
	grenade.record.modelId = GrenadeModelId;
	grenade.record.stateData = {GrenadeStatesId};
	grenade.record.damage = GrenadeDamage;
	table.entries[GrenadeMetatype] = grenade;
	// out of play until a grenade puts it where it bursts; its states start its effect
	LevelObjectRecord blast =
		objectrecords::effect("mt" + std::to_string(BlastMetatype), BlastEffectId, BlastMs, 0, 0, 0, 0);
	blast.record.stateData = {BlastStatesId};
	table.entries[BlastMetatype] = blast;
}

void addStandAndWalkStates(StateTableWriter& w, const std::vector<StateTableWriter::Transition>& firstTransitions)
{
	std::vector<StateTableWriter::Transition> standing = firstTransitions, walking = firstTransitions;
	standing.push_back({{sc::MoveAsked}, "walk"});
	walking.push_back({{sc::Not, sc::MoveAsked}, "stand"});
	// its own animation, whose motion node stays: the walk's would go on moving the body
	w.state(sc::StandState, "stand", stateRecord("stand", sc::NoInstruction, 0), standing);
	ObjectStateRecord r;
	r.animNames = "walk";
	r.backwardNames = "walk_back";
	r.leftNames = "walk_left";
	r.rightNames = "walk_right";
	// a stick held at an angle walks that way: the forward or backward walk mixed with a side one
	r.blended = 1;
	w.state(sc::MoveState, "walk", r, walking);
	w.pin("stand", 0).pin("walk", 1);
}

kvtest::levelfiles::LevelIds levelIds(int level)
{
	const int b = levelBase(level);
	kvtest::levelfiles::LevelIds ids;
	ids.descriptor = b;
	ids.level = b + 1;
	ids.roomMap = b + 2;
	ids.light = b + 3;
	ids.floor0 = b + 4;
	ids.floor1 = b + 5;
	ids.grid0 = b + 6;
	ids.grid1 = b + 7;
	ids.objects = b + 8;
	ids.crate = b + 9;
	ids.sky = b + 10;
	ids.sun = b + 11;
	ids.objectiveTree = b + 12;
	ids.cameraRig = b + 13;
	ids.effect = b + 14;
	ids.fighterStates = b + 15;
	ids.soldier = b + 16;
	ids.gate = b + 17;
	ids.gateStates = b + 18;
	ids.gateOpen = b + 19;
	ids.dope = b + 20;
	ids.beacon = b + 21;
	ids.playerBody = b + 22;
	return ids;
}

std::string DescriptorName(int level) { return std::string(LevelNames[level]) + "_world"; }

void addTrainingMission(LevelObjectWriter& o, const LevelIds& ids)
{
	// the first level's guard is a mere name: here he is a soldier to be seen and shot, standing
	// watch over the far room and facing the gate
	for (LevelObjectRecord& r : o.objects)
		if (r.record.name == "guard")
			r = enemy(ids, "guard", TrainingGuardX, TrainingGuardZ, false);
		// its two fighters are soldiers as the campaign's are, but standing targets where the first
		// level puts them, facing the way it turns them
		else if (r.record.name == "fighter_a" || r.record.name == "fighter_b")
		{
			const BasicObjectRecord was = r.record;
			r = enemy(ids, was.name.c_str(), was.position[0], was.position[2], false);
			r.record.stateData = {TargetStatesId};
			std::copy(was.position, was.position + 3, r.record.position);
			std::copy(was.rotation, was.rotation + 3, r.record.rotation);
		}
	// the exit ends the level and completes the last objective, whose marker it is
	o.add(zone(ExitZoneName, TrainingExitX, TrainingExitZ, {"level_end", "exit_marker"}));
	o.add(plainObject("level_end", TrainingExitX, TrainingExitZ, TrainingEndStatesId));
	o.add(plainObject("exit_marker", TrainingExitX, TrainingExitZ));
}

ObjectiveRecord trainingObjectives()
{
	return ObjectiveRecord::list({ObjectiveRecord::objective("guard", 0, {}, textId(TextKillGuard)),
		ObjectiveRecord::objective("exit_marker", 1, {ExitZoneName}, textId(TextReachExit))});
}

LevelFile trainingEnd(const std::string& folder, std::string& problem)
{
	// with 0: the first chapter's end goes on to the next chapter
	return {TrainingEndStatesId, folder + "/level0_end.bin",
		triggeredInstruction("training end", sc::EndLevel, 0).bytes(problem)};
}

std::vector<int32_t> chapters(int trainingDescriptor)
{
	std::vector<int32_t> out;
	if (trainingDescriptor >= 0)
		out.push_back(trainingDescriptor);
	for (int level = 0; level < LevelCount; ++level)
		out.push_back(levelIds(level).descriptor);
	return out;
}

std::vector<LevelFile> files(std::string& problem)
{
	// a plain grey square: the level's look does not depend on it
	const int side = 8;
	const std::vector<uint8_t> grey((size_t)side * side * 3, 128);
	std::vector<LevelFile> out = {{PreloadedTextureId, PreloadedTexturePath, tgaFilePixels(side, side, grey)}};
	for (int level = 0; level < LevelCount; ++level)
		for (LevelFile& f : campaignLevelFiles(level, problem))
			out.push_back(std::move(f));
	out.push_back({DeathAnimationId, DeathAnimationPath, deathAnimation()});
	out.push_back({PlayerStatesId, PlayerStatesPath, playerStates().bytes(problem)});
	out.push_back({PatrolStatesId, PatrolStatesPath, patrolStates().bytes(problem)});
	out.push_back({GuardStatesId, GuardStatesPath, guardStates(false).bytes(problem)});
	out.push_back({GunnerStatesId, GunnerStatesPath, guardStates(true).bytes(problem)});
	out.push_back({TargetStatesId, TargetStatesPath, targetStates().bytes(problem)});
	out.push_back({SoldierWalkId, SoldierWalkPath, soldierWalk()});
	out.push_back({SoldierIdleId, SoldierIdlePath, soldierStill()});
	const struct
	{
		const char* name;
		float x, z;
	} walks[] = {{"walk", 0, 1}, {"walk_back", 0, -1}, {"walk_left", -1, 0}, {"walk_right", 1, 0}, {"stand", 0, 0}};
	for (int i = 0; i < 5; ++i)
		out.push_back({WalkAnimationsId + i, std::string(PlayerAnimFolder) + PlayerAnimPrefix + walks[i].name + ".bdae",
			animationFile({motionKeys(WalkSpeed, walks[i].x, walks[i].z)})});
	for (LevelFile& f : playerFiles(problem))
		out.push_back(std::move(f));
	return out;
}

namespace
{

void addResultsCaptions(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
	{
		if (p.name != ResultsPage)
			continue;
		for (SwfMenuClip& c : p.clips)
			for (int i = 0; i < ResultCount; ++i)
				if (c.name == Results[i].figure)
				{
					// the figure right of its caption, on the caption's line
					c.x = ResultFigureX;
					SwfMenuText caption;
					caption.name = std::string(Results[i].figure) + ResultCaptionSuffix;
					caption.id = Results[i].key;
					caption.text = menuText(Results[i].key, 0);
					caption.x = ResultCaptionX;
					caption.y = c.y;
					caption.width = ResultFigureX - ResultCaptionX;
					caption.height = c.height;
					caption.fontHeight = ResultFontHeight;
					caption.align = 0;
					p.texts.push_back(caption);
				}
		for (SwfMenuButton& b : p.buttons)
			if (b.name == ResultsNext)
			{
				b.label.id = ResultsNextKey;
				b.label.text = menuText(ResultsNextKey, 0);
				b.label.y = (b.height - 16) / 2;
				b.label.width = b.width;
				b.label.height = 20;
				b.label.fontHeight = 16;
			}
	}
}

} // namespace

void addPages(SwfMenuMovie& movie)
{
	addResultsCaptions(movie);
	const auto labelled = [](const menu::Button& b, const char* key, std::vector<SwfMenuCommand> commands) {
		SwfMenuButton out = menu::pageButton(b, std::move(commands));
		for (const Text& t : Texts)
			if (std::string(t.key) == key)
				out.label.text = t.english;
		return out;
	};
	for (SwfMenuPage& p : movie.pages)
		if (p.name == menu::StartPage)
			p.buttons.push_back(labelled(Campaign, "STR_CAMPAIGN", {SwfMenuCommand{"PushMenu", LevelChoicePage, ""}}));

	SwfMenuPage choice = menu::backgroundPage(LevelChoicePage);
	SwfMenuText title;
	title.text = Texts[TextCampaign].english;
	title.y = 40;
	title.width = PictureWidth;
	title.height = 40;
	title.fontHeight = 24;
	choice.texts = {title};
	// each level at the difficulty chosen, found by its descriptor's name
	for (int level = 0; level < LevelCount; ++level)
		choice.buttons.push_back(labelled(LevelButtons[level], level == 0 ? "STR_LEVEL1" : "STR_LEVEL2",
			{SwfMenuCommand{"LoadLevel", DescriptorName(level), ""}}));
	SwfMenuButton back = menu::pageButton(LevelChoiceBack, {SwfMenuCommand{"PopMenu", "", ""}});
	back.label.text = "BACK";
	choice.buttons.push_back(back);
	movie.pages.push_back(choice);
}

BdaeWriter::Animation walkMotionKeys(const std::string& node, int speed, float x, float z)
{
	std::vector<int32_t> times;
	std::vector<float> values;
	for (int k = 0; k <= 30; ++k)
	{
		times.push_back(k * 1000 / 30);
		const float along = (float)speed * (float)k / 30;
		values.insert(values.end(), {x * along, 0, z * along});
	}
	return assets::keyed(node + "-node", 1, times, values);
}

} // namespace campaign
} // namespace kvcontent
