#ifndef KV_TOOLS_CONTENT_CONTENTPACK_H_INCLUDED
#define KV_TOOLS_CONTENT_CONTENTPACK_H_INCLUDED

// The game's content folder: the resource table ("data/Res.array") with every
// resource the game asks for by id or by name, the files it lists, and the
// save file's defaults ("SaveGame.bin"). The same every time it is made.
//
// Each kind of content is one function of ContentPack that adds its files
// with add (an id in the table's free places) or at (a fixed id); adding a
// record is a line in the function of its kind, adding a kind one function
// called from the constructor.

#include "tools/writers/LevelFixtures.h"

#include <string>
#include <vector>

namespace kvcontent
{

// ids the game asks for by number
constexpr int IntroMovieId = 344;
constexpr int DefaultFontId = 412;
//! the font of every text while the language is Japanese or Russian
constexpr int AsianFontId = 413;
constexpr int FlowId = 1619;
constexpr int TrophiesId = 2638;
//! the campaign's chapters: the first level, then the campaign's two
constexpr int ChaptersId = 2637;
//! the HUD's control trees (normal and left-handed) and its buttons' states
constexpr int HudControlsId = 2640;
constexpr int HudControlsLeftId = 2641;
//! the second control scheme's trees, with a look stick in place of the look pad
constexpr int HudStickControlsId = 2667, HudStickControlsLeftId = 2668;
constexpr int ButtonStatesId = 2642;
//! "btn_sprite", whose image "btn_tga" is found by its name
constexpr int ButtonSpriteId = 2643;
//! "digits_sprite", the counters' digits, whose image "digits_tga" is found by its name
constexpr int DigitsSpriteId = 2665;
//! "reticle_up_sprite", "reticle_down_sprite", "reticle_left_sprite" and "reticle_right_sprite", the
//! reticle's ticks, each with its image "..._tga"
constexpr int ReticleSpriteIds[4] = {2666, 2673, 2674, 2675};
//! what the player carries, pictured on the HUD: "weapons_sprite" (the weapon button's pictures by
//! weapon kind), "slot_marks_sprite", "slots_sprite" and "grenade_picks_sprite", each with its
//! "..._tga" image
constexpr int WeaponSpriteId = 2669, SlotMarkSpriteId = 2670, SlotSpriteId = 2671, GrenadePickSpriteId = 2672;
//! the control-scheme table naming the HUD's control trees
constexpr int ControlSchemesId = 2645;
//! "arrows_sprite", the HUD's damage direction marks, whose image "arrows_tga" is found by its name
constexpr int ArrowSpriteId = 2644;
//! "overlays_sprite" and "flash_sprite", the HUD's damage and flash overlays, each with its image
//! "..._tga"
constexpr int OverlaySpriteId = 2676, FlashSpriteId = 2677;
//! "grenade_marks_sprite" and "flash_grenade_marks_sprite", the HUD's grenade warning marks, each
//! with its image "..._tga"
constexpr int GrenadeMarkSpriteId = 2678, FlashGrenadeMarkSpriteId = 2679;
//! the front end's music; the sounds of "data/audio/sfx" follow it, with
//! consecutive ids as the sound manager needs them
constexpr int MenuMusicId = 3131;
constexpr int ClickSoundId = 3132;
constexpr int SelectSoundId = 3133;
//! the HUD movies of a campaign level and of a match
constexpr int HudMovieId = 3149;
constexpr int MatchHudMovieId = 3150;
constexpr int MenuMovieId = 3151;
// The player's first-person arms model, which the level's arms metatype wears.
constexpr int PlayerArmsModelId = 2290;
//! The arms' camera height over the floor standing, crouched and down after a death, which the
//! dying view reaches over the first half of DyingViewMs.
constexpr int PlayerEyeY = 50, PlayerCrouchEyeY = 28, PlayerDeadEyeY = 6, DyingViewMs = 800;
//! The game stands the arms 23.9 units behind the player and 4.7 to his left (looking level): the
//! camera sits that far ahead and to the right in them, so that the eye is where he stands, in his
//! room, and not in the one behind him at a doorway.
constexpr float PlayerEyeAhead = 23.9f, PlayerEyeRight = 4.7f;
//! The hands hold what the player takes (a grenade leaves the left one) PlayerHandAhead ahead of
//! the eye and PlayerHandDrop below it, PlayerHandSide to either side. The arms turn up and down
//! about their foot: a hand farther out goes under the floor when he looks down as far as he may,
//! and a grenade leaving it falls through the level. These stay above the floor by more than a
//! grenade's size whatever his look.
constexpr int PlayerHandAhead = 4, PlayerHandDrop = 4, PlayerHandSide = 8;
extern const char* const PlayerArmsModelPath;

//! The first level's resources: the level's own files at fixed ids (its descriptor names them),
//! the metatype table and the objective pointer where the game asks for them.
inline kvtest::levelfiles::LevelIds FirstLevelIds()
{
	kvtest::levelfiles::LevelIds ids;
	ids.descriptor = 2700;
	ids.level = 2701;
	ids.roomMap = 2702;
	ids.light = 2703;
	ids.floor0 = 2704;
	ids.floor1 = 2705;
	ids.grid0 = 2706;
	ids.grid1 = 2707;
	ids.objects = 2708;
	ids.crate = 2709;
	ids.sky = 2710;
	ids.sun = 2711;
	ids.objectiveTree = 2712;
	ids.cameraRig = 2713;
	ids.effect = 2714;
	ids.fighterStates = 2715;
	ids.soldier = 2716;
	ids.gate = 2717;
	ids.gateStates = 2718;
	ids.gateOpen = 2719;
	ids.dope = 2720;
	ids.beacon = 2721;
	ids.playerBody = 2722;
	return ids;
}

//! The application flow's states, in order.
enum FlowState
{
	PreloadingState,
	IntroMovieState,
	MainMenuState,
	LoadingState,
	LevelState
};

// paths of the files the tests look at
extern const char* const ResourceTablePath;
extern const char* const SaveFilePath;
extern const char* const LogoPath;
extern const char* const IntroMoviePath;
extern const char* const FlowPath;
extern const char* const MenuMoviePath;
//! The folder of the first level's geometry.
extern const char* const FirstLevelFolder;

//! The save file's defaults: English, no game in progress.
std::string defaultSave();

class ContentPack
{
public:
	struct File
	{
		std::string path;
		std::string bytes;
		//! its resource id; -1 for a file outside the table
		int id;
	};

	//! Makes every file.
	ContentPack();

	//! In the order they are written: the resource table, the listed files by
	//! id, then the files outside the table.
	const std::vector<File>& files() const { return Files; }
	//! The bytes of the file at path; null when the pack has none.
	const std::string* find(const std::string& path) const;
	//! Writes every file below folder, making the folders it needs; false, with
	//! the reason in error, when one cannot be written.
	bool write(const std::string& folder, std::string* error = nullptr) const;

private:
	void logo();
	void introMovie();
	void flow();
	void strings();
	void fonts();
	void sounds();
	void menuMovie();
	void trophies();
	void touchControls();
	void firstLevel();
	void models();
	//! the campaign's files shared by its levels
	void campaign();
	void saveFile();
	void community();
	void playerArms();
	void multiplayerMap();
	void onlineConfig();

	//! A file in the table at the next free id.
	void add(const std::string& path, const std::string& bytes);
	//! A file in the table at a fixed id.
	void at(int id, const std::string& path, const std::string& bytes);
	//! A file outside the table.
	void file(const std::string& path, const std::string& bytes);
	//! Gives the free files their ids and writes the table.
	void finish();

	std::vector<File> Files;
	//! what makes the pack unwritable (two files at one id or short name, a state table that cannot
	//! be written)
	std::string Problem;
};

} // namespace kvcontent

#endif
