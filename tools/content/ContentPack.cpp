#include "tools/content/ContentPack.h"

#include "tools/content/CommunityContent.h"

#include "tools/content/CampaignContent.h"
#include "tools/content/CommunityArt.h"
#include "tools/content/HudArt.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MenuStrings.h"
#include "tools/content/MultiplayerContent.h"
#include "tools/content/OnlineContent.h"
#include "tools/content/PackLevels.h"
#include "tools/content/Pictures.h"
#include "tools/content/PixelFont.h"
#include "tools/content/SceneContent.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/ControlTreeWriter.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/BitmapFontWriter.h"
#include "tools/writers/VidoResourceWriter.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelFixtures.h"
#include "tools/writers/LevelSceneFixtures.h"
#include "tools/writers/ModelFixtures.h"
#include "tools/writers/RoomMapWriter.h"
#include "tools/writers/TgaWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace kvcontent
{

using namespace kvtest;

const char* const ResourceTablePath = "data/Res.array";
const char* const SaveFilePath = "SaveGame.bin";
const char* const LogoPath = "data/corvane.tga";
const char* const IntroMoviePath = "data/movies/intro.mp4";
const char* const FlowPath = "data/flow/app.bin";
const char* const MenuMoviePath = "data/ui/menu.swf";
const char* const FirstLevelFolder = "data/levels/level0";

namespace
{
// a file of the table whose id is given when the pack is finished
const int FreeId = -2;
const int NoId = -1;

const int SampleRate = 22050;
//! samples of a mono IMA ADPCM block of 512 bytes: a sound of whole blocks has no padding
const int ImaBlock = 1017;

StateDataWriter::State state(int type, const char* name, std::vector<std::vector<int32_t>> transitions,
	std::vector<int32_t> extra = {})
{
	StateDataWriter::State s;
	s.type = type;
	s.name = name;
	s.transitions = std::move(transitions);
	s.extra = std::move(extra);
	return s;
}

// A triangle wave of the period (in samples) and height at sample i: integer
// arithmetic, the same on every machine.
int triangle(int i, int period, int height)
{
	const int phase = i % period;
	const int half = period / 2;
	const int rising = phase < half ? phase : period - phase;
	return (4 * height * rising) / period - height;
}

std::string musicLoop()
{
	// two seconds of an arpeggio, four notes of half a second, each fading
	const int periods[4] = {84, 67, 56, 42};
	const int note = SampleRate / 2;
	std::vector<int16_t> samples((size_t)4 * note);
	for (size_t i = 0; i < samples.size(); ++i)
	{
		const int n = (int)(i / note), t = (int)(i % note);
		const int fade = note - t;
		samples[i] = (int16_t)(triangle((int)i, periods[n], 9000) * fade / note +
			triangle((int)i, periods[0] * 2, 3000));
	}
	return wavFile(SampleRate, 1, samples);
}

//! A short decaying tone: length samples of a square (or triangle) wave.
std::vector<int16_t> blip(int length, int period, bool square)
{
	std::vector<int16_t> samples((size_t)length);
	for (int i = 0; i < length; ++i)
	{
		const int wave = square ? ((i / (period / 2)) % 2 ? 12000 : -12000) : triangle(i, period, 12000);
		samples[(size_t)i] = (int16_t)(wave * (length - i) / length);
	}
	return samples;
}
} // namespace

std::string defaultSave()
{
	SaveFileWriter s;
	s.language = 0;
	return s.build();
}

ContentPack::ContentPack()
{
	logo();
	introMovie();
	flow();
	strings();
	fonts();
	sounds();
	menuMovie();
	trophies();
	touchControls();
	firstLevel();
	models();
	campaign();
	saveFile();
	community();
	playerArms();
	multiplayerMap();
	onlineConfig();
	finish();
}

// The preloading state's logo, which the game asks for by its name "corvane_tga".
void ContentPack::logo()
{
	add(LogoPath, tgaFilePixels(PictureWidth, PictureHeight, pictureRgb(logoPixel)));
}

// The movie player of this machine opens the intro by its path and decodes
// nothing: the file stands in for the movie.
void ContentPack::introMovie() { at(IntroMovieId, IntroMoviePath, "Kelvara intro movie\n"); }

// Logos (the preloading state), the intro movie, the front end (menu movie
// 3151) until every page is popped by "StartGame", the level's loading, then
// the level; the level goes back to the front end, or to loading for another
// world or a restart.
void ContentPack::flow()
{
	// condition tokens: -1 is the state's "finished"; 222 to 224 the level's requests
	const int32_t Finished = -1, ToMenu = 222, ChangeWorld = 223, Restart = 224;
	StateDataWriter w;
	w.state(state(10, "preloading", {{Finished, IntroMovieState}}));
	w.state(state(12, "intro", {{Finished, MainMenuState}}, {IntroMovieId}));
	w.state(state(8, "frontend", {{Finished, LoadingState}}, {MenuMovieId}));
	w.state(state(9, "loading", {{Finished, LevelState}}));
	w.state(state(3, "level", {{ToMenu, MainMenuState}, {ChangeWorld, LoadingState}, {Restart, LoadingState}}));
	at(FlowId, FlowPath, w.build());
}

// One language file a language, found by its name "text_<language>_lang".
void ContentPack::strings()
{
	const char* const files[2] = {"data/text/text_en.lang", "data/text/text_fr.lang"};
	for (int language = 0; language < 2; ++language)
	{
		// both tables are also read by index: the game's fixed texts at their ids, the menus'
		// keyed texts in the first table's free indices, the campaign's (level names,
		// objectives) above the second's, an empty text between
		std::vector<LanguageFileWriter::String> menu, byIndex(campaign::CampaignTextBase + campaign::CampaignTextCount);
		for (size_t i = 0; i < byIndex.size(); ++i)
			byIndex[i] = {"STR_" + std::to_string(i), LanguageFileWriter::text8("")};
		for (int i = 0; i < FixedTextCount; ++i)
		{
			const FixedText& f = FixedTexts[i];
			std::vector<LanguageFileWriter::String>& table = f.id >> 16 ? byIndex : menu;
			if (table.size() <= (size_t)(f.id & 0xFFFF))
				table.resize((f.id & 0xFFFF) + 1);
			table[f.id & 0xFFFF] = {f.key, LanguageFileWriter::text8(language == 1 ? f.french : f.english)};
		}
		size_t slot = 0;
		// the menus' keyed texts, and the campaign's that the menus show too (its level choice)
		std::vector<const char*> keys;
		for (int i = 0; i < MenuStringCount; ++i)
			keys.push_back(MenuStrings[i].key);
		for (const campaign::Text& t : campaign::Texts)
			keys.push_back(t.key);
		for (const char* key : keys)
		{
			while (slot < menu.size() && !menu[slot].key.empty())
				++slot;
			if (slot == menu.size())
				menu.emplace_back();
			menu[slot] = {key, LanguageFileWriter::text8(menuText(key, language))};
		}
		for (size_t i = 0; i < menu.size(); ++i)
			if (menu[i].key.empty())
				menu[i] = {"STR_" + std::to_string(i), LanguageFileWriter::text8("")};
		LanguageFileWriter w;
		w.table(MenuTable);
		w.last().strings = menu;
		for (int i = 0; i < campaign::CampaignTextCount; ++i)
		{
			const campaign::Text& t = campaign::Texts[i];
			byIndex[campaign::textId((campaign::CampaignText)i) & 0xFFFF] = {t.key,
				LanguageFileWriter::text8(language == 1 ? t.french : t.english)};
		}
		w.table(campaign::CampaignTable);
		w.last().strings = byIndex;
		add(files[language], w.build());
	}
}

// The fonts the menus' font lookup answers with: 412 for a font without a file
// of its own, 413 for every font in Japanese or Russian. The pack has no text
// in those languages, so 413 holds the same glyphs.
void ContentPack::fonts()
{
	const std::string font = bitmapFontFile(bitmapPixelFont());
	at(DefaultFontId, "data/fonts/font_menu.fnt", font);
	at(AsianFontId, "data/fonts/font_menu_asian.fnt", font);
}

// The sound manager plays the files of "data/audio/sfx" by id, from the lowest
// on, so the sounds keep consecutive ids; their names give their kind ("mus_"
// music, "sfx_" effects) and format. The music and the click are PCM, the
// select sound IMA ADPCM.
void ContentPack::sounds()
{
	at(MenuMusicId, "data/audio/sfx/mus_menu.wav", musicLoop());
	at(ClickSoundId, "data/audio/sfx/sfx_click.wav", wavFile(SampleRate, 1, blip(SampleRate / 20, 16, true)));
	at(SelectSoundId, "data/audio/sfx/sfx_select.wav",
		imaAdpcmWavFile(SampleRate, 1, blip(ImaBlock * 2, 24, false)));
}

void ContentPack::menuMovie()
{
	at(MenuMovieId, MenuMoviePath, menu::movie().build());
	at(HudMovieId, "data/menus/hud.swf", menu::hudMovie().build());
	at(MatchHudMovieId, "data/menus/hud_match.swf", menu::matchHudMovie().build());
}

// Trophies: id, string id (its name), value, unlocked.
void ContentPack::trophies()
{
	at(TrophiesId, "data/trophies.bin", trophyData({{1, TrophyTextIds[0], 0, 0}, {2, TrophyTextIds[1], 0, 0}}));
}

// The first level's geometry; its files find each other by name. "level0.bdae" is the level
// scene of TRAINING's plan (3 x 3 rooms joined by doorways, the far room behind the gate), and
// "level0.room" (short name "level0_room") its room tile map, its rooms in the scene manager's
// order (by their boxes' volumes). It is TRAINING, the first chapter, with the campaign's mission
// for it.
void ContentPack::firstLevel()
{
	const std::string folder = FirstLevelFolder;
	for (const auto& f : scene::sceneFiles())
		add(folder + "/" + f.first, f.second);
	const levelfiles::LevelIds ids = FirstLevelIds();
	// a state table naming a state it lacks (or with a state away from its place) is no pack
	std::string problem;
	std::vector<levelfiles::LevelFile> files = levelfiles::levelFiles(ids, folder, "level0", &problem);
	const plan::Plan& shape = levels::training();
	campaign::layLevel(files, ids, shape, problem, levelfiles::GateX, levelfiles::GateZ);
	LevelDescriptorWriter d = levelfiles::descriptor(ids);
	campaign::addPlayerPools(d);
	// its loading page's title
	d.briefingTitle = campaign::textId(campaign::TextTraining);
	campaign::layWeather(files, d, ids, false);
	for (levelfiles::LevelFile& f : files)
	{
		// its player is the pack's player: he walks, fires, reloads, changes weapons, throws
		// grenades and dies as in every level
		if (f.id == ids.objects)
		{
			LevelObjectWriter o = levelfiles::objects(ids);
			campaign::addTrainingMission(o, ids);
			for (LevelObjectRecord& r : o.objects)
			{
				if (r.record.name == "player")
					campaign::equipPlayer(r);
				// a tag shows a person's name, never an object's id; the reticle says "on target"
				// over a fighter's body
				if (r.record.type == 6)
				{
					const char* shown = campaign::TagName(r.record.name);
					r.character.displayName = shown ? shown : "";
					if (r.record.name != "player")
						r.character.autoLockZoneScale = campaign::OnTargetZoneScale;
				}
				// the fixture's second checkpoint stands on a platform this level has not, and its
				// weapon swap zone on the wall of two rooms: both on this level's ground
				if (r.record.name == "cp_upper")
				{
					r.record.position[1] = 0;
					r.record.position[2] = levelfiles::UpperZ;
				}
				if (r.record.name == "zone_swap")
				{
					r.record.position[0] = levels::TrainingSwapZoneX;
					r.record.position[2] = levels::TrainingSwapZoneZ;
				}
			}
			f.bytes = o.build();
		}
		else if (f.id == ids.playerBody)
			f.bytes = campaign::playerBody();
		// a mission a player can finish, each objective with its text
		else if (f.id == ids.objectiveTree)
			f.bytes = campaign::trainingObjectives().build();
		// every level's objective pointer
		else if (f.id == ids.pointer)
			f.bytes = campaign::pointerModel();
		// the lift of every level's gate, which the campaign's levels find by its name
		else if (f.id == ids.gateOpen)
			f.bytes = levels::gateLift();
		else if (f.id == ids.descriptor)
			f.bytes = d.build();
		at(f.id, f.path, f.bytes);
	}
	const levelfiles::LevelFile end = campaign::trainingEnd(folder, problem);
	at(end.id, end.path, end.bytes);
	if (!problem.empty())
		Problem = problem;
	// the first level trains; the campaign's levels follow it
	at(ChaptersId, "data/levels/chapters.bin", chapterList(campaign::chapters(FirstLevelIds().descriptor)));
}

// The game's character model, its animation files (one folder: the folder is
// the model's animation set) and its spark effect, a scene file.
void ContentPack::models()
{
	const models::ModelFiles paths;
	const std::vector<uint8_t> character = models::character().build();
	add(paths.model, std::string(character.begin(), character.end()));
	const std::vector<std::vector<uint8_t>> animations = models::animationFiles();
	// the last of the fixture's files is no animation: a test's damaged folder
	for (size_t i = 0; i + 1 < animations.size(); ++i)
		add(paths.animations[i], std::string(animations[i].begin(), animations[i].end()));
	add(paths.effect, models::effectFile(20, 40, 300));
}

// The save file lies beside the data, outside the table.
void ContentPack::campaign()
{
	std::string problem;
	for (const levelfiles::LevelFile& f : campaign::files(problem))
		if (f.id < 0)
			add(f.path, f.bytes);
		else
			at(f.id, f.path, f.bytes);
	if (!problem.empty())
		Problem = problem;
}

void ContentPack::saveFile() { file(SaveFilePath, defaultSave()); }

// The HUD's touch controls: "btn_sprite" with its atlas "btn_tga" (the buttons' icons),
// the reticle's four ticks' sprites and images, "digits_sprite" with "digits_tga"
// (the counters' digits, drawn from a typeface: a pack without them is not written), the damage
// marks' "arrows_sprite" with "arrows_tga", the grenade warning's marks, the damage and flash overlays' "overlays_sprite" and
// "flash_sprite" with their images, the weapon button's, the weapon slots' and the
// picked grenade's pictures, the trees of the two control schemes (a look pad, a look stick)
// and their left-handed variants, the buttons' states and the scheme table.
void ContentPack::touchControls()
{
	at(ButtonSpriteId, "data/hud/btn.sprite", touch::buttonSprite());
	add("data/hud/btn.tga", touch::buttonAtlas());
	std::string sprite, atlas, error;
	if (!touch::digits(sprite, atlas, error))
		Problem = "the HUD's digits: " + error;
	at(DigitsSpriteId, "data/hud/digits.sprite", sprite);
	add("data/hud/digits.tga", atlas);
	for (int side = 0; side < hudart::ReticleSides; ++side)
	{
		const std::string name = std::string("data/hud/") + touch::ReticleNames[side];
		at(ReticleSpriteIds[side], name + ".sprite", touch::reticleSprite((hudart::ReticleSide)side));
		add(name + ".tga", touch::reticleAtlas((hudart::ReticleSide)side));
	}
	at(ArrowSpriteId, "data/hud/arrows.sprite", touch::arrowSprite());
	add("data/hud/arrows.tga", touch::arrowAtlas());
	at(OverlaySpriteId, "data/hud/overlays.sprite", touch::overlaySprite());
	add("data/hud/overlays.tga", touch::overlayAtlas());
	at(FlashSpriteId, "data/hud/flash.sprite", touch::flashSprite());
	add("data/hud/flash.tga", touch::flashAtlas());
	at(GrenadeMarkSpriteId, "data/hud/grenade_marks.sprite", touch::grenadeMarkSprite(false));
	add("data/hud/grenade_marks.tga", touch::grenadeMarkAtlas(false));
	at(FlashGrenadeMarkSpriteId, "data/hud/flash_grenade_marks.sprite", touch::grenadeMarkSprite(true));
	add("data/hud/flash_grenade_marks.tga", touch::grenadeMarkAtlas(true));
	const struct
	{
		int id;
		const char* name;
		touch::Carried which;
	} carried[] = {{WeaponSpriteId, "weapons", touch::Carried::Weapons},
		{SlotMarkSpriteId, "slot_marks", touch::Carried::SlotMarks}, {SlotSpriteId, "slots", touch::Carried::Slots},
		{GrenadePickSpriteId, "grenade_picks", touch::Carried::Grenades}};
	for (const auto& c : carried)
	{
		at(c.id, std::string("data/hud/") + c.name + ".sprite", touch::carriedSprite(c.which));
		add(std::string("data/hud/") + c.name + ".tga", touch::carriedAtlas(c.which));
	}
	const touch::HudSprites sprites{ButtonSpriteId, DigitsSpriteId,
		{ReticleSpriteIds[0], ReticleSpriteIds[1], ReticleSpriteIds[2], ReticleSpriteIds[3]}, ArrowSpriteId,
		WeaponSpriteId, SlotMarkSpriteId, SlotSpriteId, GrenadePickSpriteId, OverlaySpriteId, FlashSpriteId,
		GrenadeMarkSpriteId, FlashGrenadeMarkSpriteId};
	const int schemes[2][2] = {{HudControlsId, HudControlsLeftId}, {HudStickControlsId, HudStickControlsLeftId}};
	for (int look = 0; look < 2; ++look)
		for (int left = 0; left < 2; ++left)
			at(schemes[look][left],
				std::string("data/hud/controls_hud") + (look ? "_stick" : "") + (left ? "_left" : "") + ".bin",
				touch::hudTree(left, look, ButtonStatesId, sprites));
	at(ButtonStatesId, "data/hud/controls_button_states.bin",
		touch::buttonStates(0, hudart::Fire, hudart::FireHeld, touch::Press::WhileHeld));
	for (const touch::ActionButton& b : touch::ActionButtons)
		at(b.statesId, std::string("data/hud/controls_") + b.name + "_states.bin",
			touch::buttonStates(b.event, b.rest, b.held,
				&b == &touch::ActionButtons[touch::GrenadeButton] ? touch::Press::HeldChild : touch::Press::OnRelease));
	at(ControlSchemesId, "data/hud/control_schemes.bin",
		controlSchemeTable({HudControlsId, HudStickControlsId}, {HudControlsLeftId, HudStickControlsLeftId}));
}

// The community UI's three packs lie in the content folder, outside the table,
// where it opens them by name; its saved profile and trophy file go into the
// folder "Vido_Data" there, which it does not make itself. Its fonts are drawn
// from the DejaVu faces of Debian's fonts-dejavu-core.
void ContentPack::community()
{
	VidoTypeface face;
	std::string why;
	if (!vidoTypeface(kVidoPackFonts, face, &why))
	{
		Problem = "the community UI's fonts: " + why;
		return;
	}
	// the UI takes its language from the game's: French for a game in French,
	// English for the others
	const VidoSheetWriter menu = community::art::menuSheet(face), flags = community::art::flagSheet(face);
	for (const auto& pack :
		vidoCommunityPacks(&face, {{1, &community::texts()}, {3, &community::frenchTexts()}}, &menu, &flags))
		file(pack.first, pack.second);
	file("Vido_Data/README", "The community UI's saved login profile and trophy file.\n");
}

// The match set-up's first map, its files found by their prefix "mp0".
void ContentPack::multiplayerMap()
{
	std::string problem;
	for (const levelfiles::LevelFile& f : multiplayer::mapFiles(problem))
		at(f.id, f.path, f.bytes);
	if (!problem.empty())
		Problem = problem;
}

// The build's online configuration, read from the working folder, the content's.
void ContentPack::onlineConfig() { file(online::ConfigFile, online::configFile()); }

void ContentPack::add(const std::string& path, const std::string& bytes) { Files.push_back({path, bytes, FreeId}); }

void ContentPack::at(int id, const std::string& path, const std::string& bytes) { Files.push_back({path, bytes, id}); }

void ContentPack::file(const std::string& path, const std::string& bytes) { Files.push_back({path, bytes, NoId}); }

void ContentPack::finish()
{
	std::set<int> taken;
	for (const File& f : Files)
		if (f.id >= 0 && !taken.insert(f.id).second)
			Problem = "two files at resource id " + std::to_string(f.id);
	int next = 0;
	for (File& f : Files)
		if (f.id == FreeId)
		{
			while (taken.count(next))
				++next;
			f.id = next;
			taken.insert(next);
		}

	std::vector<File> listed, outside;
	for (const File& f : Files)
		(f.id >= 0 ? listed : outside).push_back(f);
	std::stable_sort(listed.begin(), listed.end(), [](const File& a, const File& b) { return a.id < b.id; });
	ResourceTableWriter table;
	std::set<std::string> names;
	for (const File& f : listed)
	{
		table.at(f.id, f.path);
		if (!names.insert(ResourceTableWriter::shortNameOf(f.path)).second)
			Problem = "two files with the short name " + ResourceTableWriter::shortNameOf(f.path);
	}
	Files.clear();
	Files.push_back({ResourceTablePath, table.build(), NoId});
	Files.insert(Files.end(), listed.begin(), listed.end());
	Files.insert(Files.end(), outside.begin(), outside.end());
}

const std::string* ContentPack::find(const std::string& path) const
{
	for (const File& f : Files)
		if (f.path == path)
			return &f.bytes;
	return nullptr;
}

bool ContentPack::write(const std::string& folder, std::string* error) const
{
	auto fail = [error](const std::string& why) {
		if (error)
			*error = why;
		return false;
	};
	if (!Problem.empty())
		return fail(Problem);
	for (const File& f : Files)
	{
		const std::string path = folder + "/" + f.path;
		for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
			if (mkdir(path.substr(0, slash).c_str(), 0755) != 0 && errno != EEXIST)
				return fail("cannot make the folder " + path.substr(0, slash) + ": " + std::strerror(errno));
		if (!writeFileBytes(path, f.bytes))
			return fail("cannot write " + path + ": " + std::strerror(errno));
	}
	return true;
}

} // namespace kvcontent
