#ifndef KV_TOOLS_CONTENT_MULTIPLAYERCONTENT_H_INCLUDED
#define KV_TOOLS_CONTENT_MULTIPLAYERCONTENT_H_INCLUDED

// What a match needs in the pack: the multiplayer map (the first of the match
// set-up's three maps: a hall with its side rooms, tools/content/PackLevels.h,
// two teams' spawn points along the hall and pickups in the side rooms), the
// start menu's multiplayer and online buttons, the local match
// page (host or search), the page listing the hosts found and the online login
// page. Every place and command a test looks at is a constant here.

#include "tools/content/MenuMovie.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelFixtures.h"
#include "tools/writers/StateTableWriter.h"

#include <string>
#include <vector>

namespace kvcontent
{
namespace multiplayer
{

//! The map's descriptor sits where the game looks for the match set-up's first map.
inline kvtest::levelfiles::LevelIds MapIds()
{
	kvtest::levelfiles::LevelIds ids;
	ids.descriptor = 2625;
	ids.level = 2750;
	ids.roomMap = 2751;
	ids.light = 2752;
	ids.floor0 = 2753;
	ids.floor1 = 2754;
	ids.grid0 = 2755;
	ids.grid1 = 2756;
	ids.objects = 2757;
	ids.crate = 2758;
	ids.sky = 2759;
	ids.sun = 2760;
	ids.cameraRig = 2761;
	ids.effect = 2762;
	// the match player's hidden body, which its walks move
	ids.playerBody = 2766;
	// a match has no mission: the descriptor names none and the file is left out
	ids.objectiveTree = 2763;
	return ids;
}

extern const char* const MapFolder;
//! The descriptor's short name, which the match settings hold as "_multiplayerLevel".
extern const char* const MapName;

//! The two teams' spawn points (their value is the team's bit) and the pickups.
struct Place
{
	const char* name;
	int x, z;
	int value;
	//! degrees about y: 0 looks along +z, 180 along -z
	int heading = 0;
};
constexpr int SpawnPointCount = 4;
extern const Place SpawnPoints[SpawnPointCount];
constexpr int PickupCount = 2;
extern const Place Pickups[PickupCount];
//! The score limit and time limit (minutes) the local page sets.
constexpr int ScoreLimit = 3;
constexpr int TimeLimit = 5;

// page names
extern const char* const LocalPage;
extern const char* const JoinPage;
extern const char* const OnlineLoginPage;

//! On the start menu, left and right of its column.
extern const menu::Button Multiplayer;
extern const menu::Button Online;
//! The local page: host a match, look for hosts, back.
extern const menu::Button Host;
extern const menu::Button Search;
extern const menu::Button LocalBack;
//! The join page: the first host found, back.
extern const menu::Button JoinFirst;
extern const menu::Button JoinBack;
//! The page a joining client waits on, and its way back to the join page.
extern const char* const WaitingPage;
extern const menu::Button WaitingBack;
//! On the class page, while dead in a match: the first class, which lets the player back in.
extern const char* const ClassPage;
extern const menu::Button ClassChoice;
//! The online login page.
extern const menu::Button Login;
extern const menu::Button OnlineBack;

//! The match player's first-person arms: the player's arms with the script of a match
//! player's shots, death and return, which the map's player wears.
constexpr int MatchArmsMetatype = 2302;
constexpr int ArmsStatesId = 2764;
enum ArmsState
{
	//! until the player is out of health
	ArmsAlive,
	//! the dead state, under the class page, until a class is chosen or the countdown ran out
	ArmsDead,
	//! asks for the respawn; back to the dead state while it is still refused
	ArmsRespawn,
	//! one shot of the weapon in hand, and another while the trigger stays pressed
	ArmsShoot
};
constexpr int RespawnCountdownSeconds = 10;
constexpr int RespawnRetryMs = 2000;
kvtest::StateTableWriter armsStates();
//! Puts the match's arms, wearing that model, into the shared metatype table.
void addArms(kvtest::MetatypeTableWriter& table, int modelId);
//! A player draws its model id from 0 to 7 when it has chosen none; its character in a match is
//! of metatype 2371 + model id.
constexpr int ModelIdCount = 8;
//! The other players of a match of four may all have drawn one model.
constexpr int CharactersPerModel = 3;
//! Gives the shared metatype table a network character for each model id, with a body to be seen
//! and hit, which the reticle shows on target and which lies down while its player is dead.
void addBodies(kvtest::MetatypeTableWriter& table, int bodyModelId);
//! The network characters' states: alive, or dead from a health of 0 until health comes back with
//! the respawn, the fall played once and held.
constexpr int BodyStatesId = 2774;
//! Their animations: standing, and the fall, over the soldier's death time, to lie on the floor
//! where they fell, held until the respawn.
constexpr int BodyIdleId = 2775, BodyFallId = 2776;
enum BodyState
{
	BodyAlive,
	BodyDead
};
kvtest::StateTableWriter bodyStates();

//! The match player's own states and walks: standing, or walking while the move stick asks a move,
//! each way by its own walk whose root motion moves the player's body; and his throw, with the
//! script that puts a grenade's leaving the hand on it.
constexpr int PlayerStatesId = 2765, PlayerWalksId = 2767, PlayerThrowId = 2772, PlayerThrowScriptId = 2773;
// 2767 to 2771: the four walks and standing
//! The walks' root motion goes this far a second played at their own speed; the game plays them
//! slower or faster by how far the stick is pushed and by the weapon in hand.
constexpr int WalkSpeed = 60;

//! Every file of the map, the metatype table and pointer model left to the first level. A state
//! table that cannot be written leaves its reason in problem.
std::vector<kvtest::levelfiles::LevelFile> mapFiles(std::string& problem);
//! Adds the start menu's two buttons and the three pages to the front end's movie.
void addPages(kvtest::SwfMenuMovie& movie);

//! A page's button with a fixed label, as these pages draw them.
kvtest::SwfMenuButton labelledButton(const menu::Button& b, const char* text, std::vector<kvtest::SwfMenuCommand> commands);
//! A page's title line.
kvtest::SwfMenuText pageCaption(const char* text);
//! A page script: `once` runs when the page is pushed, `poll` every frame while it stays pushed.
std::string whilePushed(const kvtest::SwfAsm& once, const kvtest::SwfAsm& poll);

} // namespace multiplayer
} // namespace kvcontent

#endif
