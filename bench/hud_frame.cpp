// One single-player frame of the level's HUD over the null video driver, which
// counts the images it is asked to draw and draws none: the overlays refreshed,
// the control step with four fingers down (move stick, camera stick, fire and
// crouch), the ally name tags placed over 16 characters in sight, and the
// HUD's drawing with three grenades nearby, a flash fading and damage arrows
// (its movie is neither advanced nor drawn). A second case is one player shot's
// share of the HUD: the targets under the targetter collected nearest first,
// then the roll of where the bullet lands. No library of Debian does this job;
// the figures stand alone.
//
// Instructions, repeatable, under callgrind:
//   SDL_VIDEODRIVER=dummy valgrind --tool=callgrind --instr-atstart=no ./bench_hud_frame --instructions
// runs 10 warm frames, then dumps "frames_100" (100 frames) and "shots_100"
// (100 shots): divide each by 100.
#include "bench/support/GameShell.h"
#include "game/hud/Hud.h"
#include "game/hud/HudCharacterQueries.h"
#include "game/hud/MenuDisplayName.h"
#include "game/hud/MenuEngine.h"
#include "game/hud/MenuManager.h"
#include "game/input/TouchScreenRiruPre.h"
#include "game/objects/Character.h"
#include "game/objects/GameObject.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/text/StringMgr.h"
#include "game/world/World.h"
#include "game/world/WorldDescriptor.h"
#include "tools/writers/ControlTreeWriter.h"
#include "tools/writers/GameplayMenuFixtures.h"
#include "tools/writers/SpriteWriter.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using kvtest::ControlRecord;
using kvtest::ControlState;

const int SpriteId = 2640;
const int StatesId = 2642;
const int TreeId = 2650;
const int Allies = 16;
const int Grenades = 3;
// Fire, and crouch 60 to its left
const int FireX = 420, FireY = 140;

ControlRecord picture(const std::string& name, int x, int y, int anim = 10)
{
	ControlRecord c;
	c.name = name;
	c.x = x;
	c.y = y;
	c.width = c.height = 40;
	c.spriteId = SpriteId;
	c.defaultAnim = anim;
	return c;
}

ControlRecord button(const std::string& name, int x, int y)
{
	ControlRecord b = picture(name, x, y);
	b.acceptsTouch = 1;
	b.automatonId = StatesId;
	return b;
}

ControlRecord digits(const std::string& name, int x, int y, int count)
{
	ControlRecord d = ControlRecord::digits(12, 1, count, 0);
	d.name = name;
	d.x = x;
	d.y = y;
	d.spriteId = SpriteId;
	return d;
}

//! A stick: its container, a base taking the finger and a tip following it.
ControlRecord stick(const std::string& name, int x, int y)
{
	ControlRecord s = ControlRecord::ofType(4);
	s.name = name;
	s.x = x;
	s.y = y;
	s.width = s.height = 100;
	s.rows = {{0, name + "_base", name + "_tip", 50, 0, 0}};
	ControlRecord base = ControlRecord::stickBase(name + "_tip", 50, 10);
	base.name = name + "_base";
	base.width = base.height = 100;
	base.acceptsTouch = 1;
	base.zoneShape = 1;
	base.spriteId = SpriteId;
	ControlRecord tip = ControlRecord::stickTip(name + "_base");
	tip.name = name + "_tip";
	tip.width = tip.height = 20;
	tip.followTouch = tip.snapBack = 1;
	tip.touchSourceName = name + "_base";
	tip.spriteId = SpriteId;
	s.child(base.child(tip));
	return s;
}

// The scheme: sticks, buttons, the reticle, counters, the countdown, the
// overlays and the direction arrows the frame draws.
std::string hudTree()
{
	ControlRecord root = picture("scheme", 0, 0);
	root.spriteId = -1;
	root.width = 480;
	root.height = 320;
	root.child(stick("Thumbstick_move", 70, 250)).child(stick("Thumbstick_camera", 400, 250));
	const char* buttons[] = {"Fire", "crouch", "grenadeThrow", "iron_sight", "PauseButton", "Melee"};
	for (int b = 0; b < 6; ++b)
		root.child(button(buttons[b], FireX - 60 * b, FireY));
	for (int b = 0; b < 4; ++b)
		root.child(button("Action" + std::to_string(b), 60 + 50 * b, 40));
	ControlRecord reticle = ControlRecord::reticle();
	reticle.name = "Reticle";
	reticle.x = 240;
	reticle.y = 160;
	for (const char* arrow : {"reticle_up", "reticle_down", "reticle_left", "reticle_right"})
		reticle.child(picture(arrow, 0, 0, 11));
	root.child(reticle);
	ControlRecord targetter = ControlRecord::reticle();
	targetter.name = "ReticleTargetter";
	targetter.x = 240;
	targetter.y = 160;
	root.child(targetter);
	root.child(digits("active_ammo", 400, 20, 3)).child(digits("active_gun_ammo", 440, 20, 3));
	root.child(digits("num_grenades", 400, 60, 2));
	ControlRecord timer = picture("Timer", 220, 10);
	timer.spriteId = -1;
	timer.child(digits("TimerMin", 220, 10, 2)).child(digits("TimerSec", 250, 10, 2));
	root.child(timer);
	for (const char* name : {"damage_overlay", "flash_overlay", "damage_direction", "grenade_direction",
	                         "flash_grenade_direction", "grenade_selector", "weapon_ammo_full", "ammo_bar"})
		root.child(picture(name, 240, 160));
	return kvtest::controlTree(root);
}

std::string buttonStates()
{
	ControlState rest, held, released;
	rest.animation = 10;
	rest.transitions = {{230, 1}};
	held.animation = 12;
	held.transitions = {{0, 230, 2}};
	released.enterOp = 0;
	released.enterArg = 3;
	released.transitions = {{250, 0}};
	return kvtest::controlStates({rest, held, released});
}

std::string hudMovie()
{
	kvtest::SwfMenuMovie m;
	m.pages = kvtest::gameplaymenus::hudPages();
	return m.build();
}

std::string strings()
{
	kvtest::LanguageFileWriter language;
	language.table("Level");
	for (int i = 0; i < 10; ++i)
		language.string("l" + std::to_string(i), kvtest::LanguageFileWriter::text8("l" + std::to_string(i)));
	return language.build();
}

// Heads projected straight onto the screen, everyone in sight.
class FlatProjection : public HudCharacterQueries
{
public:
	ruv::core::vector2df GetScreenPosition(World*, const ruv::core::vector3df& p) const override
	{
		return p.Z < 0 ? ruv::core::vector2df(-1, -1) : ruv::core::vector2df(p.X + 240, 300 - p.Y);
	}
	bool TestLineOfSight(const Character&, const Character&, GameObject*& hit) const override
	{
		hit = nullptr;
		return true;
	}
	bool HasHealthBar(const Character&) const override { return true; }
};

struct Level
{
	Level()
	    : Shell({{-1, "data/text_en_lang", strings()},
	             {412, "data/font.ttf", std::string()},
	             {SpriteId, "data/hud_hud.sprite", kvtest::SpriteWriter::cells(13, 16).build(true)},
	             {-1, "data/hud_hud.tga", kvtest::SpriteWriter::cellAtlas({13, {{200, 100, 50}}}, 16)},
	             {StatesId, "data/hud_states.bin", buttonStates()},
	             {Hud::SchemeTableResource, "data/hud_schemes.bin", kvtest::controlSchemeTable({TreeId}, {TreeId})},
	             {TreeId, "data/hud_tree.bin", hudTree()},
	             {Hud::SinglePlayerMovie, "data/hud.swf", hudMovie()}})
	{
		std::remove("data/font.ttf");
		if (symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "data/font.ttf") != 0)
			std::abort();
		StringMgr::Get()->SetLanguage(LANGUAGE_EN);
		GameSettings::GetInstance()->ControlScheme = 0;
		GameSettings::GetInstance()->LeftHanded = false;
		HudCharacterQueries::Register(&Queries);
		Menus = new MenuManager();
		Place = new World(None, -1);
		Place->objects = new GameObjectManager(*Place);
		TheHud = new Hud();
		TheHud->LoadBeforeWorld(false);
		TheHud->LoadAfterWorld(*Place);
		if (!TheHud->Engine || TheHud->Engine->Size() != 1)
			std::abort();
		Player = character("player", 0, 0);
		// in a fan ahead of the player, inside the tags' cone
		for (int i = 0; i < Allies; ++i)
			Crowd.push_back(
				character(("ally" + std::to_string(i)).c_str(), -150.0f + 20.0f * (float)i, 300.0f + 15.0f * (float)i));
		Place->CacheAllCharacters();
		// a gun whose aiming cone covers 80 by 80 around the targetter, reaching every ally
		Gun.ConeRadius = 40;
		Gun.ShootRange = 100000;
		Gun.HeadHitRange = 100000;
		Player->MountedWeapon = &Gun;
		Player->Mounted = true;
		TheHud->AttachCharacter(Player);
		TheHud->RefreshDisplayNamesBank();
		for (int i = 0; i < Grenades; ++i)
		{
			GameObject* g = new GameObject();
			g->SetPosition(ruv::core::vector3df(100.0f * (float)(i - 1), 0, 200));
			Thrown.push_back(g);
			TheHud->AddGrenadeInProximity(g);
		}
		TheHud->StartTimer(90500);
		// four fingers: the two sticks, fire and crouch
		const int points[4][2] = {{70, 250}, {400, 250}, {FireX, FireY}, {FireX - 60, FireY}};
		for (int f = 0; f < 4; ++f)
			Shell.App->touchBegan((ruv::s16)points[f][0], (ruv::s16)points[f][1], f);
		Shell.App->GetTouchScreen()->update(Now);
	}
	~Level()
	{
		TheHud->AttachCharacter(nullptr);
		Player->MountedWeapon = nullptr;
		Player->Mounted = false;
		delete TheHud;
		delete Place;
		for (GameObject* g : Thrown)
			delete g;
		delete Menus;
		HudCharacterQueries::Register(nullptr);
	}

	int tagsShown() const
	{
		int n = 0;
		for (const MenuDisplayName::CharacterTag& t : TheHud->NamePage->GetTags())
			n += t.instance != nullptr && t.visible;
		return n;
	}

	Character* character(const char* name, float x, float z)
	{
		Character* c = new Character(Place);
		c->SetName(name);
		c->SetPosition(ruv::core::vector3df(x, 0, z));
		c->Faction = Character::FACTION_GOOD;
		c->HeadNode = true;
		Place->objects->Add(c);
		return c;
	}

	void frame()
	{
		const int step = Frame++;
		const int d = step % 8 - 4;
		Shell.App->touchMoved((ruv::s16)(70 + d * 5), (ruv::s16)(250 - d * 3), 0);
		Shell.App->touchMoved((ruv::s16)(400 + d * 4), (ruv::s16)250, 1);
		Shell.App->GetTouchScreen()->update(Now += 33);
		if (step % 30 == 0)
		{
			TheHud->Flash();
			TheHud->DamageDirectionAdd((float)(step % 360));
			TheHud->DamageOverlay_Hit();
		}
		TheHud->RefreshOverlays(33);
		TheHud->RefreshDamageDirection(33);
		TheHud->UpdateControls(33, false);
		TheHud->UpdateGrenadesInProximity(33);
		TheHud->UpdateTimer(33);
		TheHud->NamePage->Update(33);
		TheHud->Render();
	}

	//! The sixteen allies as this frame's screen targets: boxes of 30 by 60 in a row across the
	//! targetter, five of them under it.
	void aimAtCrowd()
	{
		Hud& h = *TheHud;
		h.ClearScreenTargets();
		for (int i = 0; i < Allies; ++i)
		{
			Hud::LockTarget t;
			t.object = Crowd[i];
			t.x0 = 240.0f - 8.0f * Allies + 16.0f * (float)i;
			t.x1 = t.x0 + 30;
			t.y0 = 130;
			t.y1 = 190;
			t.pointCount = 1;
			h.AddScreenTarget(t);
		}
	}

	//! One shot's share of the HUD: the targets under the targetter, then the roll.
	GameObject* shot()
	{
		TheHud->PrepareShoot();
		bool head = false;
		return TheHud->ShootRoll(head);
	}

	kvbench::GameShell Shell;
	Weapon Gun;
	FlatProjection Queries;
	WorldDescriptor None;
	MenuManager* Menus = nullptr;
	World* Place = nullptr;
	Hud* TheHud = nullptr;
	Character* Player = nullptr;
	std::vector<GameObject*> Thrown;
	std::vector<Character*> Crowd;
	int Now = 1000;
	int Frame = 0;
};

Level& level()
{
	static Level l;
	return l;
}

void BM_Frame(benchmark::State& state)
{
	Level& l = level();
	const uint64_t images = l.Shell.Images();
	for (auto _ : state)
		l.frame();
	state.counters["draws/frame"] =
		static_cast<double>(l.Shell.Images() - images) / static_cast<double>(state.iterations());
}

void BM_Shot(benchmark::State& state)
{
	Level& l = level();
	l.aimAtCrowd();
	std::srand(7);
	int hits = 0;
	for (auto _ : state)
		hits += l.shot() != nullptr;
	state.counters["hits/shot"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

int countInstructions()
{
	Level& l = level();
	for (int i = 0; i < 10; ++i)
		l.frame();
	const uint64_t images = l.Shell.Images();
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		l.frame();
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("frames_100");
	std::printf("100 frames: %d allies, %d grenades, 4 fingers, %.1f images drawn a frame, %d name tags shown; "
	            "divide the dump's instructions by 100\n",
	            Allies, Grenades, (double)(l.Shell.Images() - images) / 100.0,
	            l.tagsShown());
	l.aimAtCrowd();
	std::srand(7);
	l.shot();
	int hits = 0;
	CALLGRIND_ZERO_STATS;
	CALLGRIND_START_INSTRUMENTATION;
	for (int i = 0; i < 100; ++i)
		hits += l.shot() != nullptr;
	CALLGRIND_STOP_INSTRUMENTATION;
	CALLGRIND_DUMP_STATS_AT("shots_100");
	std::printf("100 shots (PrepareShoot and ShootRoll over %d screen targets): %d hits; divide the dump's "
	            "instructions by 100\n",
	            Allies, hits);
	return 0;
}
} // namespace

int main(int argc, char** argv)
{
	level(); // set up before any timing
	if (argc > 1 && std::strcmp(argv[1], "--instructions") == 0)
		return countInstructions();
	benchmark::RegisterBenchmark("Frame/hud", BM_Frame);
	benchmark::RegisterBenchmark("Shot/hud", BM_Shot);
	benchmark::Initialize(&argc, argv);
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
