#include "tools/content/MultiplayerContent.h"

#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/PackLevels.h"
#include "tools/writers/AnimScriptWriter.h"
#include "tools/writers/MenuCommandFixtures.h"
#include "tools/writers/StateCodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvcontent
{
namespace multiplayer
{

using namespace kvtest;
namespace sc = kvtest::statecodes;

const char* const MapFolder = "data/levels/mp0";
const char* const MapName = "mp0_world";

// red (team bit 1) at the hall's near end, looking along +z, blue (bit 2) at its far end, looking
// back along -z, all on one line: a match spawns a player at the point farthest from the others, so
// whichever point the first player took, the next one spawns at least 220 away looking at it, and
// may walk a good way toward it and still stand farther than the 150 within which match players
// push each other away. Each point lies far enough inside the hall for the camera behind the
// player's eyes.
const Place SpawnPoints[SpawnPointCount] = {{"mp_red_a", 50, 30, 1, 0}, {"mp_red_b", 50, 50, 1, 0},
	{"mp_blue_a", 50, 250, 2, 180}, {"mp_blue_b", 50, 270, 2, 180}};
// in the middle side room, kind 0 rounds, kind 5 grenades: the value is the amount
const Place Pickups[PickupCount] = {{"pickup_ammo", 150, 150, 30}, {"pickup_frag", 250, 150, 2}};

const char* const LocalPage = "menu_multiplayerlocal";
const char* const JoinPage = "menu_multiplayerjoin";
const char* const OnlineLoginPage = "menu_multiplayeronlinelogin";

const menu::Button Multiplayer{
	menu::StartPage, "btn_multiplayer", 10, 120, 140, 40, {120, 30, 30}, {160, 50, 50}, {220, 90, 90}, nullptr};
const menu::Button Online{
	menu::StartPage, "btn_online", 330, 120, 140, 40, {30, 110, 120}, {50, 150, 160}, {90, 210, 220}, nullptr};
const menu::Button Host{
	LocalPage, "btn_host", 160, 120, 160, 40, {120, 30, 30}, {160, 50, 50}, {220, 90, 90}, nullptr};
const menu::Button Search{
	LocalPage, "btn_search", 160, 175, 160, 40, {30, 50, 130}, {50, 80, 170}, {90, 130, 230}, nullptr};
const menu::Button LocalBack{
	LocalPage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const menu::Button JoinFirst{
	JoinPage, "btn_join01", 330, 230, 140, 40, {30, 110, 40}, {50, 150, 60}, {90, 210, 100}, nullptr};
const menu::Button JoinBack{
	JoinPage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const char* const WaitingPage = "menu_multiplayerwaiting";
const menu::Button WaitingBack{
	WaitingPage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};
const char* const ClassPage = "menu_multiClassSelection";
const menu::Button ClassChoice{
	ClassPage, "btn_class01", 160, 175, 160, 40, {110, 90, 30}, {150, 125, 50}, {210, 180, 90}, nullptr};
const menu::Button Login{
	OnlineLoginPage, "btn_login", 160, 120, 160, 40, {30, 110, 120}, {50, 150, 160}, {90, 210, 220}, nullptr};
const menu::Button OnlineBack{
	OnlineLoginPage, "btn_back", 160, 230, 160, 40, {70, 70, 70}, {100, 100, 100}, {150, 150, 150}, nullptr};

namespace
{

const char* const MatchPlayerAnimPrefix = "mp_player_";
//! The player's animations' folder: its name before "/animations/" names the script of their events.
const char* const MatchPlayerAnimFolder = "data/levels/mp0/mp_player/animations/";
const char* const MatchPlayerAnimScriptPath = "data/levels/mp0/mp_player_animations.dope";
//! the part of the player's body whose animated place is its root motion
const char* const MatchPlayerMotionNode = "Bip01";
//! The other players' bodies' animations, a set of their own: the soldier's death sinks him into
//! the floor, which a match, whose dead lie where they fell until their respawn, cannot show.
const char* const BodyAnimPrefix = "mp_body_";
const char* const BodyAnimFolder = "data/levels/mp0/mp_body/";

SwfMenuCommand command(const char* name, const std::string& argument = std::string())
{
	return SwfMenuCommand{name, argument, std::string()};
}

SwfMenuButton labelled(const menu::Button& b, const char* text, std::vector<SwfMenuCommand> commands)
{
	SwfMenuButton out = menu::pageButton(b, std::move(commands));
	out.label.text = text;
	return out;
}

SwfMenuText caption(const char* text)
{
	SwfMenuText t;
	t.text = text;
	t.y = 40;
	t.width = PictureWidth;
	t.height = 40;
	t.fontHeight = 24;
	return t;
}

//! A gun in each of the seven slots the match classes arm, two a class (the pistol in the fifth,
//! the sidearm of two of them): a player holds one whatever class it enters with.
std::vector<int32_t> classWeapons()
{
	const int32_t rifle = levelfiles::RifleMetatype;
	return {rifle, rifle, rifle, rifle, levelfiles::PistolMetatype, rifle, rifle};
}

LevelObjectWriter mapObjects()
{
	LevelObjectWriter o;
	// the local player, moved to a spawn point when the match spawns it
	o.character("player", 1, SpawnPoints[0].x, 0, SpawnPoints[0].z, true, 0x8000 | campaign::MixedWalkFlag);
	o.objects.back().character.armsMetatype = MatchArmsMetatype;
	o.objects.back().character.weapons = classWeapons();
	// a hidden body: its head is the eye the player's sight tests start from, and a player
	// without one perceives nobody to shoot; it walks by its states' walks, moved by their motion
	o.objects.back().record.modelId = MapIds().playerBody;
	o.objects.back().record.stateData = {PlayerStatesId};
	o.objects.back().record.animPrefix = MatchPlayerAnimPrefix;
	o.objects.back().record.motionNodeName = MatchPlayerMotionNode;
	for (const Place& p : SpawnPoints)
	{
		o.add(objectrecords::spawnPointMP(p.name, p.x, 0, p.z, p.value));
		o.objects.back().record.rotation[1] = p.heading;
	}
	TriggerZoneRecord zone;
	zone.filters = {"player"};
	const int32_t kinds[PickupCount] = {0, 5};
	for (int i = 0; i < PickupCount; ++i)
	{
		PickupRecord items;
		items.kinds = {kinds[i]};
		items.amounts = {Pickups[i].value};
		items.halfWidth = 20;
		// active, and kept through respawns
		o.add(objectrecords::pickup(Pickups[i].name, Pickups[i].x, 0, Pickups[i].z, zone, items, 0x1 | 0x400000));
	}
	return o;
}

//! The match settings the set-up pages keep in the root's variables: the map by its name.
std::string matchVariables()
{
	SwfAsm a;
	a.pushString("_root").getVariable().pushString("_multiplayerLevel").pushString(MapName).setMember();
	return a.bytes(false);
}

//! Each frame while the page is pushed, the list shows the hosts found so far.
std::string findServerWhilePushed()
{
	SwfAsm poll;
	poll.getUrl(std::string("FSCommand:MPWFFindServer"), std::string(JoinPage) + ".srv");
	return whilePushed(SwfAsm(), poll);
}

//! The player's states: standing, or walking while the move stick asks a move, a walk for each
//! direction. The arms shoot, die and come back; the body reloads, changes weapon and throws
//! grenades, as the campaign's player does, or a match player would have one magazine for the
//! whole match and never reach its class's second weapon: the HUD's reload fills the magazine from
//! the reserve after the campaign's ReloadMs and ends; its weapon change takes the next weapon the
//! class unlocked after SwitchMs and ends; a grenade in hand leaves it on the throw animation's
//! event, and the action ends after ThrowMs. Without the throw the grenade button's action would
//! never end, and with it the reloads and weapon changes the HUD asks after it.
StateTableWriter matchPlayerStates()
{
	StateTableWriter w("match player");
	campaign::addStandAndWalkStates(
		w, {{{sc::Reloading}, "reload"}, {{sc::SwitchingWeapon}, "switch"}, {{sc::ThrowingGrenade}, "throw"}});
	const struct
	{
		const char* name;
		const char* anim;
		int instruction;
		std::vector<StateTableWriter::Transition> transitions;
	} states[] = {
		// a shot fired meanwhile, with rounds left, ends the reload (the HUD's) and leaves the magazine
		{"reload", "stand", sc::NoInstruction,
			{{{sc::Not, sc::Reloading}, "stand"}, {sc::longerThan(campaign::ReloadMs), "reloaded"}}},
		{"reloaded", "stand", sc::Reload, {{{sc::Always}, "reload_end"}}},
		{"reload_end", "stand", sc::EndReload, {{{sc::Always}, "stand"}}},
		{"switch", "stand", sc::NoInstruction, {{sc::longerThan(campaign::SwitchMs), "switched"}}},
		{"switched", "stand", sc::SwitchWeapon, {{{sc::Always}, "switch_end"}}},
		{"switch_end", "stand", sc::EndSwitch, {{{sc::Always}, "stand"}}},
		{"throw", "throw", sc::NoInstruction, {{sc::longerThan(campaign::ThrowMs), "thrown"}}},
		{"thrown", "stand", sc::EndThrow, {{{sc::Always}, "stand"}}},
	};
	for (const auto& st : states)
		w.state(sc::StandState, st.name, campaign::stateRecord(st.anim, st.instruction, 0), st.transitions);
	return w;
}

//! The soldier tipped over sideways about his forward axis by angleAt(share of ms) radians,
//! pivoting on his foot's edge so that he never dips into the floor: his body and, with it, his
//! head and torso, which his name tag and the sight tests follow. Keys every frame of 30 a second
//! over ms (longer frames sample the keys without interpolating) and, held, one past the end: a
//! death played once stops a millisecond short of its length, and must show its last pose there.
std::string bodyPose(const std::function<float(float)>& angleAt, int ms, int holdMs)
{
	namespace lf = levelfiles;
	std::vector<int32_t> times;
	for (int k = 0; k * 1000 / 30 < ms; ++k)
		times.push_back(k * 1000 / 30);
	times.push_back(ms);
	if (holdMs > 0)
		times.push_back(ms + holdMs);
	const float w = (float)lf::SoldierHalfWidth;
	std::vector<float> body, turn, head, torso;
	for (const int32_t t : times)
	{
		const float a = angleAt(ms > 0 ? std::min(1.0f, (float)t / (float)ms) : 1.0f);
		const float c = std::cos(a), sn = std::sin(a);
		// the engine's turn by the quaternion (0, 0, sin a/2, cos a/2) takes (x, y) to
		// (x cos a + y sin a, y cos a - x sin a): up tips toward +x. The turn about the edge (w, 0)
		// he tips over is the turn about his foot moved by (dx, dy).
		const float dx = w - w * c, dy = w * sn;
		const auto turned = [&](std::vector<float>& out, float y) {
			out.insert(out.end(), {y * sn + dx, y * c + dy, 0});
		};
		body.insert(body.end(), {dx, dy, 0});
		turn.insert(turn.end(), {0, 0, std::sin(a / 2), std::cos(a / 2)});
		turned(head, (float)lf::SoldierHeadY);
		turned(torso, (float)lf::SoldierTorsoY);
	}
	BdaeWriter b;
	// the body first: a file's first animation gives its length
	b.animations = {assets::keyed("mesh_soldier", 1, times, body), assets::keyed("mesh_soldier", 5, times, turn),
		assets::keyed("Bip01_Head", 1, times, head), assets::keyed("Torso", 1, times, torso)};
	return b.bytes();
}

//! The match player's walk along (x, z) of its body's frame, as an animation file.
std::string matchWalkAnimation(int speed, float x, float z)
{
	BdaeWriter w;
	w.animations = {campaign::walkMotionKeys(MatchPlayerMotionNode, speed, x, z)};
	return w.bytes();
}

} // namespace

StateTableWriter armsStates()
{
	// unnamed in the data; labelled by the ArmsState they stand for
	StateTableWriter w("match arms", false);
	// an empty magazine does not shoot: the shot itself would count it below zero
	w.state(sc::StandState, "alive", ObjectStateRecord(),
		{{{sc::PlayerDead}, "dead"}, {{sc::And, sc::TriggerPressed, sc::Not, sc::WeaponEmpty}, "shoot"}});
	// the respawn waits for the class, or for the countdown's end in a match
	w.state(sc::OnceState, "dead", ObjectStateRecord(),
		{{{sc::ClassChosen}, "respawn"},
			{{sc::And, sc::MatchRunning, sc::AtLeast, sc::SecondsInState, sc::number(RespawnCountdownSeconds)},
				"respawn"}});
	// the owner's respawn; a client's goes through the host, which may not answer
	w.state(sc::StandState, "respawn", campaign::stateRecord("", sc::Respawn, 0),
		{{{sc::Not, sc::PlayerDead}, "alive"}, {{sc::AtLeast, sc::MsInState, sc::number(RespawnRetryMs)}, "dead"}});
	// one shot of the weapon in hand. The HUD releases the trigger every step and presses it again
	// while the fire button is held: back once the campaign player's time between shots has passed,
	// to fire again while it is pressed, as his gun does
	w.state(sc::StandState, "shoot", campaign::stateRecord("", sc::Shoot, 0),
		{{{sc::PlayerDead}, "dead"}, {{sc::Not, sc::TriggerPressed}, "alive"},
			{sc::longerThan(campaign::ShotMs), "alive"}});
	w.pin("alive", ArmsAlive).pin("dead", ArmsDead).pin("respawn", ArmsRespawn).pin("shoot", ArmsShoot);
	return w;
}

void addArms(MetatypeTableWriter& table, int modelId)
{
	LevelObjectRecord arms = objectrecords::arms("mt" + std::to_string(MatchArmsMetatype), modelId);
	arms.record.stateData = {ArmsStatesId};
	table.entries[MatchArmsMetatype] = arms;
}

StateTableWriter bodyStates()
{
	StateTableWriter w("match body");
	// standing, which also brings a body up that lay dead
	w.state(sc::StandState, "alive", campaign::stateRecord("idle", sc::NoInstruction, 0),
		{{{sc::Not, sc::Above, sc::Health, sc::number(0)}, "dead"}});
	// A player enters a match without health, until his first respawn; the health he has after
	// it, the host's word on every phone, is the only way up: a dead player's stays 0 until then.
	// Asking whether the death has ended stops its loop, and the answer (with the number 0) leads
	// nowhere: the body stays down.
	w.state(sc::OnceState, "dead", campaign::stateRecord("die", sc::NoInstruction, 0),
		{{{sc::And, sc::AnimationEnded, sc::number(0)}, "dead"}, {{sc::Above, sc::Health, sc::number(0)}, "alive"}});
	w.pin("alive", BodyAlive).pin("dead", BodyDead);
	return w;
}

void addBodies(MetatypeTableWriter& table, int bodyModelId)
{
	for (int k = 0; k < ModelIdCount; ++k)
	{
		const int metatype = levelfiles::NetworkMetatype + k;
		while ((int)table.entries.size() <= metatype)
			table.entries.push_back(MetatypeTableWriter::Entry("mt" + std::to_string(table.entries.size()), 0));
		LevelObjectRecord& r = table.entries[metatype];
		r.record.type = 6;
		r.record.modelId = bodyModelId;
		// shootable: sight rays and shots stop on objects of this flag only
		r.record.flags |= 0x8000;
		// killed, he falls and lies there until the respawn
		r.record.stateData = {BodyStatesId};
		r.record.animPrefix = BodyAnimPrefix;
		// the reticle says "on target" over his body, as over the campaign's soldiers
		r.character.autoLockZoneScale = campaign::OnTargetZoneScale;
		// the player's slots: the match sends the weapon a player holds by its slot, and a
		// character without that slot on the other devices would go on holding none
		r.character.weapons = classWeapons();
	}
}

std::vector<levelfiles::LevelFile> mapFiles(std::string& problem)
{
	const levelfiles::LevelIds ids = MapIds();
	std::vector<levelfiles::LevelFile> files = levelfiles::levelFiles(ids, MapFolder, "mp0", &problem);
	// the metatype table and pointer are the first level's, shared by every level; the
	// scripted gate, its lift (an animation known by its name alone) and its beacon stay there
	files.erase(std::remove_if(files.begin(), files.end(),
					[&](const levelfiles::LevelFile& f) {
						return f.id == ids.metatypes || f.id == ids.pointer || f.id == ids.objectiveTree ||
							f.id == ids.gate || f.id == ids.gateStates || f.id == ids.gateOpen ||
							f.id == ids.dope || f.id == ids.beacon;
					}),
		files.end());
	LevelDescriptorWriter d = levelfiles::descriptor(ids);
	d.multiplayer = 1;
	d.objectives = 0;
	d.checkpointNames = {};
	// whatever model each other player of a match of four drew, a network character for it
	d.objectPool = {2, levelfiles::MarkerMetatype, 3, levelfiles::MarkerMetatype};
	for (int k = 0; k < ModelIdCount; ++k)
	{
		d.objectPool.push_back(CharactersPerModel);
		d.objectPool.push_back(levelfiles::NetworkMetatype + k);
	}
	// the grenades the players throw (the ones the other devices throw come from here too) and
	// their blasts
	campaign::addGrenadePools(d);
	// a hall and its side rooms, under roofs
	campaign::layLevel(files, ids, levels::matchMap(), problem);
	campaign::layWeather(files, d, ids, false);
	for (levelfiles::LevelFile& f : files)
		if (f.id == ids.descriptor)
			f.bytes = d.build();
		else if (f.id == ids.objects)
			f.bytes = mapObjects().build();
		else if (f.id == ids.playerBody)
			f.bytes = levelfiles::soldierModel(true, MatchPlayerMotionNode);
	files.push_back({ArmsStatesId, std::string(MapFolder) + "/match_arms_states.bin", armsStates().bytes(problem)});
	files.push_back(
		{PlayerStatesId, std::string(MapFolder) + "/match_player_states.bin", matchPlayerStates().bytes(problem)});
	files.push_back({BodyStatesId, std::string(MapFolder) + "/match_body_states.bin", bodyStates().bytes(problem)});
	// standing, and the fall: a quarter turn that speeds up as a falling body's does
	files.push_back({BodyIdleId, std::string(BodyAnimFolder) + BodyAnimPrefix + "idle.bdae",
		bodyPose([](float) { return 0.0f; }, 1000, 0)});
	files.push_back({BodyFallId, std::string(BodyAnimFolder) + BodyAnimPrefix + "die.bdae",
		bodyPose([](float f) { return 1.5707964f * f * f; }, campaign::DeathMs, campaign::DeathHoldMs)});
	// the walks' and the throw's own folder: a folder's files are one animation set
	const struct
	{
		const char* name;
		float x, z;
	} walks[] = {{"walk", 0, 1}, {"walk_back", 0, -1}, {"walk_left", -1, 0}, {"walk_right", 1, 0}, {"stand", 0, 0}};
	for (int i = 0; i < 5; ++i)
		files.push_back({PlayerWalksId + i, std::string(MatchPlayerAnimFolder) + MatchPlayerAnimPrefix + walks[i].name + ".bdae",
			matchWalkAnimation(WalkSpeed, walks[i].x, walks[i].z)});
	// the throw, standing still, and the script that puts the grenade's leaving on it
	files.push_back({PlayerThrowId, std::string(MatchPlayerAnimFolder) + MatchPlayerAnimPrefix + "throw.bdae",
		matchWalkAnimation(0, 0, 1)});
	AnimScriptWriter script;
	script.anim(std::string(MatchPlayerAnimPrefix) + "throw")
		.event(campaign::ThrowEventMs * 30 / 1000, AnimScriptWriter::THROW_GRENADE);
	files.push_back({PlayerThrowScriptId, MatchPlayerAnimScriptPath, script.build()});
	return files;
}

void addPages(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
		if (p.name == menu::StartPage)
		{
			p.buttons.push_back(labelled(Multiplayer, "MULTI", {command("MPLocalWiFi")}));
			p.buttons.push_back(labelled(Online, "ONLINE", {command("MPKVOP2P")}));
		}

	for (SwfMenuPage& p : movie.pages)
		if (p.name == WaitingPage)
		{
			// a joining client watches its connection while it waits, and may give up: back to
			// the hosts found, searching anew
			p.buttons.push_back(labelled(WaitingBack, "BACK", {command("MPWFStopJoining"), command("PopMenu")}));
			SwfAsm poll;
			poll.getUrl(std::string("FSCommand:MPWFClientWaiting"), std::string());
			p.actions = whilePushed(SwfAsm(), poll);
		}

	for (SwfMenuPage& p : movie.pages)
		if (p.name == ClassPage)
			// the choice is kept through the settings' own round trip: nothing else of them changes
			p.buttons.push_back(labelled(ClassChoice, "INFANTRY",
				{command("selectClass", "Infantry"), command("MPLoadSettings"), command("MPSaveSettings")}));

	SwfMenuPage local = menu::backgroundPage(LocalPage);
	local.texts = {caption("LOCAL MATCH")};
	// the host's settings: the saved ones, on this map, kept and handed to every client
	local.buttons = {labelled(Host, "HOST", {command("MPLoadSettings"), command("MPSaveSettings"), command("MPWFHost")}),
		labelled(Search, "JOIN", {command("MPWFSearch"), command("PushMenu", JoinPage)}),
		labelled(LocalBack, "BACK", {command("PopMenu")})};
	local.actions = matchVariables();
	movie.pages.push_back(local);

	SwfMenuPage join = menu::backgroundPage(JoinPage);
	join.texts = {caption("HOSTS FOUND")};
	for (int i = 1; i <= 4; ++i)
	{
		SwfMenuClip entry = commandmenus::listEntry("srv0" + std::to_string(i));
		entry.x = 40;
		entry.y = 80 + 20 * i;
		join.clips.push_back(entry);
	}
	join.buttons = {labelled(JoinFirst, "JOIN", {command("MPWFJoin", "srv01")}),
		labelled(JoinBack, "BACK", {command("MPWFStopJoining"), command("PopMenu")})};
	join.actions = findServerWhilePushed();
	movie.pages.push_back(join);

	SwfMenuPage login = menu::backgroundPage(OnlineLoginPage);
	login.texts = {caption("ONLINE")};
	login.buttons = {
		labelled(Login, "LOG IN", {command("MPKVOLogin")}), labelled(OnlineBack, "BACK", {command("PopMenu")})};
	movie.pages.push_back(login);
}

SwfMenuButton labelledButton(const menu::Button& b, const char* text, std::vector<SwfMenuCommand> commands)
{
	return labelled(b, text, std::move(commands));
}

SwfMenuText pageCaption(const char* text) { return caption(text); }

std::string whilePushed(const SwfAsm& once, const SwfAsm& poll)
{
	SwfAsm push = once;
	push.pushString("this").getVariable().pushString("onEnterFrame").defineFunction("", {}, poll).setMember();
	SwfAsm pop;
	pop.pushString("this").getVariable().pushString("onEnterFrame").pushUndefined().setMember();
	SwfAsm a;
	a.pushString("this").getVariable().pushString("onPush").defineFunction("", {}, push).setMember();
	a.pushString("this").getVariable().pushString("onPop").defineFunction("", {}, pop).setMember();
	return a.bytes(false);
}

} // namespace multiplayer
} // namespace kvcontent
