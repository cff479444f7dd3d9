#ifndef KV_TOOLS_CONTENT_CAMPAIGNCONTENT_H_INCLUDED
#define KV_TOOLS_CONTENT_CAMPAIGNCONTENT_H_INCLUDED

// The campaign: its two levels beside the training level, the start menu's
// campaign button and the level choice, the campaign's texts. Each level's
// rooms and doorways are its plan's (tools/content/PackLevels.h): THE DEPOT
// 3 x 3 rooms under roofs, THE YARD 4 x 2 walled yards open to the sky. Each
// has its objects: a door zone opening the gate that is the start room's one
// way on, pickups, a checkpoint, two objectives, three enemies (one walking a
// route, one in cover, one at a mounted gun, the guards facing the doorways
// the player comes in by) and a zone ending the level on its results page,
// which is the last objective's marker and so in play only once the first
// objective's soldiers are down. The training level's mission, the player's
// grenades and their blast are the campaign's too. Every place, id and text a
// test looks at is a constant here.

#include "tools/content/LevelPlan.h"
#include "tools/content/MenuMovie.h"
#include "tools/writers/LevelFixtures.h"
#include "tools/writers/StateTableWriter.h"

#include <string>
#include <vector>

namespace kvcontent
{
namespace campaign
{

//! The texture every level loads ahead of its own, asked for by number.
constexpr int PreloadedTextureId = 410;
extern const char* const PreloadedTexturePath;

constexpr int LevelCount = 2;
//! The levels' own files at fixed ids; the metatype table and pointer are the first level's.
kvtest::levelfiles::LevelIds levelIds(int level);
//! "camp1", "camp2": each level's folder below "data/levels" and the prefix of its files.
extern const char* const LevelNames[LevelCount];
//! The descriptor's short name, which the level choice loads: "camp1_world", "camp2_world".
std::string DescriptorName(int level);

// places of both levels (world units; the rooms are 100 on a side, room 0 at the origin)
//! the player, looking along +z
constexpr int PlayerX = 50, PlayerZ = 50;
//! the door zone in front of the doorway to room 3, and the gate it opens in that doorway
constexpr int DoorZoneX = 50, DoorZoneZ = 80, GateX = 50, GateZ = 100;
//! the first enemy, who patrols room 3: from its start toward the player to its route's end
//! and back again
constexpr int PatrolX = 80, PatrolZ = 175, RouteEndX = 80, RouteEndZ = 125;
//! the enemy behind the cover zone of room 5, and the one at the mounted gun of room 8
constexpr int CoverX = 250, CoverZ = 160, TurretX = 250, TurretZ = 260;
//! a box of rounds on the way through room 3, grenades in room 1
constexpr int AmmoX = 40, AmmoZ = 140, GrenadesX = 150, GrenadesZ = 50;
//! the checkpoint zone in room 6, then the exit zone in room 7 that ends the level
constexpr int CheckpointX = 50, CheckpointZ = 250, ExitX = 150, ExitZ = 250;
//! the zones' half sides; the door zone's narrower than its doorway's way through, so that a walker
//! beside it meets the shut gate
constexpr int ZoneHalf = 20, DoorZoneHalf = 14;
constexpr int AmmoRounds = 30, PickupGrenades = 2;

//! the enemies' names, the first one the first objective's target
extern const char* const PatrolName;
extern const char* const CoverName;
extern const char* const TurretName;
//! What a character's name tag shows, by its object name (the pack's levels and the first
//! level's fighters): a person's name, the same in every language; null for one without a tag.
const char* TagName(const std::string& objectName);
extern const char* const ExitZoneName;

//! The enemies wear the first level's soldier; this prefix names their animations
//! ("soldier_die" the death they play once).
extern const char* const EnemyAnimPrefix;
//! The player walks this far a second with the move stick pushed home.
constexpr int WalkSpeed = 60;
//! The death: the soldier's body sinks this far over DeathMs, and stays down.
constexpr int DeathMs = 400, DeathDrop = 50, DeathHoldMs = 100;
//! The patrol walks this far a second, pauses at each end of its route, and when it sees an
//! enemy aims for AimMs and shoots, a shot every AimMs + ShotPauseMs while it sees one.
constexpr int PatrolSpeed = 40, RoutePauseMs = 500, AimMs = 400, ShotPauseMs = 600;
//! The patrol's flag beyond an enemy's: it keeps its room awake (force-activate rooms), so that
//! it walks its route while no frame draws its room.
constexpr int32_t PatrolFlags = 0x200;
//! The patrol's states past the fighter's seven: walking to its route's next point, the pause
//! there, and turning to whoever hit it.
constexpr int PatrolWalkState = kvtest::levelfiles::FighterStateCount, PatrolPauseState = PatrolWalkState + 1,
			  PatrolHitState = PatrolPauseState + 1;
//! The guards' states (the one in cover and the gunner): taking his post (the gunner mounts his
//! gun) first, the fighter's alert, shot and dying states where they are, then watching, aiming
//! at the enemy seen and turning to whoever hit him.
constexpr int GuardPostState = 0, GuardAlertState = kvtest::levelfiles::FighterAlert,
			  GuardShootState = kvtest::levelfiles::FighterShoot, GuardWatchState = kvtest::levelfiles::FighterStateCount,
			  GuardAimState = GuardWatchState + 1, GuardHitState = GuardAimState + 1;
//! The training level's two named soldiers' states: standing, and dying once out of health.
constexpr int TargetIdleState = 0, TargetDieState = 1;

//! The campaign's text table (the second of each language file): text i has the id
//! (CampaignTextTable << 16) | (CampaignTextBase + i). The game's own fixed ids hold the
//! indices below the base.
constexpr int CampaignTextTable = 1;
constexpr int CampaignTextBase = 300;
enum CampaignText
{
	TextCampaign,
	TextLevelOne,
	TextLevelTwo,
	TextKillPatrol,
	TextReachExit,
	TextClearYard,
	TextReachTruck,
	//! the training level's title
	TextTraining,
	//! the training level's first objective (its second is the first level's exit's)
	TextKillGuard,
	CampaignTextCount
};
constexpr int textId(CampaignText t) { return (CampaignTextTable << 16) | (CampaignTextBase + (int)t); }
extern const char* const CampaignTable;
//! The text's key and its English and French words.
struct Text
{
	const char* key;
	const char* english;
	const char* french;
};
extern const Text Texts[CampaignTextCount];

//! Where a level puts its objects (world units; its rooms are its plan's, levelPlan). Each guard
//! faces the doorway the player comes into his room by.
struct Layout
{
	int doorZoneX, doorZoneZ, gateX, gateZ;
	//! the patrol walks from its start to the route's end and back
	int patrolX, patrolZ, routeEndX, routeEndZ;
	int coverX, coverZ, turretX, turretZ;
	//! the middles of the doorways the guard in cover and the gunner face
	int coverFacesX, coverFacesZ, turretFacesX, turretFacesZ;
	int ammoX, ammoZ, grenadesX, grenadesZ;
	int checkpointX, checkpointZ, exitX, exitZ;
	CampaignText title, killText, exitText;
	//! the first objective falls with every soldier of the level (the patrol, the guard in cover,
	//! then the gunner, one objective after the other under its text), or with the patrol alone
	bool killAll;
	//! under the sky, with the sun in it; otherwise every room has its roof
	bool openSky;
};
const Layout& layout(int level);
//! The level's rooms and doorways.
const plan::Plan& levelPlan(int level);
//! The truck THE YARD's last objective reaches: beside the exit zone, TruckLength along z,
//! TruckWidth across and TruckHeight high, its cargo box in TruckColour behind its cab in CabColour.
constexpr int TruckX = 373, TruckZ = 50, TruckLength = 60, TruckWidth = 30, TruckHeight = 36;
constexpr Rgb TruckColour{70, 86, 112}, CabColour{190, 170, 70};
extern const char* const TruckName;

//! Gives a level's files the shape of its plan (its scene with the portal of the gate at
//! (gateX, gateZ) first, when it has one, its room map, ground and walk grid) and the pack's gate;
//! drops the second floor the fixture's files have. A plan that is no level (see plan::Plan::check)
//! gives them nothing and says what is wrong in problem, unless that holds a reason already.
void layLevel(std::vector<kvtest::levelfiles::LevelFile>& files, const kvtest::levelfiles::LevelIds& ids,
	const plan::Plan& shape, std::string& problem, int gateX = -1, int gateZ = -1);
//! The level's one collision floor, and its sky: under roofs none and no sun (their files dropped),
//! open to the sky the pack's sky and the sun high in it.
void layWeather(std::vector<kvtest::levelfiles::LevelFile>& files, kvtest::LevelDescriptorWriter& d,
	const kvtest::levelfiles::LevelIds& ids, bool openSky);
//! The waypoints of the patrol's route, numbered from 0 ("patrol_wp0", ...).
extern const char* const RouteFormat;

//! The results page a level ends on: each figure (the text "lbl" of its clip) right of its
//! caption (the figure's name and the suffix), a menu text of its key, and the button to the
//! next level labelled by its key.
extern const char* const ResultsPage;
constexpr int ResultCount = 5;
struct Result
{
	const char* figure;
	const char* key;
};
extern const Result Results[ResultCount];
extern const char* const ResultCaptionSuffix;
constexpr int ResultCaptionX = 40, ResultFigureX = 280, ResultFontHeight = 12;
extern const char* const ResultsNext;
extern const char* const ResultsNextKey;

//! The start menu's campaign button, left of its column under the multiplayer button.
extern const menu::Button Campaign;
//! The level choice: a button a level, and back.
extern const char* const LevelChoicePage;
extern const menu::Button LevelButtons[LevelCount];
extern const menu::Button LevelChoiceBack;

//! The player of every level of the pack (the first level's and the campaign's): he walks by his
//! states' walks, fires, reloads after ReloadMs, changes between his rifle and pistol after
//! SwitchMs, throws grenades (the throw leaves the hand ThrowEventMs into ThrowMs) and, out of
//! health, goes down and fails the mission after DeathViewMs.
constexpr int ReloadMs = 600, SwitchMs = 300, ThrowMs = 600, ThrowEventMs = 200, DeathViewMs = 1500;
//! While the fire button is held he fires a shot, then another once ShotMs have passed.
constexpr int ShotMs = 100;
constexpr int RifleMagazine = 30, PistolMagazine = 12, PlayerReserveRounds = 90, PlayerMaxRounds = 180;
constexpr int PlayerGrenades = 2, PlayerMaxGrenades = 4;
//! His behaviour flags: he can be damaged (8), and his health is scaled by the difficulty (128).
constexpr int PlayerBehaviour = 0x8 | 0x80;
//! The spread of the player's rifle and pistol by stance (crouched, standing, crouched through the
//! sight, standing through the sight): the half side (HUD pixels) of the square his rounds land
//! in standing still, walking and running, its widest after shots, its growth a shot, and how fast
//! it comes back (hundredths of a pixel a 30th of a second).
constexpr int RifleSpread[4][6] = {{4, 8, 12, 10, 2, 150}, {6, 10, 14, 12, 2, 150}, {2, 4, 6, 6, 1, 150},
	{3, 5, 8, 8, 1, 150}};
constexpr int PistolSpread[4][6] = {{6, 10, 14, 14, 3, 150}, {8, 12, 16, 16, 3, 150}, {3, 5, 8, 8, 2, 150},
	{4, 6, 10, 10, 2, 150}};
//! The enemies' screen zone in which the reticle shows them under it, in percent of their box on
//! the screen: their body.
constexpr int OnTargetZoneScale = 100;
//! The grenades the levels pool for the player's throws: their metatype, how many, their damage
//! and reach, and their fuse (ms).
constexpr int GrenadeMetatype = 69, GrenadesInPool = 3, GrenadeDamage = 150, GrenadeReach = 60, GrenadeFuseMs = 1500;
//! The grenade's blast: an effect object of its metatype, pooled by every level, that the grenade
//! puts where it bursts. Its effect (BlastEffectPath, at its id) throws BlastParticles a second of
//! particles BlastParticleSize wide in BlastColour out of a box BlastHalf on a side around it for
//! BlastMs, each living BlastParticleMs; then the object goes back to the pool.
constexpr int BlastMetatype = 68, BlastsInPool = 3, BlastEffectId = 2880, BlastStatesId = 2881;
constexpr int BlastMs = 300, BlastParticleMs = 400, BlastParticles = 200, BlastParticleSize = 24, BlastHalf = 12;
constexpr Rgb BlastColour{255, 210, 60};
extern const char* const BlastEffectPath;
//! The blast's effect file.
std::string blastEffect();
//! The grenade's states: flying, exploding (the blast of its damage over its reach), gone.
extern const char* const GrenadeStatesPath;
//! An object state's record: the animation it plays (none when empty) and the instruction it runs
//! as it is entered (-1 none) with its argument.
kvtest::ObjectStateRecord stateRecord(const std::string& anim, int instruction, int arg);
//! An object's state of that type: its name, its record (stateRecord) and its transitions.
kvtest::StateDataWriter::State objectState(int type, const std::string& name, const std::string& anim, int instruction,
	int arg, std::vector<std::vector<int32_t>> transitions);
//! Gives a level's player the pack's states, walks, weapons, rounds and grenades.
void equipPlayer(kvtest::LevelObjectRecord& player);
//! A level's descriptor with the grenades' and their blasts' pools and the player's death as its
//! first failure text.
void addPlayerPools(kvtest::LevelDescriptorWriter& d);
//! The pools of the grenades the player throws and of their blasts, which a match's map has too.
void addGrenadePools(kvtest::LevelDescriptorWriter& d);
//! The player's body: a hidden box whose motion part his walks move.
std::string playerBody();
//! The weapons the player changes between and the grenade he throws, set in the metatype table.
void addPlayerMetatypes(kvtest::MetatypeTableWriter& table);

//! The objective pointer every level shows (the model at the first level's pointer id): an arrow
//! lying flat, PointerLength long along its -z axis, its head (PointerHeadLength of it) in
//! PointerTipColour and its shaft in PointerTailColour, each with an upright fin along it so that
//! it reads from below and from the side. The level turns it about the vertical toward the
//! current objective. It lies PointerLift above the point where the level puts it, a little above
//! the view's middle: there it would lie across the HUD's marks of hits and grenades from ahead,
//! which ring the reticle; lifted, and this long, it shows above them, below the pause button's
//! top, whichever way it points.
constexpr int PointerLength = 34, PointerHeadLength = 14, PointerHalfWidth = 9, PointerLift = 55;
constexpr uint32_t PointerTipColour = 0xFF30F0F0u, PointerTailColour = 0xFF20A020u;
std::string pointerModel();

//! TRAINING, the first chapter: the first level's rooms and objects with a mission a player can
//! finish. The guard stands in the far room behind the gate (which the door zone lifts), a
//! soldier to be shot down; then the exit in that room's far corner, the last objective's marker
//! and so in play only once the guard is down, ends the level: the next chapter loads. Each
//! objective has its text in both languages.
constexpr int TrainingGuardX = 250, TrainingGuardZ = 250, TrainingExitX = 270, TrainingExitZ = 280;
//! the level end's states, beside the first level's files
constexpr int TrainingEndStatesId = 2723;
//! Puts the mission into the first level's objects: the guard, the exit zone, its marker and the
//! level's end; and makes its two fighters soldiers standing where they stand, who neither look
//! for the player nor shoot and fall as every soldier does (the target states).
void addTrainingMission(kvtest::LevelObjectWriter& o, const kvtest::levelfiles::LevelIds& ids);
//! The mission's objectives: the guard, then the exit.
kvtest::ObjectiveRecord trainingObjectives();
//! The level end's states (in the first level's folder); a table that cannot be written leaves its
//! reason in problem.
kvtest::levelfiles::LevelFile trainingEnd(const std::string& folder, std::string& problem);

//! The chapters in order: the training level (the first level) first, then the campaign's.
std::vector<int32_t> chapters(int trainingDescriptor);
//! The campaign's files, each at its fixed id (-1: a free one): the preloaded texture, both
//! levels, the soldiers' states and animations and the player's states, animations and grenade.
//! A state table that cannot be written leaves its reason in problem.
std::vector<kvtest::levelfiles::LevelFile> files(std::string& problem);
//! Adds the start menu's campaign button and the level choice page, and the results page's
//! captions and button label.
void addPages(kvtest::SwfMenuMovie& movie);
//! Adds a player's first two states: 0 standing ("stand"), 1 walking ("walk") while the move stick
//! asks a move, with a walk animation for each direction, the forward or backward one mixed with a
//! side one for a stick held at an angle. Each state checks firstTransitions before its own.
void addStandAndWalkStates(
	kvtest::StateTableWriter& w, const std::vector<kvtest::StateTableWriter::Transition>& firstTransitions);
//! The object flag that a player walking by those states needs: his model plays two animations
//! mixed.
constexpr int32_t MixedWalkFlag = 0x20000;
//! The motion node going speed units a second along (x, z) of the body's frame, looping. A key
//! every frame of 30 a second: a long frame samples the keys without interpolating.
kvtest::BdaeWriter::Animation walkMotionKeys(const std::string& node, int speed, float x, float z);

} // namespace campaign
} // namespace kvcontent

#endif
