// The campaign played in-process on the content pack: from the start menu through the
// campaign's level choice into its first level, then only touches: the move stick walks the
// player through the door zone, the look pad turns him toward the first enemy, the fire button
// shoots until it dies; its objective completes, the checkpoint saves, the exit ends the level
// on its results page and the save file records it. Each step is left as a PNG picture.
// Then the kelvara program replays the same touches from an input script on the same virtual
// time: its save file is the same, byte for byte, and so are its frames at each step.
// Without the fight, the exit does not end the level. TRAINING, the first chapter, is played from
// the start menu's PLAY button to the next chapter, its grenades bursting in sight.

#include "tests/e2e/GameE2EFixture.h"
#include "tests/e2e/ScriptSteps.h"
#include "tests/support/ChildProcess.h"

#include "engine/scene/ICameraSceneNode.h"
#include "swf/playback/character.h"

#include "game/app/LoadingState.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/Hud.h"
#include "game/hud/HudCharacterQueries.h"
#include "game/hud/MenuDisplayName.h"
#include "game/touch_controls/MenuControl.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectList.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Objective.h"
#include "game/objects/ObjectiveEngine.h"
#include "game/objects/Weapon.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/text/StringMgr.h"
#include "game/world/LevelStats.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/SceneRoom.h"
#include "game/world/World.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/HudArt.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/MenuStrings.h"
#include "tools/content/OptionsPage.h"
#include "tools/content/PixelFont.h"
#include "tools/content/TouchControls.h"
#include "tools/writers/GameDataWriter.h"
#include "tools/writers/LevelSceneFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <sys/wait.h>

namespace
{

using namespace kve2e;
namespace camp = kvcontent::campaign;
namespace lf = kvtest::levelfiles;
namespace plan = kvcontent::plan;

// the HUD's controls on the landscape screen
// how far a finger pushes the move stick
const int CampaignStickReach = 30;
const int PadX = 250, PadY = 90;
const int FireX = 420, FireY = 250;

// a person's hand on the touch screen: a finger slides FingerSpeed pixels a second at most, a tap
// stays down TapMs, and the first shot waits until the enemy has been on the screen OnSightMs
const int FingerSpeed = 240, TapMs = 300, OnSightMs = 500;
// the same at the steps of the tests that keep the game's own (100 ms)
const int TapFrames = TapMs / (int)FrameMs;

Rgb rgbOf(uint32_t colour) { return Rgb{(uint8_t)(colour & 0xFF), (uint8_t)((colour >> 8) & 0xFF), (uint8_t)((colour >> 16) & 0xFF)}; }

class CampaignE2E : public GameE2EFixture
{
protected:
	//! The signed angle (radians) from the player's heading to the point, on the ground: positive
	//! toward the player's +x, which the view shows on its left.
	static float angleTo(float x, float z)
	{
		const Character* player = Gameplay::GetPlayer();
		const ruv::core::vector3df p = player->GetPosition();
		const float h = player->GetRotation().Y;
		const float fx = -std::sin(h), fz = std::cos(h);
		const float dx = x - p.X, dz = z - p.Z;
		// right of forward (fx, fz) is (fz, -fx)
		return std::atan2(dx * fz - dz * fx, dx * fx + dz * fz);
	}

	//! Holds the move stick toward the point until the player stands within reach of it;
	//! false when limit frames pass first.
	bool walkTo(float x, float z, float reach, int limit)
	{
		mouse(SDL_MOUSEBUTTONDOWN, StickX, kvtest::script::MoveStickY);
		frame();
		bool arrived = false;
		for (int i = 0; i < limit && !arrived; ++i)
		{
			const ruv::core::vector3df p = Gameplay::GetPlayer()->GetPosition();
			const float dx = x - p.X, dz = z - p.Z;
			if (std::sqrt(dx * dx + dz * dz) <= reach)
			{
				arrived = true;
				break;
			}
			// the stick's up is the view's forward, its right the view's right: a point at a
			// positive angle lies on the view's left
			const float a = angleTo(x, z);
			motion(StickX - (int)std::lround(CampaignStickReach * std::sin(a)),
				kvtest::script::MoveStickY - (int)std::lround(CampaignStickReach * std::cos(a)));
			frame();
		}
		mouse(SDL_MOUSEBUTTONUP, StickX, kvtest::script::MoveStickY);
		frame();
		return arrived;
	}

	//! walkTo (x, z) through the doorways on the way there, each straight across.
	bool walkThrough(float x, float z, float reach, int limit)
	{
		for (const kvcontent::plan::Point& w : wayTo(x, z))
			if (!walkTo(w.x, w.z, 4, limit))
				return false;
		return walkTo(x, z, reach, limit);
	}

	//! Drags the look pad by dx pixels sideways (and dy down) over a few frames.
	void drag(int dx, int dy = 0)
	{
		mouse(SDL_MOUSEBUTTONDOWN, PadX, PadY);
		frame();
		for (int step = 1; step <= 3; ++step)
		{
			motion(PadX + dx * step / 3, PadY + dy * step / 3);
			frame();
		}
		mouse(SDL_MOUSEBUTTONUP, PadX + dx, PadY + dy);
		frame();
	}

	//! The middle column of the character's box on the screen as the HUD sees it; -1 when the HUD
	//! has no box for it.
	static int columnOf(Character* c)
	{
		const Hud& hud = *Gameplay::s_instance->m_hud;
		for (int i = 0; i < hud.ScreenTargetsUsed; ++i)
			if (hud.ScreenTargets[i].object == c)
				return (int)std::lround((hud.ScreenTargets[i].x0 + hud.ScreenTargets[i].x1) / 2);
		return -1;
	}

	//! Turns the view with the look pad until the character stands in the middle of the screen.
	bool aimAt(Character* c, int tolerance, int limit)
	{
		const int middle = WindowHeight / 2;
		// off the screen, the view turned toward where he stands first, as a player who knows does
		for (int i = 0; i < 8 && columnOf(c) < 0; ++i)
			drag(angleTo(c->GetPosition().X, c->GetPosition().Z) > 0 ? -60 : 60);
		const int before = columnOf(c);
		if (before < 0)
			return false;
		// the pad's turn for a drag, measured once, in screen columns a pixel of drag
		drag(20);
		const int after = columnOf(c);
		const float perPixel = after < 0 ? 0.0f : (float)(after - before) / 20;
		if (std::fabs(perPixel) < 0.05f)
			return false;
		for (int i = 0; i < limit; ++i)
		{
			const int column = columnOf(c);
			if (column < 0)
				return false;
			if (std::abs(column - middle) <= tolerance)
				return true;
			const int pixels = (int)std::lround((middle - column) / perPixel);
			drag(std::max(-60, std::min(60, pixels)));
		}
		return std::abs(columnOf(c) - middle) <= tolerance;
	}

	void tapAt(int x, int y)
	{
		mouse(SDL_MOUSEBUTTONDOWN, x, y);
		frame();
		mouse(SDL_MOUSEBUTTONUP, x, y);
		frame();
	}

	//! Pixels near the middle of the screen in one of the reticle's colours (the frame's 16 bits round
	//! them a little).
	static int reticlePixels(const std::vector<kvtest::RGBA>& view)
	{
		int n = 0;
		for (int k = 0; k < kvcontent::hudart::ReticleLevels; ++k)
		{
			const uint8_t* c = kvcontent::hudart::ReticleInk[k];
			// a colour two levels share counted once
			if (k == 0 || std::memcmp(c, kvcontent::hudart::ReticleInk[k - 1], 3) != 0)
				n += countNear(view, Rgb{c[0], c[1], c[2]}, WindowHeight / 2, WindowWidth / 2, 30, 12);
		}
		return n;
	}

	//! The rounds the HUD's counter shows, read from the frame's pixels.
	static int shownRounds(const std::vector<kvtest::RGBA>& view)
	{
		return kvtest::script::readCounter([&view](int x, int y) { return screenPixel(view, x, y); },
			kvcontent::touch::RoundsX, kvcontent::touch::RoundsY, kvcontent::touch::RoundsDigits);
	}

	//! Pixels of the frame within tolerance of the colour inside the box around (x, y).
	static int countNear(const std::vector<kvtest::RGBA>& view, const Rgb& colour, int x, int y, int half, int tolerance)
	{
		int n = 0;
		for (int py = y - half; py <= y + half; ++py)
			for (int px = x - half; px <= x + half; ++px)
				if (px >= 0 && py >= 0 && px < WindowHeight && py < WindowWidth &&
					near(screenPixel(view, px, py), colour, tolerance))
					++n;
		return n;
	}

	//! The rows of the frame that show the soldiers' colour (the frame's 16 bits round it a little)
	//! within half columns of the column: how high a soldier drawn there stands on the screen.
	static int soldierRows(const std::vector<kvtest::RGBA>& view, int column, int half)
	{
		int rows = 0;
		for (int y = 0; y < WindowWidth; ++y)
			for (int x = std::max(0, column - half); x <= std::min(WindowHeight - 1, column + half); ++x)
				if (near(screenPixel(view, x, y), rgbOf(lf::SoldierColor), 10))
				{
					++rows;
					break;
				}
		return rows;
	}

	//! Pixels of the frame within tolerance of the colour in the rectangle x0..x1, y0..y1 (ends
	//! excluded), and the columns from the leftmost to the rightmost of them.
	static int countIn(const std::vector<kvtest::RGBA>& view, const Rgb& colour, int x0, int y0, int x1, int y1,
		int tolerance, int* extent = nullptr)
	{
		int n = 0, left = x1, right = x0 - 1;
		for (int py = y0; py < y1; ++py)
			for (int px = x0; px < x1; ++px)
				if (near(screenPixel(view, px, py), colour, tolerance))
				{
					++n;
					left = std::min(left, px);
					right = std::max(right, px);
				}
		if (extent)
			*extent = right >= left ? right - left + 1 : 0;
		return n;
	}

	//! The damage mark of the sector in the frame shot, over the frame before it, behind (the same
	//! view without it): most of its pixels show its colours at the alpha of its timer over what
	//! lies there, and its outline or its fill stands out from that, whatever its colour.
	static void expectMarkShown(const std::vector<kvtest::RGBA>& shot, const std::vector<kvtest::RGBA>& behind,
		int sector, int timer)
	{
		namespace art = kvcontent::hudart;
		const art::Placed mark = art::damageMarks()[sector];
		const int alpha = std::min(255, timer * 255 / 1000);
		const auto mix = [alpha](int top, int bottom) { return (uint8_t)(bottom + (top - bottom) * alpha / 255); };
		int pixels = 0, shown = 0, edge = 0, edgeApart = 0, fill = 0, fillApart = 0;
		Rgb under{0, 0, 0};
		for (int y = 0; y < mark.picture.height; ++y)
			for (int x = 0; x < mark.picture.width; ++x)
			{
				const uint8_t* c = mark.picture.at(x, y);
				// the whole pixels, not the smoothed rim
				if (c[3] < 255)
					continue;
				const int sx = 240 + mark.left + x, sy = 160 + mark.top + y;
				under = screenPixel(behind, sx, sy);
				const Rgb got = screenPixel(shot, sx, sy);
				++pixels;
				// the patrol's name tag over its head in the reticle may lie across the mark: its
				// white letters stand for the mark's pixels they cover
				shown += near(got, Rgb{mix(c[0], under.r), mix(c[1], under.g), mix(c[2], under.b)}, 24) ||
					near(got, Rgb{255, 255, 255}, 40);
				const bool isEdge = std::memcmp(c, art::MarkEdge, 3) == 0;
				const bool apart = std::abs(got.r - under.r) + std::abs(got.g - under.g) + std::abs(got.b - under.b) >= 150;
				(isEdge ? edge : fill) += 1;
				(isEdge ? edgeApart : fillApart) += apart;
			}
		EXPECT_GT(shown, pixels * 3 / 4) << "the mark of sector " << sector << " at alpha " << alpha;
		EXPECT_TRUE((edge > 0 && edgeApart >= edge * 9 / 10) || (fill > 0 && fillApart >= fill * 9 / 10))
			<< "the mark stands out from what lies behind it (" << describe(under) << " at its last pixel): "
			<< edgeApart << " of " << edge << " pixels of its outline, " << fillApart << " of " << fill
			<< " of its fill";
	}

	//! The results page in the language: each figure's caption and the next button's label say
	//! their words, drawn in white where the page puts them, as wide as their letters.
	void expectResultsIn(int language, const std::vector<kvtest::RGBA>& view)
	{
		const kvtest::SwfMenuMovie movie = kvcontent::menu::hudMovie();
		const kvtest::SwfMenuPage* page = nullptr;
		for (const kvtest::SwfMenuPage& p : movie.pages)
			if (p.name == camp::ResultsPage)
				page = &p;
		ASSERT_NE(page, nullptr);
		const auto expectDrawn = [&](const std::string& words, int x, int y, int width, int height, const char* what) {
			int extent = 0;
			EXPECT_GT(countIn(view, Rgb{255, 255, 255}, x, y, x + width, y + height, 60, &extent), 4 * (int)words.size())
				<< what;
			EXPECT_GE(extent, 4 * ((int)words.size() - 1)) << what << ": " << words;
			EXPECT_LE(extent, 14 * (int)words.size()) << what << ": " << words;
		};
		int captions = 0;
		for (const kvtest::SwfMenuText& t : page->texts)
			for (const camp::Result& r : camp::Results)
				if (t.name == std::string(r.figure) + camp::ResultCaptionSuffix)
				{
					const std::string words = kvcontent::menuText(r.key, language);
					EXPECT_EQ(text(std::string(camp::ResultsPage) + "." + t.name), words);
					expectDrawn(words, t.x, t.y, t.width, t.height, r.figure);
					++captions;
				}
		EXPECT_EQ(captions, camp::ResultCount) << "every figure has its caption";
		for (const kvtest::SwfMenuButton& b : page->buttons)
			if (b.name == camp::ResultsNext)
			{
				const std::string words = kvcontent::menuText(camp::ResultsNextKey, language);
				EXPECT_EQ(text(std::string(camp::ResultsPage) + "." + b.name + ".label"), words);
				expectDrawn(words, b.x, b.y, b.width, b.height, b.name.c_str());
			}
	}

	//! The start menu's campaign button, the first level from the level choice, its loading page's
	//! button; the level runs once this returns.
	void startTheFirstLevel() { startLevel(0); }

	//! From the campaign button through the level's button to the level, running.
	void startLevel(int index)
	{
		tap(camp::Campaign);
		ASSERT_NO_FATAL_FAILURE(waitForPage(camp::LevelChoicePage));
		ASSERT_NO_FATAL_FAILURE(startThrough(camp::LevelButtons[index]));
	}

	//! A button that loads a level, then the loading page's button; the level runs once this
	//! returns.
	void startThrough(const kvcontent::menu::Button& button)
	{
		tap(button);
		ASSERT_NE(runUntil<LoadingState>(20), nullptr);
		frame();
		ASSERT_NO_FATAL_FAILURE(startFromTheLoadingPage());
	}

	//! From the program's start through its start menu to the level of that button, running.
	void fromTheStartToLevel(int index)
	{
		ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
		ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));
		ASSERT_NO_FATAL_FAILURE(startLevel(index));
	}
	void fromTheStartToTheFirstLevel() { fromTheStartToLevel(0); }

	//! The loading page's button; the level runs once this returns.
	void startFromTheLoadingPage()
	{
		tapAt(240, 280);
		Gameplay* level = runUntil<Gameplay>(10);
		ASSERT_NE(level, nullptr) << "the loading page's button starts the level";
		for (int i = 0; i < 5; ++i)
			frame();
		ASSERT_TRUE(level->m_world->IsReallyStarted());
	}

	//! The grenade's blast in play; null when none is.
	static GameObject* blastInPlay()
	{
		IterationConditionMetatype blast(camp::BlastMetatype);
		GameObject* found[camp::BlastsInPool];
		int n = 0;
		world().GetObjects()->FillList(&blast, camp::BlastsInPool, found, n, false);
		return n ? found[0] : nullptr;
	}

	//! Pixels of the blast's colour (the frame's 16 bits round it a little) around where the point
	//! shows on the screen.
	static int blastPixelsAround(const std::vector<kvtest::RGBA>& view, const ruv::core::vector3df& at)
	{
		const ruv::core::vector2df p = HudCharacterQueries::Get().GetScreenPosition(&world(), at);
		const kvcontent::Rgb c = camp::BlastColour;
		return countNear(view, Rgb{c.r, c.g, c.b}, (int)p.X, (int)p.Y, 60, 12);
	}

	//! A tap on the grenade button held as a person's is; then frames until its blast is in play
	//! (at most limit): the blast, or null.
	GameObject* throwGrenade(int limit)
	{
		const kvcontent::touch::ActionButton& button =
			kvcontent::touch::ActionButtons[kvcontent::touch::GrenadeButton];
		mouse(SDL_MOUSEBUTTONDOWN, button.x, button.y);
		for (int i = 0; i < TapFrames; ++i)
			frame();
		mouse(SDL_MOUSEBUTTONUP, button.x, button.y);
		for (int i = 0; i < limit && !blastInPlay(); ++i)
			frame();
		return blastInPlay();
	}

	//! The objective line shows the campaign's text in the language: its words, drawn in white in
	//! its field as wide as its letters.
	void expectObjectiveLine(camp::CampaignText t, int language)
	{
		const std::string words = language ? camp::Texts[t].french : camp::Texts[t].english;
		ASSERT_FALSE(words.empty());
		EXPECT_EQ(text("HUD.text_obj_dialog"), words);
		namespace m = kvcontent::menu;
		int extent = 0;
		EXPECT_GT(countIn(surface(), Rgb{255, 255, 255}, m::BriefingX, m::BriefingY, m::BriefingX + m::BriefingWidth,
					  m::BriefingY + m::ObjectiveHeight, 60, &extent),
			4 * (int)words.size())
			<< words;
		EXPECT_GE(extent, 4 * ((int)words.size() - 1)) << words;
		EXPECT_LE(extent, 14 * (int)words.size()) << words;
	}

	//! How far (radians) the objective arrow's tip turns from the way from the camera to the target,
	//! on the ground.
	static float pointerMiss(GameObject* target)
	{
		SceneObject* arrow = world().objectivePointer;
		if (!arrow || !arrow->root->isVisible())
			return 10;
		ruv::core::vector3df tip(0, 0, -1);
		arrow->root->getAbsoluteTransformation().rotateVect(tip);
		const ruv::core::vector3df eye = world().GetSceneManager()->getActiveCamera()->getAbsolutePosition();
		const float want = std::atan2(target->GetPosition().Z - eye.Z, target->GetPosition().X - eye.X);
		return std::fabs(std::remainder(std::atan2(tip.Z, tip.X) - want, 6.2831853f));
	}

	//! The play so far replayed by the program, laid out as the build lays it out with a pack of its
	//! own, from its recording on the same frame step, to its quit at the next frame; its save file
	//! in save. The script is left beside the grabs.
	void replay(std::string& save)
	{
		const std::string folder = kvtest::makeTempDir();
		ASSERT_EQ(mkdir((folder + "/game").c_str(), 0755), 0);
		const std::string program = folder + "/game/kelvara", content = folder + "/game/content/";
		ASSERT_EQ(symlink(KV_KELVARA_PROGRAM, program.c_str()), 0);
		std::string error;
		ASSERT_TRUE(kvtest::putContentPack(content, &error)) << error;
		const std::string script = std::string(KV_E2E_OUTPUT_DIR) + "/campaign_script.txt";
		ASSERT_TRUE(kvtest::writeFileBytes(script,
			kvtest::script::inTimeOrder(Recording + std::to_string(Frames * StepMs) + " quit\n")));
		kvtest::ChildProcess game;
		ASSERT_TRUE(game.start(program,
			{{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"KELVARA_INPUT_SCRIPT", script},
				{"KELVARA_FIXED_STEP", std::to_string(StepMs)}, {"KELVARA_NO_PEERS", "1"}},
			folder + "/out.txt", folder + "/err.txt"));
		EXPECT_TRUE(game.finish(kvtest::script::ScriptedRunLimitMs)) << "the script's quit ends the program";
		ASSERT_TRUE(WIFEXITED(game.status()) && WEXITSTATUS(game.status()) == 0) << game.output() << game.errors();
		EXPECT_EQ(kvtest::sanitizerReportIn(game.errors()), "") << game.errors();
		save = kvtest::readFileBytes(content + kvcontent::SaveFilePath);
		kvtest::removeTree(folder);
	}

	//! The objective arrow's pixels (its tip's and its shaft's colours) in the frame's upper half
	//! that lie where the HUD draws one of its marks around the reticle: a hit mark or a grenade's
	//! warning, of either kind, their opaque pixels placed about the screen's middle.
	static int arrowUnderMarks(const std::vector<kvtest::RGBA>& view)
	{
		namespace art = kvcontent::hudart;
		std::vector<art::Placed> marks = art::damageMarks();
		for (const bool flash : {false, true})
			for (art::Placed& m : art::grenadeMarks(flash))
				marks.push_back(m);
		std::set<std::pair<int, int>> covered;
		for (const art::Placed& m : marks)
			for (int y = 0; y < m.picture.height; ++y)
				for (int x = 0; x < m.picture.width; ++x)
					if (m.picture.at(x, y)[3] > 0)
						covered.insert({WindowHeight / 2 + m.left + x, WindowWidth / 2 + m.top + y});
		int n = 0;
		for (const auto& p : covered)
		{
			const Rgb c = screenPixel(view, p.first, p.second);
			n += p.second < WindowWidth / 2 &&
				(near(c, rgbOf(camp::PointerTipColour), 10) || near(c, rgbOf(camp::PointerTailColour), 10));
		}
		return n;
	}

	//! Where the pixels of the colour lie on the frame's upper half: how many, and their middle.
	static int centroid(const std::vector<kvtest::RGBA>& view, uint32_t colour, float& x, float& y)
	{
		int n = 0;
		double sx = 0, sy = 0;
		for (int py = 0; py < WindowWidth / 2; ++py)
			for (int px = 0; px < WindowHeight; ++px)
				if (near(screenPixel(view, px, py), rgbOf(colour), 10))
				{
					++n;
					sx += px;
					sy += py;
				}
		x = n ? (float)(sx / n) : -1;
		y = n ? (float)(sy / n) : -1;
		return n;
	}

	// ---- the play of a person

	//! A soldier's body on the screen: a run of columns that show the soldiers' colour, its first
	//! and last column, its pixels and the column in their middle.
	struct Body
	{
		int from, to, pixels, middle;
	};
	//! Every soldier wears the same colour: the bodies are told apart by the columns between them.
	static std::vector<Body> soldierBodies(const std::vector<kvtest::RGBA>& view)
	{
		std::vector<int> columns(WindowHeight, 0);
		for (int x = 0; x < WindowHeight; ++x)
			for (int y = 0; y < WindowWidth; ++y)
				if (near(screenPixel(view, x, y), rgbOf(lf::SoldierColor), 8))
					++columns[x];
		std::vector<Body> bodies;
		for (int x = 0; x < WindowHeight;)
		{
			if (!columns[x])
			{
				++x;
				continue;
			}
			int pixels = 0;
			long sum = 0;
			const int from = x;
			for (; x < WindowHeight && columns[x]; ++x)
			{
				pixels += columns[x];
				sum += (long)x * columns[x];
			}
			bodies.push_back(Body{from, x - 1, pixels, (int)(sum / pixels)});
		}
		return bodies;
	}

	//! One frame of a person's play, which notes whether the enemies' soldier shows on it (how
	//! many of its pixels, their middle column) and since when.
	void step()
	{
		frame();
		const std::vector<kvtest::RGBA> view = surface();
		// every soldier wears the same colour: the one watched is the body under the patrol's name
		// tag (where its head shows), the others stand apart from it
		float tagX = -1;
		if (Gameplay::s_instance && Gameplay::s_instance->m_world)
			if (Character* watched = character(camp::PatrolName))
				tagX = HudCharacterQueries::Get().GetScreenPosition(&world(), watched->GetPosition()).X;
		SoldierPixels = 0;
		SoldierColumn = -1;
		float best = 0;
		for (const Body& b : soldierBodies(view))
		{
			// how far the body stands from the tag; without a tag, the biggest body
			const float off = tagX < 0 ? -(float)b.pixels
			                  : tagX < b.from ? (float)b.from - tagX
			                  : tagX > b.to ? tagX - (float)b.to
			                                 : 0.0f;
			if (SoldierColumn < 0 || off < best)
			{
				best = off;
				SoldierPixels = b.pixels;
				SoldierColumn = b.middle;
			}
		}
		if (SoldierPixels < 40)
			InSightSince = -1;
		else if (InSightSince < 0)
			InSightSince = (int)Frames;
		if (EachStep)
			EachStep();
		// where the name tags shown lie: their names, and none on the pause button
		if (!Gameplay::s_instance || !Gameplay::s_instance->m_hud)
			return;
		const kvcontent::touch::ActionButton& pause = kvcontent::touch::ActionButtons[kvcontent::touch::PauseButton];
		const int half = kvcontent::hudart::ButtonSide / 2;
		for (const MenuDisplayName::CharacterTag& tag : Gameplay::s_instance->m_hud->NamePage->GetTags())
		{
			if (!tag.shown || !tag.instance || !tag.instance->clip)
				continue;
			TagsSeen.insert(plainText(MenuManager::s_instance->GetMenuFX()->Find("text_name", tag.instance->clip)));
			// the clip's place, in twips, and its name's field in it
			const vqswf::matrix& m = tag.instance->clip->get_matrix();
			const int x = (int)(m.m_[0][2] / 20), y = (int)(m.m_[1][2] / 20) + kvcontent::menu::TagDrop -
				kvcontent::menu::TagHeight;
			if (x < pause.x + half && x + kvcontent::menu::TagWidth > pause.x - half && y < pause.y + half &&
				y + kvcontent::menu::TagHeight > pause.y - half)
				++TagsOnPause;
		}
	}

	//! The frames of ms on the clock, at least one.
	int frames(int ms) const { return std::max(1, (ms + (int)StepMs / 2) / (int)StepMs); }
	//! Whether the soldier watched has been in sight OnSightMs.
	bool inSightLongEnough() const { return InSightSince >= 0 && ((int)Frames - InSightSince) * (int)StepMs >= OnSightMs; }

	//! A person's tap: the finger down TapMs, then up.
	void personTap(int x, int y)
	{
		mouse(SDL_MOUSEBUTTONDOWN, x, y);
		for (int i = 0; i < frames(TapMs); ++i)
			step();
		mouse(SDL_MOUSEBUTTONUP, x, y);
		step();
	}
	void personTap(const kvcontent::menu::Button& b) { personTap(b.x + b.width / 2, b.y + b.height / 2); }

	//! The finger held at (x, y) slides toward (tx, ty) at a finger's speed, and a frame passes.
	void slide(int& x, int& y, int tx, int ty)
	{
		const float dx = (float)(tx - x), dy = (float)(ty - y), d = std::sqrt(dx * dx + dy * dy);
		const float reach = std::max(1.0f, (float)(FingerSpeed * (int)StepMs) / 1000);
		if (d > reach)
		{
			x += (int)std::lround(dx * reach / d);
			y += (int)std::lround(dy * reach / d);
		}
		else
		{
			x = tx;
			y = ty;
		}
		motion(x, y);
		step();
	}

	//! The move stick held, the finger sliding each frame to where (x, z) lies from the view, while
	//! going holds (asked before each frame); then back to the middle and up.
	void holdStickToward(float x, float z, const std::function<bool()>& going)
	{
		int fx = StickX, fy = kvtest::script::MoveStickY;
		mouse(SDL_MOUSEBUTTONDOWN, fx, fy);
		step();
		while (going())
		{
			// a point at a positive angle lies on the view's left: the stick goes left
			const float a = angleTo(x, z);
			slide(fx, fy, StickX - (int)std::lround(CampaignStickReach * std::sin(a)),
				kvtest::script::MoveStickY - (int)std::lround(CampaignStickReach * std::cos(a)));
		}
		while (fx != StickX || fy != kvtest::script::MoveStickY)
			slide(fx, fy, StickX, kvtest::script::MoveStickY);
		mouse(SDL_MOUSEBUTTONUP, fx, fy);
		step();
	}

	//! The move stick held without a lift from point to point of the way, the finger sliding each
	//! frame toward where the next lies from the view, passing each within 6 units of it, until he
	//! stands within reach of the last (or, with until, that holds); false when limit frames pass
	//! first.
	bool personWalkAlong(const std::vector<kvcontent::plan::Point>& way, float reach, int limit,
		const std::function<bool()>& until = nullptr)
	{
		if (way.empty())
			return false;
		size_t next = 0;
		int i = 0;
		bool arrived = false;
		int fx = StickX, fy = kvtest::script::MoveStickY;
		mouse(SDL_MOUSEBUTTONDOWN, fx, fy);
		step();
		while (i++ < limit)
		{
			const bool last = next + 1 == way.size();
			if (!last && within(way[next].x, way[next].z, 6, nullptr))
				++next;
			if ((arrived = last && within(way[next].x, way[next].z, reach, until)))
				break;
			// a point at a positive angle lies on the view's left: the stick goes left
			const float a = angleTo(way[next].x, way[next].z);
			slide(fx, fy, StickX - (int)std::lround(CampaignStickReach * std::sin(a)),
				kvtest::script::MoveStickY - (int)std::lround(CampaignStickReach * std::cos(a)));
		}
		while (fx != StickX || fy != kvtest::script::MoveStickY)
			slide(fx, fy, StickX, kvtest::script::MoveStickY);
		mouse(SDL_MOUSEBUTTONUP, fx, fy);
		step();
		return arrived;
	}

	//! Whether the player stands within reach of (x, z), or until holds.
	static bool within(float x, float z, float reach, const std::function<bool()>& until)
	{
		const ruv::core::vector3df p = Gameplay::GetPlayer()->GetPosition();
		return std::hypot(x - p.X, z - p.Z) <= reach || (until && until());
	}

	//! The move stick held toward the point, the finger sliding to where the way lies each frame,
	//! until the player stands within reach of it (or, with until, that holds); false when limit
	//! frames pass first.
	bool personWalkTo(float x, float z, float reach, int limit, const std::function<bool()>& until = nullptr)
	{
		int i = 0;
		bool arrived = false;
		holdStickToward(x, z, [&] { return i++ < limit && !(arrived = within(x, z, reach, until)); });
		return arrived;
	}

	//! Into THE DEPOT's door zone, walked as a person does, until the gate lifts; false when it
	//! stays shut the while.
	bool personWalkUntilTheGateLifts(GameObject* gate)
	{
		return personWalkTo(camp::DoorZoneX, (float)camp::GateZ - 10, 4, frames(5000),
			[&] { return !inState(gate, lf::GateShut); });
	}

	//! personGoTo (x, z) through the doorways on the way there, each straight across.
	bool personGoThrough(float x, float z, float reach, int limitMs, const std::function<bool()>& until = nullptr)
	{
		const int limit = (int)Frames + frames(limitMs);
		const auto left = [&] { return std::max(0, limit - (int)Frames) * (int)StepMs; };
		for (const kvcontent::plan::Point& w : wayTo(x, z))
			if (!personGoTo(w.x, w.z, 6, left(), until) || (until && until()))
				return until && until();
		return personGoTo(x, z, reach, left(), until);
	}

	//! Going somewhere as a person does: the view turned toward it with the look pad, then the move
	//! stick pushed ahead, steering a little, and the view turned again when the way has drifted
	//! far off the middle; false when limitMs pass first (or, with until, once that holds: true).
	bool personGoTo(float x, float z, float reach, int limitMs, const std::function<bool()>& until = nullptr)
	{
		const int limit = (int)Frames + frames(limitMs);
		while ((int)Frames < limit && !within(x, z, reach, until))
		{
			// a point at a positive angle lies on the view's left, where a drag to the left turns
			for (int i = 0; i < 30 && (int)Frames < limit && std::fabs(angleTo(x, z)) > 0.3f; ++i)
				personDrag(angleTo(x, z) > 0 ? -60 : 60);
			if (std::fabs(angleTo(x, z)) <= 0.3f)
				holdStickToward(x, z, [&] {
					return (int)Frames < limit && !within(x, z, reach, until) && std::fabs(angleTo(x, z)) <= 0.5f;
				});
		}
		return within(x, z, reach, until);
	}

	//! A drag of the look pad by dx pixels, the finger sliding at a finger's pace.
	void personDrag(int dx)
	{
		int x = PadX, y = PadY;
		mouse(SDL_MOUSEBUTTONDOWN, x, y);
		step();
		while (x != PadX + dx)
			slide(x, y, PadX + dx, PadY);
		mouse(SDL_MOUSEBUTTONUP, x, y);
		step();
	}

	//! Turns the view with the look pad, as a person watching the screen does, until the soldier
	//! stands within tolerance of the reticle; false when it does not within limit drags. The
	//! pad's turn per pixel is learnt from the first drag; while no soldier shows, the drags turn
	//! toward where the player knows the enemy to be.
	bool personAim(Character* enemy, int tolerance, int limit)
	{
		const int middle = WindowHeight / 2;
		for (int i = 0; i < limit; ++i)
		{
			if (SoldierColumn >= 0 && std::abs(SoldierColumn - middle) <= tolerance)
				return true;
			const int before = SoldierColumn;
			int pixels;
			if (before < 0 || PadTurn == 0)
				pixels = angleTo(enemy->GetPosition().X, enemy->GetPosition().Z) > 0 ? 20 : -20;
			else
				pixels = (int)std::lround((middle - before) / PadTurn);
			pixels = std::max(-60, std::min(60, pixels));
			if (pixels == 0)
				pixels = middle > before ? 1 : -1;
			personDrag(pixels);
			// the turn a pixel of drag gives, in screen columns, from what the drag did
			// (a body seen to leap far was another one: the turn is never that quick)
			if (before >= 0 && SoldierColumn >= 0 && std::abs(pixels) >= 10)
			{
				const float turn = (float)(SoldierColumn - before) / (float)pixels;
				PadTurn = std::copysign(std::max(0.05f, std::min(1.0f, std::fabs(turn))), turn);
			}
		}
		return SoldierColumn >= 0 && std::abs(SoldierColumn - middle) <= tolerance;
	}

	//! The fire button held while the soldier stays within tolerance of the reticle and the enemy
	//! lives, at most limit frames; the frames it was held.
	int personFire(Character* enemy, int tolerance, int limit)
	{
		EXPECT_TRUE(inSightLongEnough()) << "no shot before the enemy was in sight half a second";
		mouse(SDL_MOUSEBUTTONDOWN, FireX, FireY);
		int held = 0;
		while (held < limit && enemy->GetHealth() > 0 && SoldierColumn >= 0 &&
			std::abs(SoldierColumn - WindowHeight / 2) <= tolerance)
		{
			step();
			++held;
		}
		mouse(SDL_MOUSEBUTTONUP, FireX, FireY);
		step();
		return held;
	}

	//! Where walkTo holds the move stick: the right-handed layout's, unless a test says otherwise.
	int StickX = kvtest::script::MoveStickX;
	//! The soldier's pixels on the last frame of a person's play, their middle column (-1: none),
	//! and the frame since which it has been in sight (-1: it is not).
	int SoldierPixels = 0, SoldierColumn = -1, InSightSince = -1;
	//! What a test watches after every frame of a person's play.
	std::function<void()> EachStep;
	//! The view's turn in screen columns a pixel of drag on the look pad, once learnt.
	float PadTurn = 0;
	//! The names the tags showed during a person's play, and the frames a tag lay on the pause
	//! button.
	std::set<std::string> TagsSeen;
	int TagsOnPause = 0;

	void waitForPage(const char* name, int limit = 30)
	{
		for (int i = 0; i < limit && !topPageIs(name); ++i)
			frame();
		ASSERT_TRUE(topPageIs(name)) << "on top: " << topPage();
		for (int i = 0; i < 3; ++i)
			frame();
	}
};


TEST_F(CampaignE2E, PlaysTheFirstLevelFromTheMenusToItsResultsPage)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));

	// a finger pressed on a button and slid off it lets go of it: the button rests again
	const kvcontent::menu::Button& options = kvcontent::menu::Options;
	mouse(SDL_MOUSEBUTTONDOWN, options.x + options.width / 2, options.y + options.height / 2);
	frame();
	motion(240, 300);
	frame();
	mouse(SDL_MOUSEBUTTONUP, 240, 300);
	for (int i = 0; i < 5; ++i)
		frame();
	ASSERT_TRUE(topPageIs(kvcontent::menu::StartPage)) << "on top: " << topPage();
	const Rgb slid = screenPixel(surface(), options.x + 6, options.y + 4);
	EXPECT_TRUE(near(slid, options.up, 8)) << "slid off: " << describe(slid) << " instead of " << describe(options.up);
	// and one that opened a page rests once the page is left again
	const kvcontent::menu::Button& language = kvcontent::menu::Language;
	tap(language);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::LanguagePage));
	tapAt(240, 250);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage));
	for (int i = 0; i < 5; ++i)
		frame();
	screenshot("campaign_menu_rest.png");
	const Rgb back = screenPixel(surface(), language.x + 6, language.y + 4);
	EXPECT_TRUE(near(back, language.up, 8)) << "back from its page: " << describe(back) << " instead of "
											<< describe(language.up);

	// the start menu's campaign button opens the level choice, which lists both levels
	const Rgb campaign = screenPixel(surface(), camp::Campaign.x + 6, camp::Campaign.y + 4);
	EXPECT_TRUE(near(campaign, camp::Campaign.up, 8)) << describe(campaign);
	tap(camp::Campaign);
	ASSERT_NO_FATAL_FAILURE(waitForPage(camp::LevelChoicePage));
	screenshot("campaign_levels.png");
	const std::vector<kvtest::RGBA> choice = surface();
	for (int level = 0; level < camp::LevelCount; ++level)
	{
		const kvcontent::menu::Button& b = camp::LevelButtons[level];
		const Rgb got = screenPixel(choice, b.x + 6, b.y + 4);
		EXPECT_TRUE(near(got, b.up, 8)) << b.name << ": " << describe(got);
	}
	EXPECT_EQ(label(camp::LevelButtons[0]), camp::Texts[camp::TextLevelOne].english);
	EXPECT_EQ(label(camp::LevelButtons[1]), camp::Texts[camp::TextLevelTwo].english);

	// the first level loads, briefed by its loading page, and starts at its button
	tap(camp::LevelButtons[0]);
	LoadingState* loading = runUntil<LoadingState>(20);
	ASSERT_NE(loading, nullptr);
	ASSERT_NE(Gameplay::s_instance->m_world, nullptr);
	EXPECT_EQ(Gameplay::s_instance->WorldToLoad, camp::levelIds(0).descriptor);
	EXPECT_EQ(Gameplay::s_instance->GetChapterIndexForWorld(Gameplay::s_instance->WorldToLoad), 1);
	frame();
	screenshot("campaign_loading.png");
	// the loaded level offers its start: the button's label is drawn in white on its grey
	EXPECT_EQ(text("menu_LOADING.btn_loading.lbl"), StringMgr::TextOf(kvcontent::NextLevelTextId));
	EXPECT_FALSE(text("menu_LOADING.btn_loading.lbl").empty());
	EXPECT_GT(countNear(surface(), Rgb{255, 255, 255}, 240, 280, 60, 40), 30) << "the loading button's label";
	ASSERT_NO_FATAL_FAILURE(startFromTheLoadingPage());
	Gameplay* level = Gameplay::s_instance;

	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(patrol, nullptr);
	for (const char* name : {camp::CoverName, camp::TurretName})
	{
		Character* c = character(name);
		ASSERT_NE(c, nullptr) << name;
		EXPECT_NE(c->GetCurrentWeapon(), nullptr) << name;
	}
	ASSERT_NE(character(camp::TurretName)->MountedWeapon, nullptr);
	ASSERT_NE(level->m_objectives, nullptr);
	ASSERT_NE(level->m_objectives->GetCurrentObjective(), nullptr);
	EXPECT_EQ(level->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextKillPatrol));

	// the first room around the player, the shut gate ahead, the reticle in the middle
	screenshot("campaign_start.png");
	const std::vector<kvtest::RGBA> start = surface();
	for (const int x : {60, 420})
	{
		const Rgb got = screenPixel(start, x, 20);
		EXPECT_TRUE(roomColour(got, camp::levelPlan(0).rooms[0])) << x << ": " << describe(got);
	}
	// the frame starts clean, so the gate's colour ahead is the shut gate itself
	const int gateAhead = countNear(start, rgbOf(lf::GateColor), 240, 190, 40, 8);
	EXPECT_GT(gateAhead, 40 * 40) << "the gate ahead";
	EXPECT_EQ(countNear(start, rgbOf(lf::SoldierColor), 240, 190, 40, 8), 0) << "the patrol stands behind the gate";
	// the reticle's arrows, drawn from the button atlas's cells
	EXPECT_GT(reticlePixels(start), 0) << "the reticle";

	// the move stick walks the player through the door zone: the gate opens
	GameObject* gate = object("gate");
	ASSERT_NE(gate, nullptr);
	EXPECT_TRUE(inState(gate, lf::GateShut));
	ASSERT_TRUE(walkTo(camp::DoorZoneX, camp::GateZ + 10, 8, 200))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	EXPECT_FALSE(inState(gate, lf::GateShut)) << "the door zone opened the gate";
	for (int i = 0; i < 6; ++i)
		frame();
	screenshot("campaign_door.png");
	// once open, the gate's panel is gone from the frame
	EXPECT_LT(countNear(surface(), rgbOf(lf::GateColor), 240, 160, 240, 8), gateAhead / 20) << "the open gate";

	// the look pad turns the view onto the enemy, who stands in the reticle
	ASSERT_TRUE(aimAt(patrol, 6, 20)) << "the enemy at column " << columnOf(patrol);
	frame();
	screenshot("campaign_enemy.png");
	const std::vector<kvtest::RGBA> aimed = surface();
	// the HUD sees the enemy under its reticle
	EXPECT_NEAR(columnOf(patrol), WindowHeight / 2, 6);
	EXPECT_GT(reticlePixels(aimed), 0) << "the reticle";
	// its name tag stands over its head, its letters' white just above where the head projects
	const HudCharacterQueries& ask = HudCharacterQueries::Get();
	const ruv::core::vector2df head =
		ask.GetScreenPosition(&world(), ask.GetHeadPosition(*patrol) + ruv::core::vector3df(0, 24, 0));
	const int headX = (int)head.X, headY = (int)head.Y;
	EXPECT_GT(countNear(aimed, Rgb{255, 255, 255}, headX, headY - 10, 8, 40), 8)
		<< "the tag's letters over the head at " << headX << ", " << headY;
	EXPECT_EQ(countNear(aimed, Rgb{255, 255, 255}, headX, 8, 8, 40), 0) << "nothing at the top edge";
	// the enemy shoots at the player: the damage arrow of its sector, straight ahead, fades over
	// the reticle at the alpha of the time left (each sector's arrow a cell of its own); the
	// frame of the next hit when the last one's arrow has faded
	const Hud& hud = *level->m_hud;
	std::vector<kvtest::RGBA> shot = aimed, behind = aimed;
	// a mark still up from a hit while aiming fades first: the frame before the next is clear of it
	for (int i = 0; i < 150 && hud.GetDamageDirection(2) > 0; ++i)
	{
		frame();
		shot = behind = surface();
	}
	for (int i = 0; i < 150 && hud.GetDamageDirection(2) <= 0; ++i)
	{
		frame();
		behind = shot;
		shot = surface();
	}
	EXPECT_LT(player->GetHealth(), player->MaxHealth) << "hit";
	for (int k = 0; k < 8; ++k)
	{
		const int timer = hud.GetDamageDirection(k);
		EXPECT_EQ(timer > 0, k == 2) << "sector " << k << ": " << timer;
		if (k == 2 && timer > 0)
			expectMarkShown(shot, behind, k, timer);
	}
	// the enemy's body under the reticle, in room 3, whose walls, floor and ceiling stand round
	// him (where the damage overlay of the hits on the way leaves the view clear)
	EXPECT_GT(countNear(aimed, rgbOf(lf::SoldierColor), 240, 200, 40, 8), 300) << "the enemy under the reticle";
	{
		const kvcontent::plan::Room& room = camp::levelPlan(0).rooms[3];
		int around = 0;
		for (int y = 0; y < WindowWidth; y += 2)
			for (int x = 0; x < WindowHeight; x += 2)
				around += roomColour(screenPixel(aimed, x, y), room) ? 4 : 0;
		EXPECT_GT(around, 8000) << "room 3's pixels round him";
	}

	// the HUD shows the rounds in the weapon, and a shot takes one off
	ASSERT_NE(player->GetCurrentWeapon(), nullptr);
	const int rounds = player->GetCurrentWeapon()->GetAmmo();
	ASSERT_GE(rounds, 11);
	EXPECT_EQ(shownRounds(aimed), rounds);
	const int killsBefore = world().GetStats().kills;
	tapAt(FireX, FireY);
	frame();
	const int left = player->GetCurrentWeapon()->GetAmmo();
	EXPECT_LT(left, rounds) << "the fire button shoots";
	screenshot("campaign_shot.png");
	const std::vector<kvtest::RGBA> fired = surface();
	EXPECT_EQ(shownRounds(fired), left) << "the rounds after the shot";

	// the fire button shoots until the enemy dies: the kill counted, its death played
	for (int shot = 0; shot < 60 && patrol->GetHealth() > 0; ++shot)
		tapAt(FireX, FireY);
	ASSERT_LE(patrol->GetHealth(), 0);
	EXPECT_GT(player->GetHealth(), 0);
	EXPECT_EQ(world().GetStats().kills, killsBefore + 1);
	for (int i = 0; i < 2; ++i)
		frame();
	EXPECT_TRUE(inState(patrol, lf::FighterDie));
	for (int i = 0; i < camp::DeathMs / 100 + 2; ++i)
		frame();
	SceneObject* body = patrol->GetModel();
	ASSERT_NE(body, nullptr);
	EXPECT_GT(body->currentAnimation, 0);
	EXPECT_EQ(body->currentAnimation, body->FindAnim("soldier_die_bdae")) << "the death played";
	EXPECT_GE(body->animationTime, camp::DeathMs - 1) << "to its end";
	screenshot("campaign_enemy_dead.png");
	// the body has sunk into the floor: less than half of it is left where it stood
	const int standing = countNear(aimed, rgbOf(lf::SoldierColor), 240, 200, 40, 8);
	EXPECT_LT(countNear(surface(), rgbOf(lf::SoldierColor), 240, 200, 40, 8), standing / 2) << "the enemy has fallen";

	// the objective completes: the next one is the exit
	ASSERT_NE(level->m_objectives->GetCurrentObjective(), nullptr);
	EXPECT_EQ(level->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextReachExit));

	// the checkpoint zone saves the player's place there
	ASSERT_TRUE(walkThrough(camp::CheckpointX, camp::CheckpointZ, camp::ZoneHalf - 4, 300))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	frame();
	EXPECT_TRUE(inState(object("checkpoint"), 1));
	EXPECT_LT(std::fabs(player->SavedPosition.Z - camp::CheckpointZ), camp::ZoneHalf + 10)
		<< player->SavedPosition.Z;
	screenshot("campaign_checkpoint.png");

	// the exit ends the level on its results page
	// the level ends, and the walk with it, as soon as he steps into the zone
	ASSERT_TRUE(walkThrough(camp::ExitX, camp::ExitZ, camp::ZoneHalf, 300))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	for (int i = 0; i < 30 && !topPageIs("menu_DEBRIEFING"); ++i)
		frame();
	ASSERT_TRUE(topPageIs("menu_DEBRIEFING")) << "on top: " << topPage();
	for (int i = 0; i < 3; ++i)
		frame();
	screenshot("campaign_results.png");
	// the page over the whole screen, its next button at the bottom right, its title's letters
	const std::vector<kvtest::RGBA> results = surface();
	const Rgb page = screenPixel(results, 240, 200);
	EXPECT_TRUE(near(page, Rgb{20, 20, 40}, 8)) << describe(page);
	EXPECT_GT(countIn(results, Rgb{80, 80, 80}, 340, 260, 460, 300, 8), 120 * 40 * 6 / 10) << "the next button";
	EXPECT_GT(countNear(results, Rgb{255, 255, 255}, 60, 20, 12, 60), 20) << "the title";
	EXPECT_EQ(text("menu_DEBRIEFING.stat_kills.lbl"), "1");
	EXPECT_EQ(text("stat_title"), camp::Texts[camp::TextLevelOne].english);
	// each figure under its caption, the button with its text
	expectResultsIn(0, results);

	// the save file holds the level's best time at the difficulty played
	GameSettings saved;
	ASSERT_TRUE(saved.LoadSettings());
	EXPECT_GT(saved.GetTimeInSeconds(1), 0);
	EXPECT_EQ(saved.GetTimeInSeconds(1), GameSettings::GetInstance()->GetTimeInSeconds(1));

	// the program replays the play: the same save file, and the same frame at every step
	std::string replayed;
	ASSERT_NO_FATAL_FAILURE(replay(replayed));
	EXPECT_EQ(replayed, kvtest::readFileBytes(Dir + "/" + kvcontent::SaveFilePath)) << "the same save file";
	for (const char* name : {"campaign_levels.png", "campaign_loading.png", "campaign_start.png", "campaign_door.png",
			 "campaign_enemy.png", "campaign_shot.png", "campaign_enemy_dead.png", "campaign_checkpoint.png",
			 "campaign_results.png"})
	{
		const std::string out = std::string(KV_E2E_OUTPUT_DIR) + "/";
		EXPECT_EQ(kvtest::script::changedPixels(out + name, out + ReplayPrefix + name, 0), 0) << name;
	}
}

// The same play in French without its shots: the player walks through the door and the checkpoint
// into the exit while the patrol lives, and the level goes on: the exit is the last objective's
// marker, out of play until the patrol is down. Once it is, the exit he stands in ends the level
// on its results page, its captions and button in French.
TEST_F(CampaignE2E, WithoutTheFightTheExitDoesNotEndTheLevel)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));
	ASSERT_NO_FATAL_FAILURE(chooseLanguage(kvcontent::menu::French));
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage));
	ASSERT_NO_FATAL_FAILURE(startTheFirstLevel());
	Gameplay* level = Gameplay::s_instance;
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(patrol, nullptr);
	GameObject* exit = object(camp::ExitZoneName);
	ASSERT_NE(exit, nullptr);
	EXPECT_FALSE(exit->IsActive()) << "the exit waits for its objective";

	ASSERT_TRUE(walkTo(camp::DoorZoneX, camp::DoorZoneZ + 50, 8, 200))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	ASSERT_TRUE(walkThrough(camp::CheckpointX, camp::CheckpointZ, camp::ZoneHalf - 4, 300))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	ASSERT_TRUE(walkThrough(camp::ExitX, camp::ExitZ, camp::ZoneHalf - 4, 300))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	for (int i = 0; i < 30; ++i)
	{
		frame();
		ASSERT_FALSE(topPageIs(camp::ResultsPage)) << "the exit ended the level while the patrol lives";
	}
	ASSERT_GT(player->GetHealth(), 0);
	ASSERT_GT(patrol->GetHealth(), 0);
	EXPECT_LT(std::fabs(player->GetPosition().X - camp::ExitX), camp::ZoneHalf);
	EXPECT_LT(std::fabs(player->GetPosition().Z - camp::ExitZ), camp::ZoneHalf);
	EXPECT_FALSE(exit->IsActive());
	ASSERT_NE(level->m_objectives->GetCurrentObjective(), nullptr);
	EXPECT_EQ(level->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextKillPatrol));
	screenshot("campaign_exit_closed.png");

	// the patrol down, its objective done: the exit comes into play under the player's feet
	patrol->DamageAllHealth(player);
	ASSERT_NO_FATAL_FAILURE(waitForPage(camp::ResultsPage));
	EXPECT_EQ(level->m_objectives->GetRoot()->GetState(), Objective::STATE_COMPLETE) << "won by its objectives";
	screenshot("campaign_results_french.png");
	expectResultsIn(1, surface());
}

// The second level is a place of its own: from the level choice into the yard, whose rooms,
// their colours and its objective are not the first level's.
TEST_F(CampaignE2E, TheSecondLevelIsTheYardWithItsOwnRooms)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));
	tap(camp::Campaign);
	ASSERT_NO_FATAL_FAILURE(waitForPage(camp::LevelChoicePage));
	tap(camp::LevelButtons[1]);
	ASSERT_NE(runUntil<LoadingState>(20), nullptr);
	EXPECT_EQ(Gameplay::s_instance->WorldToLoad, camp::levelIds(1).descriptor);
	frame();
	ASSERT_NO_FATAL_FAILURE(startFromTheLoadingPage());
	Gameplay* level = Gameplay::s_instance;
	screenshot("campaign_yard.png");

	EXPECT_EQ(level->m_world->GetSceneManager()->GetNumRooms(), (int)camp::levelPlan(1).rooms.size());
	ASSERT_NE(level->m_objectives->GetCurrentObjective(), nullptr);
	EXPECT_EQ(level->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextClearYard));
	// TODO the yard's own colours
}


// A name tag names a soldier the player sees where it stands. Behind the yard's shut gate, the
// view turned round, no soldier's body shows and none wears a tag (three names once ran together
// over the black). Through the gate, the patrol that fights the player wears its name over its
// body all the while it shows (a tag's ray to its feet met the floor under them as near as the
// patrol, and the rounding took the tag away at times).
TEST_F(CampaignE2E, InTheYardOnlySoldiersInSightWearTheirTagsAndTheFighterWearsHis)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToLevel(1));
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);

	// each frame: which soldiers' bodies show where they stand, for how many frames on end; every
	// tag shown belongs to one seen within the second a decision holds (and the frame it reads)
	std::map<const Character*, int> lastSeen, seenFor;
	int tagged = 0, strays = 0;
	std::string strayNames;
	EachStep = [&] {
		const std::vector<kvtest::RGBA> view = surface();
		for (const char* name : {camp::PatrolName, camp::CoverName, camp::TurretName})
		{
			const Character* c = character(name);
			if (!c)
				continue;
			const ruv::core::vector2df at = HudCharacterQueries::Get().GetScreenPosition(&world(), c->GetBellyPosition());
			const bool shows = at.X >= 0 && countNear(view, rgbOf(lf::SoldierColor), (int)at.X, (int)at.Y, 20, 8) >= 20;
			seenFor[c] = shows ? seenFor[c] + 1 : 0;
			if (shows)
				lastSeen[c] = (int)Frames;
		}
		for (const MenuDisplayName::CharacterTag& tag : Gameplay::s_instance->m_hud->NamePage->GetTags())
		{
			if (!tag.shown)
				continue;
			++tagged;
			const auto seen = lastSeen.find(tag.character);
			if (seen == lastSeen.end() || (int)Frames - seen->second > frames(1200))
			{
				++strays;
				strayNames += std::string(" ") + tag.character->GetCharacterName();
			}
		}
	};

	// behind the shut gate, the view turned left a little at a time across the front row, toward
	// the back rooms beyond it
	for (int turn = 0; turn < 4; ++turn)
	{
		drag(-60);
		for (int i = 0; i < frames(1500); ++i)
			step();
	}
	screenshot("campaign_yard_beyond_the_front_row.png");
	EXPECT_EQ(strays, 0) << "tags over no soldier's body:" << strayNames;

	// into the door zone until the gate lifts, the patrol faced: while its body shows a second on
	// end, its name shows over it
	GameObject* gate = object("gate");
	const camp::Layout& yard = camp::layout(1);
	ASSERT_TRUE(personWalkTo(yard.doorZoneX, (float)yard.gateZ - 10, 4, frames(8000),
		[&] { return !inState(gate, lf::GateShut); }));
	// through the gate, to where the doorway into the patrol's yard opens onto its route
	const plan::Door* patrolDoor = camp::levelPlan(1).door(4, 5);
	ASSERT_NE(patrolDoor, nullptr);
	const plan::Point onto = camp::levelPlan(1).middle(*patrolDoor);
	ASSERT_TRUE(personGoThrough(onto.x - 40, onto.z, 5, 8000)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	ASSERT_TRUE(aimAt(patrol, 20, 6));
	// he keeps the patrol in the reticle as a person does, the view swaying a little either way; on
	// every frame the patrol has shown a second on end, its tag shows, and the tag's sight of it
	// (which the next decision takes) reaches it
	int fought = 0, untagged = 0, unseen = 0;
	const auto fight = [&] {
		if (seenFor[patrol] <= frames(1200))
			return;
		++fought;
		bool shown = false;
		for (const MenuDisplayName::CharacterTag& tag : Gameplay::s_instance->m_hud->NamePage->GetTags())
			shown |= tag.character == patrol && tag.shown;
		untagged += !shown;
		GameObject* hit = nullptr;
		unseen += !HudCharacterQueries::Get().TestLineOfSight(*player, *patrol, hit);
	};
	const std::function<void()> watchOnly = EachStep;
	EachStep = [&] {
		watchOnly();
		fight();
	};
	for (int sway = 0; sway < 16 && patrol->GetHealth() > 0 && player->GetHealth() > 0; ++sway)
	{
		personDrag(sway % 2 ? 6 : -6);
		step();
	}
	EachStep = nullptr;
	screenshot("campaign_yard_fighter_tagged.png");
	EXPECT_EQ(player->LastAttacker, patrol) << "the patrol fights him";
	EXPECT_LT(player->GetHealth(), (float)player->MaxHealth);
	EXPECT_GE(fought, frames(2000)) << "frames the patrol showed a second on end";
	EXPECT_EQ(untagged, 0) << "of " << fought << " frames with the patrol in sight, without its tag";
	EXPECT_EQ(unseen, 0) << "of " << fought << " frames with the patrol in sight, its tag's sight not reaching it";
	EXPECT_EQ(strays, 0) << "tags over no soldier's body:" << strayNames;
	EXPECT_GT(tagged, 0);
	EXPECT_EQ(TagsSeen.count(camp::TagName(camp::PatrolName)), 1u);
}

// Whoever sees and shoots the player shows on his screen where he stands: the patrol's yard,
// drawn through the doorway the player looks through from the yard beside it, shows the patrol
// wherever along his route he shoots from (the drawing once took only the first way it found into
// a room, which showed a sliver of it, and the patrol shot the player out of the black).
TEST_F(CampaignE2E, InTheYardThePatrolShootingThePlayerShowsWhereHeStands)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToLevel(1));
	// the guard watching the checkpoint's room fights him there too: he lives to watch the patrol
	GameSettings::GetInstance()->GodMode = true;
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);

	// through the gate to the yard beside the patrol's, short of the doorway into it, then the view
	// turned toward his route
	const camp::Layout& yard = camp::layout(1);
	GameObject* gate = object("gate");
	ASSERT_NE(gate, nullptr);
	ASSERT_TRUE(personWalkUntilTheGateLifts(gate)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	const plan::Door* patrolDoor = camp::levelPlan(1).door(4, 5);
	ASSERT_NE(patrolDoor, nullptr);
	const plan::Point onto = camp::levelPlan(1).middle(*patrolDoor);
	ASSERT_TRUE(personGoThrough(onto.x - 40, onto.z, 5, 8000)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	const float routeX = (float)yard.patrolX, routeZ = (float)(yard.patrolZ + yard.routeEndZ) / 2;
	for (int i = 0; i < 60 && std::fabs(angleTo(routeX, routeZ)) > 0.1f; ++i)
	{
		const float a = angleTo(routeX, routeZ);
		personDrag((a > 0 ? -1 : 1) * (std::fabs(a) > 0.3f ? 60 : 20));
	}
	ASSERT_LE(std::fabs(angleTo(routeX, routeZ)), 0.1f);

	// he stands there while the patrol walks: every frame the patrol shoots at him seeing him, with
	// his place on the screen, his body shows there
	int shooting = 0, unseen = 0;
	bool pictured[2] = {false, false}, patrolHit = false;
	std::string misses;
	for (int i = 0; i < frames(30000) && shooting < frames(3000) && player->GetHealth() > 0; ++i)
	{
		step();
		// the last to hit him, whatever health he has left
		patrolHit = patrolHit || player->LastAttacker == patrol;
		if (!inState(patrol, lf::FighterShoot) || !patrol->IsInVisibles(player))
			continue;
		const ruv::core::vector2df at =
			HudCharacterQueries::Get().GetScreenPosition(&world(), patrol->GetBellyPosition());
		if (at.X < 0 || at.Y < 0 || at.X >= WindowHeight || at.Y >= WindowWidth)
			continue;
		++shooting;
		const bool shows = countNear(surface(), rgbOf(lf::SoldierColor), (int)at.X, (int)at.Y, 20, 8) >= 20;
		if (!shows)
		{
			++unseen;
			const ruv::core::vector3df p = patrol->GetPosition();
			misses += " (" + std::to_string((int)p.X) + ", " + std::to_string((int)p.Z) + ")";
		}
		if (!pictured[shows])
		{
			screenshot(shows ? "campaign_yard_patrol_shooting.png" : "campaign_yard_patrol_shooting_unseen.png");
			pictured[shows] = true;
		}
	}
	EXPECT_GE(shooting, frames(1000)) << "frames the patrol shot at the player with his place on the screen";
	EXPECT_EQ(unseen, 0) << "of " << shooting << " frames, the patrol shooting from the black at:" << misses;
	EXPECT_TRUE(patrolHit) << "the patrol's shots reach him";
}

// The player who only starts the first level and stands where it puts him, behind the shut gate,
// is neither seen nor shot by the patrol walking its route on the other side: a minute on the
// level's clock costs him no health and brings no damage arrow. Neither does he see the patrol:
// it has no name tag over the gate.
TEST_F(CampaignE2E, StandingStillBehindTheShutGateForAMinuteCostsNoHealth)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);
	GameObject* gate = object("gate");
	const Hud& hud = *Gameplay::s_instance->m_hud;
	// the gate stands in the doorway it shuts
	ASSERT_NE(gate->Portal, nullptr);
	EXPECT_FALSE(gate->Portal->IsOpen());
	EXPECT_EQ(gate->Portal->GetCenter().Z, (float)camp::GateZ);
	for (int i = 0; i < 600; ++i)
	{
		frame();
		ASSERT_TRUE(inState(gate, lf::GateShut));
		ASSERT_EQ(player->GetHealth(), player->MaxHealth) << "hit at " << i * FrameMs << " ms";
		for (int k = 0; k < 8; ++k)
			ASSERT_LE(hud.GetDamageDirection(k), 0) << "an attack from sector " << k << " at " << i * FrameMs << " ms";
		ASSERT_EQ(patrol->GetNumVisiblePoints(player), 0) << "the patrol sees him at " << i * FrameMs << " ms";
	}
	for (const MenuDisplayName::CharacterTag& tag : hud.NamePage->GetTags())
		EXPECT_FALSE(tag.character == patrol && tag.shown) << "the patrol tagged through the gate";
	screenshot("campaign_behind_the_gate.png");
}

// The shut gate bars its doorway as it bars sight: the move stick pushed toward the room behind it,
// beside the door zone that would lift it, walks the player up to the gate, which then fills his
// view, and no further however long he pushes.
TEST_F(CampaignE2E, TheShutGateStopsThePlayerWalkingIntoIt)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	Character* player = Gameplay::GetPlayer();
	GameObject* gate = object("gate");
	ASSERT_TRUE(player && gate);
	// beside the door zone, in the doorway's way through
	const float lane = camp::DoorZoneX - camp::DoorZoneHalf - 4;
	ASSERT_TRUE(walkTo(lane, camp::PlayerZ, 4, 100)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	EXPECT_FALSE(walkTo(lane, camp::GateZ + 40, 4, 40)) << "through the shut gate";
	EXPECT_TRUE(inState(gate, lf::GateShut));
	const ruv::core::vector3df at = player->GetPosition();
	EXPECT_LT(at.Z, camp::GateZ) << "on his side";
	EXPECT_GT(at.Z, camp::GateZ - 25) << "up to the gate";
	frame();
	screenshot("campaign_against_the_gate.png");
	EXPECT_GT(countNear(surface(), rgbOf(lf::GateColor), 240, 160, 40, 8), 70 * 70) << "the gate fills the view";
}

// The patrol walks its route behind the shut gate while the player waits where the level puts him,
// its room drawn by no frame: out to the route's end and back, neither on the screen nor seeing
// him. As it turns back from the route's end he walks into the door zone: the gate lifts, and
// through the doorway he sees the patrol's body going on along its route, a frame of it left as
// a picture, before it finds him.
TEST_F(CampaignE2E, ThePatrolWalksItsRouteBehindTheShutGateAndIsSeenWalkingOnceItLifts)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	GameObject* gate = object("gate");
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);
	ASSERT_NE(gate, nullptr);
	SceneRoom* room = patrol->GetRoom();
	ASSERT_NE(room, nullptr);
	CustomSceneManager* scene = world().GetSceneManager();

	// behind the gate: to the route's end, then back toward its start
	float nearest = patrol->GetPosition().Z;
	bool reachedEnd = false, turnedBack = false;
	int walking = 0;
	for (int i = 0; i < frames(12000) && !turnedBack; ++i)
	{
		step();
		ASSERT_TRUE(inState(gate, lf::GateShut));
		EXPECT_FALSE(room->WasRendered((int)scene->GetFrameId())) << "its room drawn at frame " << i;
		// no soldier where the patrol stands on the screen (the one at the mounted gun shows far off
		// through the side rooms)
		const ruv::core::vector2df at = HudCharacterQueries::Get().GetScreenPosition(&world(), patrol->GetPosition());
		EXPECT_EQ(countNear(surface(), rgbOf(lf::SoldierColor), (int)at.X, (int)at.Y - 20, 30, 8), 0)
			<< "the patrol on the screen through the shut gate at frame " << i;
		EXPECT_FALSE(patrol->IsInVisibles(player)) << "frame " << i;
		const ruv::core::vector3df p = patrol->GetPosition();
		EXPECT_NEAR(p.X, camp::PatrolX, 20) << "along the route, frame " << i;
		walking += inState(patrol, camp::PatrolWalkState);
		nearest = std::min(nearest, p.Z);
		reachedEnd |= std::fabs(p.Z - camp::RouteEndZ) < 16;
		turnedBack = reachedEnd && p.Z > nearest + 2 && inState(patrol, camp::PatrolWalkState);
	}
	ASSERT_TRUE(reachedEnd) << "nearest the route's end: z " << nearest;
	ASSERT_TRUE(turnedBack) << "z now " << patrol->GetPosition().Z;
	EXPECT_GT(walking, 0);

	// into the door zone until the gate lifts, then he stands and watches the doorway: the body
	// shows there, and moves, while the patrol walks
	ASSERT_TRUE(personWalkUntilTheGateLifts(gate))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	int seenWalking = 0, firstColumn = -1, lastColumn = -1, firstPixels = 0, lastPixels = 0, drawn = 0;
	ruv::core::vector3df last = patrol->GetPosition();
	bool shot = false;
	for (int i = 0; i < frames(5000) && !patrol->IsInVisibles(player); ++i)
	{
		step();
		drawn += room->WasRendered((int)scene->GetFrameId());
		const ruv::core::vector3df p = patrol->GetPosition();
		const bool moved = (p - last).getLength() > 1;
		last = p;
		// the body on the screen is the patrol's: where it stands projects into it
		const float at = HudCharacterQueries::Get().GetScreenPosition(&world(), p).X;
		if (!moved || !inState(patrol, camp::PatrolWalkState) || SoldierPixels < 400 ||
			std::fabs((float)SoldierColumn - at) > 40)
			continue;
		++seenWalking;
		if (firstColumn < 0)
		{
			firstColumn = SoldierColumn;
			firstPixels = SoldierPixels;
		}
		lastColumn = SoldierColumn;
		lastPixels = SoldierPixels;
		if (!shot && seenWalking == 5)
		{
			screenshot("campaign_patrol_walking.png");
			shot = true;
		}
	}
	std::printf("the patrol seen walking %d frames, its body from column %d (%d pixels) to %d (%d pixels)\n",
		seenWalking, firstColumn, firstPixels, lastColumn, lastPixels);
	EXPECT_GT(drawn, 0) << "its room drawn through the doorway";
	EXPECT_GE(seenWalking, 3) << "frames with the patrol seen walking";
	EXPECT_TRUE(shot);
	// on the screen it goes on along the route: its body moves across the view, or nearer or away
	EXPECT_TRUE(std::abs(lastColumn - firstColumn) >= 3 || std::abs(lastPixels - firstPixels) * 5 > firstPixels)
		<< firstColumn << " " << lastColumn << " " << firstPixels << " " << lastPixels;
	// and then it finds him
	EXPECT_TRUE(patrol->IsInVisibles(player)) << "the patrol sees him within five seconds";
}


// The patrol shot in the back while it walks its route and has not seen the player takes notice:
// it turns to face him at once, stops walking, and fights him as if it had seen him, its shots
// finding him. He waits just short of the door zone, looking where the route's far end lies, until
// the patrol turns its back on the gate; then he steps into the zone, the gate lifts, and he fires
// a short burst at its back. A frame of it turned to him is left as a picture.
TEST_F(CampaignE2E, ThePatrolShotInTheBackWhileWalkingItsRouteTurnsToThePlayerAndFights)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	StepMs = 33;
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	GameObject* gate = object("gate");
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);
	ASSERT_NE(gate, nullptr);
	// the angle (degrees) between where the patrol faces and where the player stands from it
	const auto offFacing = [&] {
		const ruv::core::vector3df p = patrol->GetPosition(), q = player->GetPosition();
		const float h = patrol->GetRotation().Y;
		const float fx = -std::sin(h), fz = std::cos(h), dx = q.X - p.X, dz = q.Z - p.Z;
		return std::fabs(std::atan2(dx * fz - dz * fx, dx * fx + dz * fz)) * 180 / 3.14159265f;
	};
	const auto walkingItsRoute = [&] {
		return inState(patrol, camp::PatrolWalkState) || inState(patrol, camp::PatrolPauseState);
	};

	// just short of the door zone, the view turned toward the route's far end
	const float farX = (float)camp::PatrolX, farZ = (float)camp::PatrolZ - 15;
	ASSERT_TRUE(personWalkTo(camp::DoorZoneX, (float)(camp::DoorZoneZ - camp::DoorZoneHalf - 5), 2, frames(3000)));
	for (int i = 0; i < 20 && std::fabs(angleTo(farX, farZ)) > 0.03f; ++i)
		personDrag(std::max(-60, std::min(60, (int)std::lround(-angleTo(farX, farZ) * 100))));
	// until the patrol turns its back on the gate at its route's near end
	float nearest = patrol->GetPosition().Z;
	bool reachedEnd = false, turnedBack = false;
	for (int i = 0; i < frames(12000) && !turnedBack; ++i)
	{
		step();
		ASSERT_TRUE(inState(gate, lf::GateShut));
		const ruv::core::vector3df p = patrol->GetPosition();
		nearest = std::min(nearest, p.Z);
		reachedEnd |= std::fabs(p.Z - camp::RouteEndZ) < 16;
		turnedBack = reachedEnd && p.Z > nearest + 2 && inState(patrol, camp::PatrolWalkState);
	}
	ASSERT_TRUE(turnedBack);
	// into the zone: the gate lifts; the view onto the patrol's back, and fire until a round hits
	ASSERT_TRUE(personWalkTo(camp::DoorZoneX, (float)(camp::DoorZoneZ - camp::DoorZoneHalf + 4), 3, frames(3000),
		[&] { return !inState(gate, lf::GateShut); }));
	personAim(patrol, 8, 3);
	const float full = patrol->GetHealth();
	// how it stood in the frame the round hit it
	float behind = 0;
	bool onItsWay = false;
	mouse(SDL_MOUSEBUTTONDOWN, FireX, FireY);
	for (int i = 0; i < frames(1500) && patrol->GetHealth() == full; ++i)
	{
		ASSERT_FALSE(patrol->IsInVisibles(player)) << "the patrol saw him before it was hit";
		behind = offFacing();
		onItsWay = walkingItsRoute();
		step();
	}
	mouse(SDL_MOUSEBUTTONUP, FireX, FireY);
	ASSERT_LT(patrol->GetHealth(), full) << "a round hits it";
	ASSERT_GT(patrol->GetHealth(), 0);
	std::printf("the patrol hit at %.0f, %.0f, %.0f degrees off its facing, %.0f away\n", patrol->GetPosition().X,
		patrol->GetPosition().Z, behind, patrol->GetPosition().getDistanceFrom(player->GetPosition()));
	EXPECT_GT(behind, 90.0f) << "shot in the back";
	EXPECT_TRUE(onItsWay) << "walking its route";

	// it faces him at once and walks no further: it fights him
	const ruv::core::vector3df hitAt = patrol->GetPosition();
	for (int i = 0; i < frames(150); ++i)
		step();
	EXPECT_LT(offFacing(), 15.0f) << "turned to him";
	float last = player->GetHealth();
	int hits = 0, walked = 0;
	bool fighting = false;
	// a soldier's round finds its mark by chance, the more often the nearer: a while of its fire at
	// this range, not its first few rounds
	for (int i = 0; i < frames(10000) && hits == 0 && patrol->GetHealth() > 0; ++i)
	{
		step();
		walked += walkingItsRoute();
		fighting = fighting || patrol->EnemyTarget == player;
		if (player->GetHealth() < last && player->LastAttacker == patrol)
			++hits;
		last = player->GetHealth();
		if (fighting && i == frames(600))
			screenshot("campaign_patrol_hit_turns.png");
	}
	EXPECT_EQ(walked, 0) << "frames it walked on along its route";
	EXPECT_LT(patrol->GetPosition().getDistanceFrom(hitAt), 2.0f) << "stands where it was hit";
	EXPECT_TRUE(fighting) << "the player its enemy";
	EXPECT_GE(hits, 1) << "its shots find him";
}


// A guard fights from where he stands. The one in cover watches the doorway into his room from the
// middle room and does not see the player come round through the gunner's room; shot once from
// his side through that room's doorway, he turns to the player and fires at him, his rounds
// finding him now and then, without a step from his post. Once the player has gone back out of his
// sight a while, he watches again.
TEST_F(CampaignE2E, AGuardShotFromHisSideTurnsAndFiresAtThePlayerThenWatchesAgainOnceHeIsGone)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	StepMs = 33;
	// the other soldiers see him there too: he lives to see this one's fight through
	GameSettings::GetInstance()->GodMode = true;
	Character* player = Gameplay::GetPlayer();
	Character* guard = character(camp::CoverName);
	ASSERT_NE(player, nullptr);
	ASSERT_NE(guard, nullptr);
	Weapon* rifle = guard->GetCurrentWeapon();
	ASSERT_NE(rifle, nullptr);
	// the angle (degrees) between where the guard faces and where the player stands from him
	const auto offFacing = [&] {
		const ruv::core::vector3df p = guard->GetPosition(), q = player->GetPosition();
		const float h = guard->GetRotation().Y;
		const float fx = -std::sin(h), fz = std::cos(h), dx = q.X - p.X, dz = q.Z - p.Z;
		return std::fabs(std::atan2(dx * fz - dz * fx, dx * fx + dz * fz)) * 180 / 3.14159265f;
	};

	// through the gate, then round by the checkpoint's room and the exit's into the gunner's, over
	// the doorway into the guard's, which he does not face
	GameObject* gate = object("gate");
	ASSERT_NE(gate, nullptr);
	ASSERT_TRUE(personWalkUntilTheGateLifts(gate)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	ASSERT_TRUE(personGoThrough((float)camp::ExitX, (float)camp::ExitZ - 10, 6, 15000))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	const float sideX = guard->GetPosition().X, sideZ = 218;
	ASSERT_TRUE(personGoThrough(sideX, sideZ, 4, 8000)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	// the view turned toward him (a point at a positive angle lies on the view's left), then onto him
	for (int i = 0; i < 30 && std::fabs(angleTo(guard->GetPosition().X, guard->GetPosition().Z)) > 0.3f; ++i)
		personDrag(angleTo(guard->GetPosition().X, guard->GetPosition().Z) > 0 ? -60 : 60);
	ASSERT_TRUE(aimAt(guard, 6, 20)) << "the guard at column " << columnOf(guard);
	EXPECT_GT(offFacing(), 60.0f) << "he faces away from the player";
	EXPECT_TRUE(inState(guard, camp::GuardWatchState));
	const ruv::core::vector3df post = guard->GetPosition();
	const int rounds = rifle->GetAmmo();

	// one round into him: a tap of the fire button, again only while the last one missed
	const float full = guard->GetHealth();
	for (int tap = 0; tap < 10 && guard->GetHealth() == full; ++tap)
	{
		ASSERT_FALSE(guard->IsInVisibles(player)) << "the guard saw him before he was hit";
		mouse(SDL_MOUSEBUTTONDOWN, FireX, FireY);
		step();
		mouse(SDL_MOUSEBUTTONUP, FireX, FireY);
		for (int i = 0; i < frames(camp::ShotMs) + 1; ++i)
			step();
	}
	ASSERT_LT(guard->GetHealth(), full) << "a round hits him";
	ASSERT_GT(guard->GetHealth(), 0);

	// he turns to the player and fires at him, where he stands; the gunner, who sees him there too,
	// fires the mounted gun he holds
	Character* gunner = character(camp::TurretName);
	ASSERT_NE(gunner, nullptr);
	ASSERT_NE(gunner->MountedWeapon, nullptr);
	// each hit names its attacker (whatever health god mode leaves him): the test takes the name
	// and clears it for the next
	int hits = 0, gunnerHits = 0, gunHits = 0;
	bool turned = false;
	player->LastAttacker = player->LastHittingObject = nullptr;
	for (int i = 0; i < frames(8000); ++i)
	{
		step();
		turned = turned || offFacing() < 15.0f;
		if (player->LastAttacker == guard)
			++hits;
		if (player->LastAttacker == gunner)
		{
			++gunnerHits;
			gunHits += player->LastHittingObject == gunner->MountedWeapon;
		}
		player->LastAttacker = player->LastHittingObject = nullptr;
		if (i == frames(1500))
			screenshot("campaign_guard_fights.png");
	}
	std::printf("the guard turned to him, fired %d rounds, %d of them hit; %.0f health left\n",
		rounds - rifle->GetAmmo(), hits, player->GetHealth());
	EXPECT_TRUE(turned) << "he turned to the player";
	EXPECT_LT(offFacing(), 15.0f) << "and faces him";
	EXPECT_GE(rounds - rifle->GetAmmo(), 3) << "he fires round after round";
	EXPECT_GE(hits, 1) << "his rounds find him";
	EXPECT_LT(guard->GetPosition().getDistanceFrom(post), 1.0f) << "from his post";
	EXPECT_EQ(gunner->GetCurrentWeapon(), gunner->MountedWeapon) << "the gunner at his mounted gun";
	EXPECT_EQ(gunHits, gunnerHits) << "the gunner's hits are his gun's";
	std::printf("the gunner hit him %d times\n", gunnerHits);

	// out of his sight: round by the exit's and the checkpoint's rooms into the middle room, where
	// he looks at the doorway into the guard's room from beside it, the doorway's side between
	// them (the guard's room drawn through it, so that it lives); he watches again, and fires no
	// more
	ASSERT_TRUE(personGoThrough((float)camp::CheckpointX, (float)camp::CheckpointZ, 6, 12000))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	const plan::Door* doorway = camp::levelPlan(0).door(4, 5);
	ASSERT_NE(doorway, nullptr);
	const float besideX = 120, besideZ = 180;
	ASSERT_TRUE(personGoThrough(besideX, besideZ, 5, 12000)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	const plan::Point door = camp::levelPlan(0).middle(*doorway);
	for (int i = 0; i < 30 && std::fabs(angleTo(door.x, door.z)) > 0.2f; ++i)
		personDrag(angleTo(door.x, door.z) > 0 ? -30 : 30);
	for (int i = 0; i < frames(4000); ++i)
		step();
	int guardState = -1;
	for (int k = 0; k < guard->Automat->GetStateCount(); ++k)
		if (inState(guard, k))
			guardState = k;
	EXPECT_TRUE(inState(guard, camp::GuardWatchState)) << "state " << guardState
													  << (guard->IsInVisibles(player) ? ", he sees him" : "");
	const int left = rifle->GetAmmo();
	for (int i = 0; i < frames(3000); ++i)
		step();
	EXPECT_EQ(rifle->GetAmmo(), left) << "no rounds at no one";
}

// A new player's play of the first level, on the easiest difficulty, by the touch controls alone
// and at a person's pace (each tap held a while, every finger sliding no faster than a hand does,
// the view turned with the look pad by watching where the enemy shows on the screen, fire in
// bursts and never before the enemy has been in sight half a second), at the frame rate of the
// step, from where the player stands to fight once the gate has lifted.
struct PersonsPlay
{
	const char* name;
	unsigned stepMs;
	//! where he stands to fight: along the way through the gate's doorway
	int standZ;
};

void PrintTo(const PersonsPlay& p, std::ostream* os) { *os << p.name; }

class CampaignPersonE2E : public CampaignE2E, public ::testing::WithParamInterface<PersonsPlay>
{
protected:
	//! Frames of a person's play until done holds, ms on the clock at most; whether it holds.
	bool stepUntil(const std::function<bool()>& done, int ms)
	{
		for (int i = 0; i < frames(ms) && !done(); ++i)
			step();
		return done();
	}
	void stepFor(int ms)
	{
		for (int i = 0; i < frames(ms); ++i)
			step();
	}
	//! From the start page, on the difficulty the game starts with, through the campaign's level
	//! choice and the level's briefing into the level, running.
	void personStartsLevel(int index)
	{
		ASSERT_TRUE(stepUntil([this] { return current<FlashMenu>() != nullptr; }, 8000));
		ASSERT_TRUE(stepUntil([] { return topPageIs(kvcontent::menu::StartPage); }, 15000)) << topPage();
		stepFor(TapMs);
		EXPECT_EQ(GameSettings::GetInstance()->SelectedDifficulty, 0) << "the easiest, as the game starts";
		personTap(camp::Campaign);
		ASSERT_TRUE(stepUntil([] { return topPageIs(camp::LevelChoicePage); }, 3000)) << topPage();
		stepFor(TapMs);
		personTap(camp::LevelButtons[index]);
		ASSERT_TRUE(stepUntil([this] { return current<LoadingState>() != nullptr; }, 3000));
		// a moment to read the briefing, then its button
		stepFor(1000);
		personTap(240, 280);
		ASSERT_TRUE(stepUntil([this] { return current<Gameplay>() && Gameplay::s_instance->m_world->IsReallyStarted(); },
			3000));
	}
};

// From the start menu to the results page. He tries the fire button first: held, it fires round
// after round, and the counter follows; he reloads. Then he walks up until the gate lifts and on
// to where he fights from, turns onto the patrol, which sees him and shoots him, and fires at it in
// bursts until it falls; he goes on with what health he has left, takes the checkpoint and walks
// to the exit, where the level ends on its results page.
TEST_P(CampaignPersonE2E, ANewPlayerWinsTheFirstLevelOnTheEasiestDifficultyAtAPersonsPace)
{
	const PersonsPlay play = GetParam();
	StepMs = play.stepMs;
	const std::string shots = std::string("campaign_person_") + play.name;
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(personStartsLevel(0));
	Gameplay* level = Gameplay::s_instance;
	EXPECT_EQ(GameSettings::GetInstance()->Difficulty, 0) << "the easiest";
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);
	EXPECT_EQ(player->MaxHealth, 125) << "the easiest gives him a quarter more";
	GameObject* gate = object("gate");
	Weapon* rifle = player->GetCurrentWeapon();
	ASSERT_NE(rifle, nullptr);

	// the fire button held two and a half seconds at the shut gate fires round after round
	const int full = rifle->GetAmmo();
	mouse(SDL_MOUSEBUTTONDOWN, FireX, FireY);
	stepFor(2500);
	mouse(SDL_MOUSEBUTTONUP, FireX, FireY);
	step();
	const int left = rifle->GetAmmo();
	EXPECT_LE(left, full - 2500 / (camp::ShotMs + 2 * (int)StepMs)) << "held fire keeps firing";
	EXPECT_EQ(shownRounds(surface()), left) << "the counter follows";
	screenshot((shots + "_fired.png").c_str());
	personTap(kvcontent::touch::ActionButtons[kvcontent::touch::ReloadButton].x,
		kvcontent::touch::ActionButtons[kvcontent::touch::ReloadButton].y);
	stepFor(camp::ReloadMs + 4 * (int)StepMs);
	EXPECT_EQ(rifle->GetAmmo(), full) << "reloaded";

	// the patrol sees him and shoots at him from the moment the gate lifts
	float last = player->GetHealth();
	bool seen = false;
	int hits = 0;
	// every soldier's hits on him, to the level's end
	std::map<std::string, int> hitsBy;
	EachStep = [&] {
		const bool hit = player->GetHealth() < last;
		last = player->GetHealth();
		if (hit && player->LastAttacker)
			++hitsBy[player->LastAttacker->GetName()];
		if (patrol->GetHealth() <= 0)
			return;
		seen = seen || patrol->IsInVisibles(player);
		if (hit && player->LastAttacker == patrol)
			++hits;
	};

	// forward until the gate lifts, on to where he fights from, and a moment to see the room
	ASSERT_TRUE(personWalkUntilTheGateLifts(gate))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	ASSERT_TRUE(personWalkTo(camp::DoorZoneX, (float)play.standZ, 4, frames(5000)))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	stepFor(600);

	// the fight: turn onto the patrol, watch it, fire in bursts while it stays in the reticle
	int bursts = 0;
	for (int round = 0; round < 40 && patrol->GetHealth() > 0 && player->GetHealth() > 0; ++round)
	{
		if (!personAim(patrol, 10, 4))
			continue;
		// a look at it before the first shot
		stepUntil([&] { return inSightLongEnough(); }, 2 * OnSightMs);
		if (!inSightLongEnough() || std::abs(SoldierColumn - WindowHeight / 2) > 10)
			continue;
		if (personFire(patrol, 14, frames(600)) > 0)
			++bursts;
		stepFor(300);
	}
	screenshot((shots + "_fight.png").c_str());
	EXPECT_TRUE(seen) << "the patrol sees him";
	EXPECT_GE(hits, 1) << "the patrol's shots find him before it falls";
	// the patrol in sight wore its name, not its id; no tag came over the pause button
	EXPECT_EQ(TagsSeen.count(camp::TagName(camp::PatrolName)), 1u);
	for (const std::string& name : TagsSeen)
		EXPECT_TRUE(name.find('_') == std::string::npos && !name.empty()) << name;
	EXPECT_EQ(TagsOnPause, 0) << "frames with a tag on the pause button";
	ASSERT_LE(patrol->GetHealth(), 0) << "the patrol falls, after " << bursts << " bursts";
	ASSERT_GT(player->GetHealth(), 0) << "and he lives";
	std::printf("%s: the patrol down after %d bursts and %d hits on him, %.0f of %d health left\n", play.name, bursts,
		hits, player->GetHealth(), player->MaxHealth);
	ASSERT_NE(level->m_objectives->GetCurrentObjective(), nullptr);
	EXPECT_EQ(level->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextReachExit));

	// on with what health is left: the checkpoint, then the exit, where the results page ends the
	// level; neither way snags
	ASSERT_TRUE(personGoThrough(camp::CheckpointX, camp::CheckpointZ, camp::ZoneHalf - 4, 15000))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	stepFor(TapMs);
	EXPECT_TRUE(inState(object("checkpoint"), 1)) << "the checkpoint taken";
	ASSERT_TRUE(personGoThrough(camp::ExitX, camp::ExitZ, camp::ZoneHalf, 15000, [] { return topPageIs(camp::ResultsPage); }))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	ASSERT_TRUE(stepUntil([] { return topPageIs(camp::ResultsPage); }, 3000)) << topPage();
	EachStep = nullptr;
	std::printf("%s: hit %d times by the patrol, %d by the guard in cover, %d by the gunner; %.0f of %d health left\n",
		play.name, hitsBy[camp::PatrolName], hitsBy[camp::CoverName], hitsBy[camp::TurretName], player->GetHealth(),
		player->MaxHealth);
	stepFor(TapMs);
	EXPECT_EQ(level->m_objectives->GetRoot()->GetState(), Objective::STATE_COMPLETE) << "won by its objectives";
	screenshot((shots + "_results.png").c_str());
	expectResultsIn(0, surface());
}

// at the frame rate of a phone and at the game's own step; from a little inside the door zone,
// where the gate lifts, and from a few steps into the patrol's room
INSTANTIATE_TEST_SUITE_P(TwoPlacesTwoRates, CampaignPersonE2E,
	::testing::Values(PersonsPlay{"door_33ms", 33, camp::DoorZoneZ - 9}, PersonsPlay{"room_33ms", 33, camp::GateZ + 20},
		PersonsPlay{"door_100ms", 100, camp::DoorZoneZ - 9}, PersonsPlay{"room_100ms", 100, camp::GateZ + 20}),
	[](const ::testing::TestParamInfo<PersonsPlay>& info) { return std::string(info.param.name); });


// The way a person takes from where the fight is fought to the exit: the view kept as the fight
// left it, the thumb holding the move stick toward each doorway on the way in turn and at last the
// exit, the later ones lying well off to the side, and following each as it draws nearer. The
// player walks there at an even pace along about the straight legs, through the rooms on the way,
// and is not held back anywhere, a doorway's jambs included: the level ends on its results page.
// The patrol is down before he sets off; the turret's fire cannot stop him.
class CampaignWalkE2E : public CampaignPersonE2E
{
};

TEST_P(CampaignWalkE2E, TheWayFromTheFightToTheExitWalkedWithAThumbAtAnAngleNeverSnags)
{
	const PersonsPlay play = GetParam();
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	StepMs = play.stepMs;
	GameSettings::GetInstance()->GodMode = true;
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(patrol, nullptr);
	ASSERT_TRUE(personWalkTo(camp::DoorZoneX, (float)play.standZ, 4, frames(8000)))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	patrol->DamageAllHealth(player);
	stepFor(500);
	ASSERT_EQ(Gameplay::s_instance->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextReachExit));

	// the way: through the doorway ahead into the checkpoint's room, then off to the left through
	// the next into the exit's
	const ruv::core::vector3df from = player->GetPosition();
	const float heading = player->GetRotation().Y;
	std::vector<plan::Point> legs = wayTo((float)camp::ExitX, (float)camp::ExitZ);
	ASSERT_GE(legs.size(), 2u) << "the exit lies rooms away";
	legs.push_back(plan::Point{(float)camp::ExitX, (float)camp::ExitZ});
	const auto between = [](const plan::Point& a, const plan::Point& b) { return std::hypot(a.x - b.x, a.z - b.z); };
	// the way left from a point on leg k: to the leg's end, then the legs after it
	const auto left = [&](const ruv::core::vector3df& p, size_t k) {
		float d = std::hypot(legs[k].x - p.X, legs[k].z - p.Z);
		for (size_t j = k + 1; j < legs.size(); ++j)
			d += between(legs[j - 1], legs[j]);
		return d;
	};
	const std::string shots = std::string("campaign_walk_") + play.name;
	screenshot((shots + "_from.png").c_str());
	// where he stood at each frame of the walk, and on which leg
	std::vector<std::pair<ruv::core::vector3df, size_t>> trail{{from, 0}};
	size_t leg = 0;
	EachStep = [&] {
		// the walk ends where the level does
		if (topPageIs(camp::ResultsPage))
			return;
		trail.push_back({player->GetPosition(), leg});
		if (trail.size() == (size_t)frames(3000))
			screenshot((shots + "_on.png").c_str());
	};
	// the thumb held toward the way's next point as it lies from the view kept ahead, how far off
	// the view's forward at most, and the leg walked
	float widest = 0;
	const std::function<void()> record = EachStep;
	EachStep = [&] {
		for (size_t k = leg; k < legs.size() && std::hypot(legs[k].x - player->GetPosition().X,
												   legs[k].z - player->GetPosition().Z) <= 6 && k + 1 < legs.size();
			 ++k)
			leg = k + 1;
		widest = std::max(widest, std::fabs(angleTo(legs[leg].x, legs[leg].z)));
		record();
	};
	const bool ended = personWalkAlong(legs, camp::ZoneHalf - 4, frames(15000), [] { return topPageIs(camp::ResultsPage); });
	EachStep = nullptr;
	ASSERT_TRUE(ended) << "stopped at " << player->GetPosition().X << ", " << player->GetPosition().Z << " on leg "
					   << leg;
	ASSERT_TRUE(stepUntil([] { return topPageIs(camp::ResultsPage); }, 3000)) << topPage();
	stepFor(TapMs);
	screenshot((shots + "_results.png").c_str());
	EXPECT_NEAR(std::remainder(player->GetRotation().Y - heading, 6.2831853f), 0.0f, 0.05f) << "the view kept";
	EXPECT_GT(widest, 0.8f) << "a leg walked with the thumb well off the view's forward";

	// about the straight legs: no zigzag
	float walked = 0;
	for (size_t i = 1; i < trail.size(); ++i)
		walked += std::hypot(trail[i].first.X - trail[i - 1].first.X, trail[i].first.Z - trail[i - 1].first.Z);
	const float straight = left(from, 0) - left(trail.back().first, trail.back().second);
	EXPECT_LT(walked, 1.1f * straight) << walked << " walked for " << straight << " from " << from.X << ", " << from.Z;
	// never held back: over every stretch of 400 ms (once the thumb is on the stick) the way left
	// shrinks by a good part of the pace
	const float pace = straight / ((float)((trail.size() - 1) * StepMs) / 1000);
	const int window = frames(400);
	for (size_t i = (size_t)frames(300); i + window < trail.size(); ++i)
	{
		const float before = left(trail[i].first, trail[i].second);
		const float after = left(trail[i + window].first, trail[i + window].second);
		if (before - after < 0.4f * pace * 0.4f)
		{
			ADD_FAILURE() << "held back at " << trail[i].first.X << ", " << trail[i].first.Z << ": " << before - after
						  << " nearer in 400 ms at a pace of " << pace << " a second";
			break;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(TwoPlacesTwoRates, CampaignWalkE2E,
	::testing::Values(PersonsPlay{"door_33ms", 33, camp::DoorZoneZ - 9}, PersonsPlay{"room_33ms", 33, camp::GateZ + 20},
		PersonsPlay{"door_100ms", 100, camp::DoorZoneZ - 9}, PersonsPlay{"room_100ms", 100, camp::GateZ + 20}),
	[](const ::testing::TestParamInfo<PersonsPlay>& info) { return std::string(info.param.name); });


// The objective pointer is an arrow a player sees over the view and follows: its tip turns on
// the ground toward the current objective's target wherever the player looks, and on the screen
// its tip stands on the target's side of its tail, clear of every place where the HUD marks a hit
// or a grenade around the reticle. Once the patrol is down it shows the way to the exit.
TEST_F(CampaignE2E, TheObjectivePointerShowsTheWayToTheCurrentObjective)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	World& level = world();
	ASSERT_NE(level.objectivePointer, nullptr);
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(patrol, nullptr);
	GameObject* exit = object("exit_marker");
	ASSERT_NE(exit, nullptr);

	const auto expectPointingAt = [&](GameObject* target, const char* what) {
		ASSERT_TRUE(level.objectivePointer->root->isVisible()) << what;
		// on the ground, the tip's way is the way from the camera to the target
		ruv::core::vector3df tip(0, 0, -1);
		level.objectivePointer->root->getAbsoluteTransformation().rotateVect(tip);
		const ruv::core::vector3df eye = level.GetSceneManager()->getActiveCamera()->getAbsolutePosition();
		const float want = std::atan2(target->GetPosition().Z - eye.Z, target->GetPosition().X - eye.X);
		const float got = std::atan2(tip.Z, tip.X);
		EXPECT_NEAR(std::remainder(got - want, 6.2831853f), 0.0f, 0.03f) << what;
		EXPECT_NEAR(tip.Y, 0.0f, 0.05f) << what << ": it lies flat";
		// on the screen: big enough to see, the tip on the target's side of the tail
		const std::vector<kvtest::RGBA> view = surface();
		float tipX, tipY, tailX, tailY;
		const int tipPixels = centroid(view, camp::PointerTipColour, tipX, tipY);
		const int tailPixels = centroid(view, camp::PointerTailColour, tailX, tailY);
		EXPECT_GT(tipPixels, 60) << what;
		EXPECT_GT(tailPixels, 30) << what;
		EXPECT_EQ(arrowUnderMarks(view), 0) << what << ": pixels of the arrow where a mark shows";
		// the player's frame turned positive shows on the screen's left
		const float left = angleTo(target->GetPosition().X, target->GetPosition().Z);
		if (std::fabs(left) > 0.8f)
			EXPECT_GT((tailX - tipX) * (left > 0 ? 1 : -1), 8.0f)
				<< what << ": the target " << left << " to the left, the tip at " << tipX << " and the tail at " << tailX;
		else
			// ahead and above the eye, the far end of the arrow shows nearer the horizon
			EXPECT_GT(tipY - tailY, 2.0f) << what << ": ahead, the tip at " << tipY << " and the tail at " << tailY;
	};

	// the patrol behind the gate, ahead
	frame();
	screenshot("campaign_pointer_ahead.png");
	ASSERT_NO_FATAL_FAILURE(expectPointingAt(patrol, "ahead"));
	// the view turned right until the patrol lies well to the left
	for (int i = 0; i < 40 && angleTo(patrol->GetPosition().X, patrol->GetPosition().Z) < 1.2f; ++i)
		drag(30);
	frame();
	screenshot("campaign_pointer_left.png");
	ASSERT_NO_FATAL_FAILURE(expectPointingAt(patrol, "to the left"));
	// and left until it lies to the right
	for (int i = 0; i < 60 && angleTo(patrol->GetPosition().X, patrol->GetPosition().Z) > -1.2f; ++i)
		drag(-30);
	frame();
	screenshot("campaign_pointer_right.png");
	ASSERT_NO_FATAL_FAILURE(expectPointingAt(patrol, "to the right"));

	// the patrol down: the way to the exit
	patrol->DamageAllHealth(player);
	for (int i = 0; i < 3; ++i)
		frame();
	ASSERT_EQ(Gameplay::s_instance->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextReachExit));
	screenshot("campaign_pointer_exit.png");
	ASSERT_NO_FATAL_FAILURE(expectPointingAt(exit, "the exit"));
}

// The grenade button shows its held picture while a finger holds it, over the picture the HUD
// gives it, and its resting one again once let go, when the grenade leaves the hand.
TEST_F(CampaignE2E, TheGrenadeButtonShowsItsHeldPictureWhileAFingerHoldsIt)
{
	namespace art = kvcontent::hudart;
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	// the gate lifted, so that the grenade flies on through its doorway before it bursts
	GameObject* gate = object("gate");
	ASSERT_NE(gate, nullptr);
	ASSERT_TRUE(walkTo(camp::DoorZoneX, camp::DoorZoneZ, 4, 200));
	for (int i = 0; i < 30 && !inState(gate, lf::GateOpen); ++i)
		frame();
	ASSERT_TRUE(inState(gate, lf::GateOpen));
	const kvcontent::touch::ActionButton& button = kvcontent::touch::ActionButtons[kvcontent::touch::GrenadeButton];
	// a point of the button's plate beside its picture
	const int dx = 14, dy = 14;
	const art::Bitmap rest = art::icon(art::Grenade), held = art::icon(art::GrenadeHeld);
	const auto plate = [&](const art::Bitmap& b) {
		const uint8_t* c = b.at(b.width / 2 + dx, b.height / 2 + dy);
		return Rgb{c[0], c[1], c[2]};
	};
	ASSERT_FALSE(near(plate(rest), plate(held), 20)) << "the pictures differ there";
	// the plates let the scene show through: a pixel shows the look it is nearer to
	const auto distance = [](const Rgb& a, const Rgb& b) {
		return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
	};
	const auto showsHeld = [&](const Rgb& c) { return distance(c, plate(held)) < distance(c, plate(rest)); };
	frame();
	const Rgb before = screenPixel(surface(), button.x + dx, button.y + dy);
	EXPECT_FALSE(showsHeld(before)) << describe(before);
	mouse(SDL_MOUSEBUTTONDOWN, button.x, button.y);
	for (int i = 0; i < TapFrames; ++i)
	{
		frame();
		if (i == 0)
			continue;
		const Rgb pressed = screenPixel(surface(), button.x + dx, button.y + dy);
		EXPECT_TRUE(showsHeld(pressed)) << "held " << i << " frames: " << describe(pressed);
		EXPECT_GT(distance(pressed, before), 60) << describe(pressed) << " against " << describe(before);
	}
	screenshot("campaign_grenade_held.png");
	mouse(SDL_MOUSEBUTTONUP, button.x, button.y);
	// let go, the held look goes; the grenade thrown lands near him and the button warns of
	// it until it has burst, then rests again
	const art::Bitmap near = art::icon(art::GrenadeNear);
	const auto showsNear = [&](const Rgb& c) { return distance(c, plate(near)) < distance(c, plate(rest)); };
	int warned = 0, restedSince = 0;
	for (int i = 0; i < 60; ++i)
	{
		frame();
		const Rgb after = screenPixel(surface(), button.x + dx, button.y + dy);
		// the released look is the held one until the button has rested again
		if (i >= 2)
		{
			EXPECT_FALSE(showsHeld(after)) << i << " frames after: " << describe(after);
		}
		if (showsNear(after))
		{
			++warned;
			restedSince = 0;
		}
		else if (warned)
			++restedSince;
		if (i == 9 && !warned)
		{
			EXPECT_LE(distance(after, before), 24) << describe(after) << " against " << describe(before);
		}
	}
	EXPECT_GT(warned, 0) << "the grenade lying near him";
	EXPECT_GT(restedSince, 0) << "the warning ends once it has burst";
	EXPECT_EQ(Gameplay::GetPlayer()->GetGrenades(), camp::PlayerGrenades - 1) << "the grenade thrown";
}


// Being hit, as a player sees it, in either hand's layout. In THE DEPOT he walks through the door
// zone and faces the patrol, which shoots him: after each hit, once the damage overlay has come to
// rest, the screen is redder than after the last (its top corners, where no control lies, lose
// green and blue), and the mark of the first hit's direction, ahead, stands out from what lies
// behind it. Then his own flash grenade, thrown ahead with the grenade button, whitens the screen.
// The pack's levels hold no flash grenade: in this test's copy of the pack the player's grenade is
// one, its explosion the flash (object instruction 72) in place of the blast.
struct Hand
{
	const char* name;
	bool left;
};

void PrintTo(const Hand& h, std::ostream* os) { *os << h.name; }

class CampaignHitE2E : public CampaignE2E, public ::testing::WithParamInterface<Hand>
{
protected:
	//! The green and blue of the screen's top corners, 32 pixels square, where no control lies in
	//! either hand's layout.
	static long coolness(const std::vector<kvtest::RGBA>& view)
	{
		long sum = 0;
		for (int y = 0; y < 32; ++y)
			for (int x : {0, 448})
				for (int dx = 0; dx < 32; ++dx)
				{
					const Rgb c = screenPixel(view, x + dx, y);
					sum += c.g + c.b;
				}
		return sum;
	}

	//! From the start menu, the hand's layout chosen on the options page, into THE DEPOT, the move
	//! stick where that layout has it.
	void startTheFirstLevelIn(const Hand& hand)
	{
		ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
		ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));
		if (hand.left)
		{
			hold(kvcontent::menu::Options);
			ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::OptionsPage));
			hold(kvcontent::options::LeftHanded);
			hold(kvcontent::options::Back);
			ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage));
		}
		ASSERT_NO_FATAL_FAILURE(startTheFirstLevel());
		EXPECT_EQ(GameSettings::GetInstance()->LeftHanded, hand.left);
		if (hand.left)
			StickX = 480 - kvtest::script::MoveStickX;
	}

	//! The pixels within tolerance of the colour in the ring of radii r0..r1 around the screen's
	//! middle (the reticle's), and their middle from the screen's middle; with a frame before, only
	//! those that were not in that colour on it (the room's own colours may be near a mark's).
	static int ringPixels(const std::vector<kvtest::RGBA>& view, const std::vector<kvtest::RGBA>* before,
		const Rgb& colour, int r0, int r1, int tolerance, float& mx, float& my)
	{
		int n = 0;
		long sx = 0, sy = 0;
		for (int y = -r1; y <= r1; ++y)
			for (int x = -r1; x <= r1; ++x)
			{
				const int r2 = x * x + y * y;
				if (r2 < r0 * r0 || r2 > r1 * r1 || !near(screenPixel(view, 240 + x, 160 + y), colour, tolerance) ||
					(before && near(screenPixel(*before, 240 + x, 160 + y), colour, tolerance)))
					continue;
				++n;
				sx += x;
				sy += y;
			}
		mx = n ? (float)sx / n : 0;
		my = n ? (float)sy / n : 0;
		return n;
	}

	//! A drag of the look pad by dx pixels sideways (280 at most) across the middle of the pad of
	//! the hand's layout: the finger sliding at a finger's pace, or flicked over three frames.
	void turnBy(int dx, const Hand& hand, bool flick = false)
	{
		dx = std::max(-280, std::min(280, dx));
		const int middle = hand.left ? 150 : 330, from = middle - dx / 2;
		int x = from, y = PadY;
		mouse(SDL_MOUSEBUTTONDOWN, x, y);
		step();
		for (int k = 1; flick && k <= 3; ++k)
		{
			x = from + dx * k / 3;
			motion(x, y);
			step();
		}
		while (x != from + dx)
			slide(x, y, from + dx, PadY);
		mouse(SDL_MOUSEBUTTONUP, x, y);
		step();
	}

	//! A finger on the point for a tap's time, then up.
	void hold(int x, int y)
	{
		mouse(SDL_MOUSEBUTTONDOWN, x, y);
		for (int i = 0; i < TapFrames; ++i)
			frame();
		mouse(SDL_MOUSEBUTTONUP, x, y);
		frame();
	}
	void hold(const kvcontent::menu::Button& b) { hold(b.x + b.width / 2, b.y + b.height / 2); }
};

TEST_P(CampaignHitE2E, EachHitReddensTheScreenMoreItsMarkStandsOutAndAFlashWhitensIt)
{
	const Hand hand = GetParam();
	const std::string shots = std::string("campaign_hit_") + hand.name;
	kvtest::StateDataWriter flashGrenade;
	for (const auto& st : {camp::objectState(13, "fly", "", -1, 0, {{1, 22, 219, 1}}),
			 camp::objectState(13, "explode", "", 72, 0, {{250, 2}}), camp::objectState(13, "gone", "", 81, 0, {})})
		flashGrenade.state(st);
	ASSERT_TRUE(kvtest::writeFileBytes(Dir + "/" + camp::GrenadeStatesPath, flashGrenade.build()));
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(startTheFirstLevelIn(hand));
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);
	const Hud& hud = *Gameplay::s_instance->m_hud;

	// forward until the gate lifts; he stands there, looking ahead into the patrol's room, and the
	// patrol sees him and shoots
	GameObject* gate = object("gate");
	ASSERT_NE(gate, nullptr);
	ASSERT_TRUE(personWalkUntilTheGateLifts(gate))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	for (int i = 0; i < 3; ++i)
		frame();
	std::vector<kvtest::RGBA> before = surface(), now;
	ASSERT_EQ(player->GetHealth(), (float)player->MaxHealth) << "not hit yet";
	// the corners at rest after each change of his health, the first at full health
	std::vector<long> rest{coolness(before)};
	float health = player->GetHealth();
	int still = 0;
	bool marked = false;
	for (int i = 0; i < 300 && rest.size() < 5 && player->GetHealth() > 0; ++i)
	{
		frame();
		now = surface();
		// the first hit's mark, from the frame after it, when the HUD has taken its attacker
		int lit = 0, sector = -1;
		for (int k = 0; k < 8; ++k)
			if (hud.GetDamageDirection(k) > 0)
			{
				++lit;
				sector = k;
			}
		if (!marked && lit > 0)
		{
			marked = true;
			EXPECT_EQ(lit, 1) << "the patrol's sector alone";
			std::printf("%s: the first hit from sector %d\n", hand.name, sector);
			expectMarkShown(now, before, sector, hud.GetDamageDirection(sector));
			screenshot((shots + "_first.png").c_str());
			// the patrol ahead, where the objective arrow points too: the arrow, shown, keeps every
			// pixel it had before the mark came
			EXPECT_EQ(sector, 2) << "the patrol ahead";
			ASSERT_TRUE(world().objectivePointer && world().objectivePointer->root->isVisible()) << "the arrow shown";
			for (const uint32_t colour : {camp::PointerTipColour, camp::PointerTailColour})
			{
				float x, y;
				const int shown = centroid(before, colour, x, y);
				EXPECT_GT(shown, 60) << "the arrow's pixels of " << describe(rgbOf(colour));
				EXPECT_GE(centroid(now, colour, x, y), shown * 95 / 100)
					<< "the arrow's pixels of " << describe(rgbOf(colour)) << " beside the mark";
			}
		}
		if (player->GetHealth() < health)
		{
			health = player->GetHealth();
			still = 0;
		}
		// the overlay comes to its health's level within four frames of a hit
		else if (++still == 5 && health < (float)player->MaxHealth)
		{
			rest.push_back(coolness(now));
			std::printf("%s: %.0f of %d health, the corners' green and blue %ld\n", hand.name, health,
				player->MaxHealth, rest.back());
			if (rest.size() == 4)
				screenshot((shots + "_third.png").c_str());
		}
		before = now;
	}
	EXPECT_TRUE(marked) << "a mark for the hits";
	ASSERT_GE(rest.size(), 4u) << "three hits, each left to rest";
	for (size_t i = 1; i < rest.size(); ++i)
		EXPECT_LT(rest[i], rest[i - 1] * 97 / 100) << "after hit " << i << ": not redder than before it";
	ASSERT_GT(player->GetHealth(), 0);

	// the flash grenade thrown ahead: the screen goes white
	const kvcontent::touch::ActionButton& grenade = kvcontent::touch::ActionButtons[kvcontent::touch::GrenadeButton];
	hold(hand.left ? 480 - grenade.x : grenade.x, grenade.y);
	// the flash comes at full white and fades at once unless it blinds him: its first frame is
	// white but for the fade of one step
	int white = 0;
	for (int i = 0; i < frames(camp::GrenadeFuseMs) + 10 && white < WindowWidth * WindowHeight * 8 / 10; ++i)
	{
		frame();
		now = surface();
		white = 0;
		for (const kvtest::RGBA& p : now)
			white += p.r > 200 && p.g > 200 && p.b > 200;
	}
	screenshot((shots + "_flash.png").c_str());
	EXPECT_EQ(player->GetGrenades(), camp::PlayerGrenades - 1) << "the grenade thrown";
	EXPECT_GE(white, WindowWidth * WindowHeight * 8 / 10) << "white pixels of the flash";
	// the objective's white words read on the white: their black outline shows around them
	namespace menu = kvcontent::menu;
	int outline = 0;
	for (int y = menu::BriefingY - 1; y <= menu::BriefingY + menu::ObjectiveHeight; ++y)
		for (int x = menu::BriefingX - 1; x <= menu::BriefingX + menu::BriefingWidth; ++x)
		{
			const Rgb c = screenPixel(now, x, y);
			outline += c.r < 60 && c.g < 60 && c.b < 60;
		}
	EXPECT_GT(outline, 100) << "dark pixels around the objective's words";
}

// Where a hit's mark stands, as a player sees it, in either hand's layout. In THE DEPOT he stands
// where the gate lifts and turns with the look pad until the patrol, which shoots him, shows well
// left of the screen's middle, then well right of it, then lies behind him. Each time, once the
// marks of the hits before have faded, its next hit lights a mark on the side it shows on, or below
// the reticle while it is behind him. Before he turns his back, his own grenade lands ahead and he
// turns right: it lies on his left, and its mark shows left of the reticle.
TEST_P(CampaignHitE2E, EachMarkStandsOnTheSideOfItsShooterOrGrenade)
{
	namespace art = kvcontent::hudart;
	const Hand hand = GetParam();
	const std::string shots = std::string("campaign_sides_") + hand.name;
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(startTheFirstLevelIn(hand));
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(player, nullptr);
	ASSERT_NE(patrol, nullptr);
	const Hud& hud = *Gameplay::s_instance->m_hud;
	GameObject* gate = object("gate");
	ASSERT_NE(gate, nullptr);
	ASSERT_TRUE(personWalkUntilTheGateLifts(gate))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	const auto patrolAngle = [&] { return angleTo(patrol->GetPosition().X, patrol->GetPosition().Z); };
	const auto litSectors = [&] {
		int lit = 0;
		for (int k = 0; k < 8; ++k)
			lit += hud.GetDamageDirection(k) > 0;
		return lit;
	};
	const Rgb fill{art::MarkFill[0], art::MarkFill[1], art::MarkFill[2]};

	// where the patrol is to lie, in radians off ahead (positive: toward the view's left), well
	// inside the sectors beside the one ahead
	struct Side
	{
		const char* name;
		float from, to;
		bool thenGrenade;
	} sides[] = {{"left", 0.55f, 0.95f, false}, {"right", -0.95f, -0.55f, true}, {"behind", 2.6f, 7.0f, false}};
	for (const Side& side : sides)
	{
		const bool behind = side.from > 2;
		const auto placed = [&] {
			const float a = patrolAngle();
			return behind ? std::fabs(a) >= side.from : a >= side.from && a <= side.to;
		};
		// the look pad turns him: a drag to the right brings what lies ahead toward the left, the
		// shorter way round to behind him; the turn the drag is to give (radians), about 400 pixels
		// of drag a radian
		for (int i = 0; i < 40 && !placed() && player->GetHealth() > 0; ++i)
		{
			const float a = patrolAngle();
			const float turn = behind ? std::copysign(2.8f - std::fabs(a), a) : (side.from + side.to) / 2 - a;
			turnBy((int)std::lround(turn * 400), hand);
		}
		ASSERT_TRUE(placed()) << side.name << ": the patrol " << patrolAngle() << " radians off ahead";
		// the marks of the hits before fade; the frame after the patrol's next hit shows its mark
		bool marked = false;
		for (int i = 0; i < frames(20000) && !marked && player->GetHealth() > 0; ++i)
		{
			const int litBefore = litSectors();
			const std::vector<kvtest::RGBA> unmarked = surface();
			step();
			if (litBefore > 0 || litSectors() != 1 || !placed())
				continue;
			marked = true;
			const std::vector<kvtest::RGBA> view = surface();
			screenshot((shots + "_" + side.name + ".png").c_str());
			int sector = 0;
			while (hud.GetDamageDirection(sector) <= 0)
				++sector;
			float mx = 0, my = 0;
			const int n = ringPixels(view, &unmarked, fill, art::MarkInner, art::MarkOuter, 40, mx, my);
			std::printf("%s %s: the patrol at column %d (%.2f radians), sector %d, %d pixels of the mark about "
						"(%+.0f, %+.0f), %.0f health\n",
				hand.name, side.name, SoldierColumn, patrolAngle(), sector, n, mx, my, player->GetHealth());
			EXPECT_GT(n, 100) << side.name << ": the mark's fill";
			if (behind)
			{
				EXPECT_LT(SoldierPixels, 40) << "the patrol is not in sight";
				EXPECT_GT(my, 20.0f) << "behind him: the mark below the reticle";
			}
			else
			{
				// the patrol's body shows on the side: its middle column
				EXPECT_GE(SoldierPixels, 40) << side.name << ": the patrol in sight";
				const int column = side.from > 0 ? WindowHeight / 2 - SoldierColumn : SoldierColumn - WindowHeight / 2;
				EXPECT_GT(column, 20) << side.name << ": the patrol shows on that side, at column " << SoldierColumn;
				EXPECT_GT(side.from > 0 ? -mx : mx, 20.0f) << side.name << ": the mark on the patrol's side";
			}
		}
		ASSERT_TRUE(marked) << side.name << ": a hit while the patrol stays there";
		ASSERT_GT(player->GetHealth(), 0);
		if (!side.thenGrenade)
			continue;

		// his grenade, thrown ahead into the patrol's room (behind him lies the level's edge), warns
		// of itself as it lands, where it bursts; a flick to the left while it flies (away from the
		// patrol on his right, which would draw a grenade thrown at it), and it lands on his right,
		// beyond the sector ahead: its mark shows right of the reticle
		const kvcontent::touch::ActionButton& button = kvcontent::touch::ActionButtons[kvcontent::touch::GrenadeButton];
		hold(hand.left ? 480 - button.x : button.x, button.y);
		// the frame of its warning, and where it lies then
		GameObject* grenade = nullptr;
		float grenadeAngle = 0;
		std::vector<kvtest::RGBA> warning;
		EachStep = [&] {
			for (GameObject* g : hud.GrenadeSlots)
				if (g && !grenade)
				{
					grenade = g;
					grenadeAngle = angleTo(g->GetPosition().X, g->GetPosition().Z);
					warning = surface();
					screenshot((shots + "_grenade.png").c_str());
				}
		};
		turnBy(-280, hand, true);
		for (int i = 0; i < frames(camp::GrenadeFuseMs) && !grenade; ++i)
			step();
		EachStep = nullptr;
		ASSERT_NE(grenade, nullptr) << "the grenade lands near him and warns";
		ASSERT_LT(grenadeAngle, -0.45f) << "on his right";
		float mx = 0, my = 0;
		const Rgb ink{255, 210, 60};
		const int n = ringPixels(warning, nullptr, ink, art::GrenadeMarkRadius - art::GrenadeMarkSide / 2,
			art::GrenadeMarkRadius + art::GrenadeMarkSide / 2, 30, mx, my);
		std::printf("%s: the grenade %.2f radians off ahead, %d pixels of its mark about (%+.0f, %+.0f)\n", hand.name,
			grenadeAngle, n, mx, my);
		EXPECT_GT(n, 20) << "the grenade's mark";
		EXPECT_GT(mx, 20.0f) << "the grenade on his right: its mark right of the reticle";
	}
	std::printf("%s: %.0f of %d health left\n", hand.name, player->GetHealth(), player->MaxHealth);
}

INSTANTIATE_TEST_SUITE_P(BothHands, CampaignHitE2E, ::testing::Values(Hand{"right", false}, Hand{"left", true}),
	[](const ::testing::TestParamInfo<Hand>& info) { return std::string(info.param.name); });

// The reticle says "on target" (its ticks red) over a soldier its shots reach, and nothing else
// does: nothing is drawn over the aiming point, which shows what lies there (the shut gate, the
// soldier's body, the room), and the ticks are white over the gate, off the soldier and over his
// body once he is down.
TEST_F(CampaignE2E, TheReticleSaysOnTargetOverASoldierItsShotsReachAndNowhereElse)
{
	namespace art = kvcontent::hudart;
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(patrol, nullptr);
	const Hud& hud = *Gameplay::s_instance->m_hud;
	const int middleX = WindowHeight / 2, middleY = WindowWidth / 2;
	const Rgb white{art::ReticleInk[0][0], art::ReticleInk[0][1], art::ReticleInk[0][2]};
	const Rgb red{art::ReticleInk[3][0], art::ReticleInk[3][1], art::ReticleInk[3][2]};
	const auto ticks = [&](const std::vector<kvtest::RGBA>& view, const Rgb& ink) {
		// (the frame's 16 bits round the ink a little)
		return countNear(view, ink, middleX, middleY, 30, 12);
	};

	// the shut gate ahead, in its own colour under the aiming point
	step();
	screenshot("campaign_reticle_gate.png");
	std::vector<kvtest::RGBA> view = surface();
	EXPECT_TRUE(near(screenPixel(view, middleX, middleY), rgbOf(lf::GateColor), 8))
		<< describe(screenPixel(view, middleX, middleY));
	EXPECT_GT(ticks(view, white), 10);
	EXPECT_EQ(ticks(view, red), 0);

	// through the door: the patrol in the reticle, its body under the aiming point, the ticks red
	ASSERT_TRUE(personWalkTo(camp::DoorZoneX, (float)camp::GateZ - 15, 4, 200));
	ASSERT_TRUE(personAim(patrol, 3, 20)) << "the soldier at column " << SoldierColumn;
	step();
	screenshot("campaign_reticle_on.png");
	view = surface();
	EXPECT_EQ(hud.TargetUnderReticle, patrol);
	EXPECT_TRUE(near(screenPixel(view, middleX, middleY), rgbOf(lf::SoldierColor), 8))
		<< describe(screenPixel(view, middleX, middleY));
	EXPECT_GT(ticks(view, red), 10);
	EXPECT_EQ(ticks(view, white), 0);

	// turned off him: the room under the aiming point, the ticks no longer red
	for (int i = 0; i < 10 && SoldierColumn >= 0 && std::abs(SoldierColumn - middleX) < 60; ++i)
		personDrag(60);
	step();
	screenshot("campaign_reticle_off.png");
	view = surface();
	EXPECT_EQ(hud.TargetUnderReticle, nullptr);
	EXPECT_FALSE(near(screenPixel(view, middleX, middleY), rgbOf(lf::SoldierColor), 8));
	EXPECT_EQ(ticks(view, red), 0);

	// back on him, and once he is down the ticks over his body are white again
	ASSERT_TRUE(personAim(patrol, 3, 20)) << "the soldier at column " << SoldierColumn;
	patrol->DamageAllHealth(Gameplay::GetPlayer());
	step();
	step();
	screenshot("campaign_reticle_dead.png");
	view = surface();
	EXPECT_EQ(ticks(view, red), 0);
	EXPECT_GT(ticks(view, white), 10);
}

// A soldier held in the middle of the reticle is hit by most of the rounds fired at him, at the
// distances the first level's fight is fought at: from the door zone where the gate lifts, the
// farthest from the patrol's route, and from a few steps into its room. The patrol stands to fight once it sees the player; the view is
// turned onto it with the look pad, and the fire button held. Its health is kept out of the
// count (it cannot be hurt here), and so is the player's (god mode), so that every round counts.
TEST_F(CampaignE2E, ASoldierHeldInTheReticleIsHitByMostRoundsAtTheLevelsDistances)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	// a frame rate a person plays at
	StepMs = 33;
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	ASSERT_NE(patrol, nullptr);
	patrol->BehaviourFlags &= ~Character::BEHAVIOUR_DAMAGEABLE;
	GameSettings::GetInstance()->GodMode = true;
	const struct
	{
		const char* where;
		int z;
	} places[] = {{"where the gate lifts", camp::DoorZoneZ - 9}, {"a few steps into the room", camp::GateZ + 20}};
	for (const auto& place : places)
	{
		ASSERT_TRUE(personWalkTo(camp::DoorZoneX, (float)place.z, 4, 200))
			<< player->GetPosition().X << ", " << player->GetPosition().Z;
		// the patrol stops to fight once it sees him
		for (int i = 0; i < 30 && !player->IsInVisibles(patrol); ++i)
			step();
		ASSERT_TRUE(player->IsInVisibles(patrol)) << place.where;
		ASSERT_TRUE(personAim(patrol, 6, 12)) << place.where << ": the soldier at column " << SoldierColumn;
		for (int i = 0; i < frames(OnSightMs); ++i)
			step();
		const LevelStats before = world().GetStats();
		const float d = patrol->GetPosition().getDistanceFrom(player->GetPosition());
		mouse(SDL_MOUSEBUTTONDOWN, FireX, FireY);
		for (int i = 0; i < frames(3000); ++i)
			step();
		mouse(SDL_MOUSEBUTTONUP, FireX, FireY);
		step();
		const int fired = world().GetStats().shotsFired - before.shotsFired;
		const int hit = world().GetStats().shotsHit - before.shotsHit;
		ASSERT_GE(fired, 8) << place.where;
		EXPECT_GE(hit * 10, fired * 7) << place.where << ", " << d << " away: " << hit << " of " << fired << " rounds hit";
	}
}

// TRAINING, the first chapter, as a new player meets it from the start menu's PLAY button: its
// loading page briefs it and starts it; the objective line asks for the guard and the arrow points
// at him. A grenade thrown looking down as far as the look pad turns bursts on the floor ahead, in
// sight. The door zone lifts the gate on the guard; a grenade thrown at him bursts beside him and
// kills him, and the level's kills count it. The objective line then asks for the exit, whose zone
// ends the level: the next chapter's loading page comes, and the save file holds that chapter.
// Each step is left as a picture.
TEST_F(CampaignE2E, TrainingIsPlayedFromThePlayButtonToTheNextChapter)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));
	tap(kvcontent::menu::Play);
	ASSERT_NE(runUntil<LoadingState>(20), nullptr);
	const lf::LevelIds ids = kvcontent::FirstLevelIds();
	EXPECT_EQ(Gameplay::s_instance->WorldToLoad, ids.descriptor);
	EXPECT_EQ(Gameplay::s_instance->GetChapterIndexForWorld(ids.descriptor), 0);
	frame();
	EXPECT_EQ(text("menu_LOADING.briefing_title"), camp::Texts[camp::TextTraining].english);
	screenshot("training_loading.png");
	ASSERT_NO_FATAL_FAILURE(startFromTheLoadingPage());
	Gameplay* level = Gameplay::s_instance;
	Character* player = Gameplay::GetPlayer();
	Character* guard = character("guard");
	ASSERT_NE(player, nullptr);
	ASSERT_NE(guard, nullptr);
	ASSERT_NE(level->m_objectives->GetCurrentObjective(), nullptr);
	EXPECT_EQ(level->m_objectives->GetCurrentObjective()->GetTarget(), guard);
	screenshot("training_start.png");
	ASSERT_NO_FATAL_FAILURE(expectObjectiveLine(camp::TextKillGuard, 0));
	EXPECT_LT(pointerMiss(guard), 0.03f) << "the arrow points at the guard";

	// turned to the start room's side wall, where no soldier shows for the grenade to seek, and
	// looking down as far as he may, a grenade thrown bursts on the floor ahead, in sight
	for (int i = 0; i < 2; ++i)
		drag(-60);
	for (int i = 0; i < 4; ++i)
		drag(0, 75);
	GameObject* blast = throwGrenade(40);
	ASSERT_NE(blast, nullptr) << "the grenade bursts";
	const ruv::core::vector3df floorBlast = blast->GetPosition();
	EXPECT_GE(floorBlast.Y, 0.0f) << "on the floor, not under it";
	EXPECT_LT(floorBlast.Y, 30.0f);
	EXPECT_LT(floorBlast.getDistanceFrom(player->GetPosition()), 150.0f) << "where he threw it";
	for (int i = 0; i < 2; ++i)
		frame();
	screenshot("training_grenade_floor.png");
	EXPECT_GT(blastPixelsAround(surface(), floorBlast), 200) << "the blast in sight";
	EXPECT_EQ(player->GetGrenades(), camp::PlayerGrenades - 1);
	for (int i = 0; i < 30 && blastInPlay(); ++i)
		frame();
	EXPECT_EQ(blastInPlay(), nullptr) << "the blast is over";

	// the door zone, through the rooms beside the first, lifts the gate on the guard
	GameObject* gate = object("gate");
	ASSERT_NE(gate, nullptr);
	ASSERT_TRUE(walkThrough(lf::DoorZoneX, lf::DoorZoneZ, 8, 200))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	EXPECT_FALSE(inState(gate, lf::GateShut)) << "the door zone opened the gate";
	for (int i = 0; i < lf::GateLiftMs / 100 + 2; ++i)
		frame();
	ASSERT_TRUE(aimAt(guard, 6, 20)) << "the guard at column " << columnOf(guard);
	frame();
	screenshot("training_guard.png");

	// a grenade thrown at him bursts beside him and kills him: the level's figures (which its
	// results page shows) count the kill for the player who threw it
	const float unhurt = guard->GetHealth();
	const int killsBefore = world().GetStats().kills;
	blast = throwGrenade(40);
	ASSERT_NE(blast, nullptr) << "the grenade bursts";
	EXPECT_LT(blast->GetPosition().getDistanceFrom(guard->GetPosition()), 60.0f) << "beside the guard";
	EXPECT_LT(guard->GetHealth(), unhurt) << "the blast hurts him";
	EXPECT_LE(guard->GetHealth(), 0) << "the blast kills him";
	EXPECT_EQ(world().GetStats().kills, killsBefore + 1) << "the grenade's kill counted";
	for (int i = 0; i < 2; ++i)
		frame();
	screenshot("training_grenade_guard.png");
	EXPECT_GT(blastPixelsAround(surface(), blast->GetPosition()), 100) << "the blast in sight";
	// down (by the rifle if the blast left him standing): the objective line asks for the exit,
	// and the arrow points at it
	for (int i = 0; i < 30 && blastInPlay(); ++i)
		frame();
	if (guard->GetHealth() > 0)
	{
		ASSERT_TRUE(aimAt(guard, 6, 20)) << "the guard at column " << columnOf(guard);
	}
	for (int shot = 0; shot < 60 && guard->GetHealth() > 0; ++shot)
		tapAt(FireX, FireY);
	ASSERT_LE(guard->GetHealth(), 0);
	EXPECT_GT(player->GetHealth(), 0);
	for (int i = 0; i < camp::DeathMs / 100 + 2; ++i)
		frame();
	GameObject* exit = object(camp::ExitZoneName);
	ASSERT_NE(exit, nullptr);
	EXPECT_TRUE(exit->IsActive()) << "the exit is in play";
	ASSERT_NE(level->m_objectives->GetCurrentObjective(), nullptr);
	EXPECT_EQ(level->m_objectives->GetCurrentObjective()->GetTextA(), camp::textId(camp::TextReachExit));
	screenshot("training_exit_objective.png");
	ASSERT_NO_FATAL_FAILURE(expectObjectiveLine(camp::TextReachExit, 0));
	EXPECT_LT(pointerMiss(object("exit_marker")), 0.03f) << "the arrow points at the exit";

	// the exit ends the level: the next chapter loads, and the save file holds it
	ASSERT_TRUE(walkThrough(camp::TrainingExitX, camp::TrainingExitZ, camp::ZoneHalf - 4, 200))
		<< player->GetPosition().X << ", " << player->GetPosition().Z;
	ASSERT_NE(runUntil<LoadingState>(20), nullptr) << "the level goes on to the next chapter";
	EXPECT_EQ(Gameplay::s_instance->WorldToLoad, camp::levelIds(0).descriptor);
	EXPECT_EQ(Gameplay::s_instance->GetChapterIndexForWorld(Gameplay::s_instance->WorldToLoad), 1);
	frame();
	EXPECT_EQ(text("menu_LOADING.briefing_title"), camp::Texts[camp::TextLevelOne].english);
	screenshot("training_next_chapter.png");
	GameSettings saved;
	ASSERT_TRUE(saved.LoadSettings());
	EXPECT_EQ(saved.SavedLevel, 1) << "the next chapter is the saved game";
}

// TRAINING's two named soldiers beside the way into the second row are soldiers like any other: a
// player who walks up to each in turn, a step in front of him, and shoots him sees him fall within
// a few rounds: his body, drawn in the middle of the screen, sinks to less than half its height
// there within a few seconds, and stays down.
TEST_F(CampaignE2E, TrainingsTwoSoldiersFallToAFewRoundsFromAStepAway)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));
	ASSERT_NO_FATAL_FAILURE(startThrough(kvcontent::menu::Play));
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const struct
	{
		const char* name;
		int x;
	} soldiers[] = {{"fighter_b", lf::FighterBX}, {"fighter_a", lf::FighterAX}};
	for (const auto& s : soldiers)
	{
		Character* soldier = character(s.name);
		ASSERT_NE(soldier, nullptr) << s.name;
		ASSERT_NE(camp::TagName(s.name), nullptr);
		ASSERT_TRUE(walkTo((float)s.x, (float)lf::FightersZ - 25, 3, 200))
			<< player->GetPosition().X << ", " << player->GetPosition().Z;
		ASSERT_TRUE(aimAt(soldier, 6, 20)) << s.name << " at column " << columnOf(soldier);
		frame();
		screenshot((std::string("training_soldier_") + s.name + ".png").c_str());
		// he stands in the middle of the screen, his body a good part of its height
		const int middle = WindowHeight / 2, band = 40;
		const int standing = soldierRows(surface(), middle, band);
		EXPECT_GT(standing, WindowWidth / 4) << camp::TagName(s.name) << " stands in sight";
		int taps = 0;
		for (; taps < 10 && soldier->GetHealth() > 0; ++taps)
			tapAt(FireX, FireY);
		EXPECT_LE(soldier->GetHealth(), 0) << camp::TagName(s.name) << " is killed";
		std::printf("%s: %.0f health after %d taps of the fire button\n", camp::TagName(s.name), soldier->GetHealth(), taps);
		// his body sinks: within a few seconds less than half of it is left on the screen, and so
		// it stays
		int frames = 0, shown = standing;
		for (; frames < 30 && (shown = soldierRows(surface(), middle, band)) * 2 >= standing; ++frames)
			frame();
		screenshot((std::string("training_soldier_down_") + s.name + ".png").c_str());
		std::printf("%s: %d rows standing, %d after %d frames\n", camp::TagName(s.name), standing, shown, frames);
		EXPECT_LT(shown * 2, standing) << camp::TagName(s.name) << " falls: " << shown << " of " << standing
									   << " rows after " << frames << " frames";
		for (int i = 0; i < 10; ++i)
			frame();
		const int down = soldierRows(surface(), middle, band);
		std::printf("%s: %d rows a second later\n", camp::TagName(s.name), down);
		EXPECT_LT(down * 2, standing) << camp::TagName(s.name) << " stays down";
		EXPECT_TRUE(inState(soldier, camp::TargetDieState));
	}
	EXPECT_GT(player->GetHealth(), 0);
}

// TRAINING in French: its first objective's line says its words in French.
TEST_F(CampaignE2E, TrainingsObjectiveLineIsInTheLanguageChosen)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NE(runUntil<FlashMenu>(60), nullptr);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage, 120));
	ASSERT_NO_FATAL_FAILURE(chooseLanguage(kvcontent::menu::French));
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage));
	ASSERT_NO_FATAL_FAILURE(startThrough(kvcontent::menu::Play));
	screenshot("training_start_french.png");
	ASSERT_NO_FATAL_FAILURE(expectObjectiveLine(camp::TextKillGuard, 1));
}

// A name tag holds a character's name, and in a match a player's: the typeface the menus draw
// with has a glyph for every printable character, and the underscore is a line along the bottom,
// not the box of a missing glyph.
TEST(CampaignTypeface, HasAGlyphForEveryCharacterANameMayHold)
{
	for (int c = 0x20; c < 0x7F; ++c)
		EXPECT_NE(kvcontent::pixelGlyph(c), nullptr) << "'" << (char)c << "'";
	const char* const* underscore = kvcontent::pixelGlyph('_');
	ASSERT_NE(underscore, nullptr);
	for (int row = 0; row < 6; ++row)
		EXPECT_STREQ(underscore[row], ".....") << row;
	EXPECT_STREQ(underscore[6], "#####");
	EXPECT_TRUE(kvcontent::inPixelFont(camp::TagName(camp::PatrolName)));
}


// ---- sight and shots through the levels' walls and doorways, and THE YARD played to its end

//! A person's play that watches what the frame shows of the soldiers besides.
class CampaignSightE2E : public CampaignPersonE2E
{
protected:
	//! The soldiers' colour anywhere on the frame (its 16 bits round it a little).
	static int soldierPixelsIn(const std::vector<kvtest::RGBA>& view)
	{
		return countIn(view, rgbOf(lf::SoldierColor), 0, 0, WindowHeight, WindowWidth, 10);
	}

	//! The soldiers' colour around where the character's belly lies on the screen; 0 off the screen.
	static int pixelsOn(const std::vector<kvtest::RGBA>& view, const Character* c)
	{
		const ruv::core::vector2df at = HudCharacterQueries::Get().GetScreenPosition(&world(), c->GetBellyPosition());
		if (at.X < 0 || at.Y < 0 || at.X >= WindowHeight || at.Y >= WindowWidth)
			return 0;
		return countNear(view, rgbOf(lf::SoldierColor), (int)at.X, (int)at.Y, 30, 10);
	}

	static int tagsShown()
	{
		int n = 0;
		for (const MenuDisplayName::CharacterTag& tag : Gameplay::s_instance->m_hud->NamePage->GetTags())
			n += tag.shown;
		return n;
	}

	//! The view turned with the look pad, a drag at a time, until the point lies within tolerance
	//! (radians) of its middle.
	void personFace(float x, float z, float tolerance)
	{
		for (int i = 0; i < 40 && std::fabs(angleTo(x, z)) > tolerance; ++i)
		{
			const float a = angleTo(x, z);
			personDrag((a > 0 ? -1 : 1) * (std::fabs(a) > 0.3f ? 60 : 20));
		}
	}
};

// THE DEPOT as the program runs it: its walls and its shut gate stop sight and shots, the gate's
// doorway lets them through once it lifts. Where the level puts him, the gate shut, the player turns
// a whole turn with the look pad: no frame shows a soldier or a name tag, and no soldier sees him.
// In the door zone the gate lifts; through its doorway he sees the patrol, which sees him, and his
// rounds hit it until it falls. Then he goes round to stand close behind a wall of the guard in
// cover's room: a long while, the guard neither sees him nor fires, and the view turned toward him
// shows no soldier. Stepping into the line of the guard's doorway,
// he sees the guard, who sees him and hits him; back behind the wall, the guard loses him and fires
// no round again for a long while.
TEST_F(CampaignSightE2E, WallsAndTheShutGateStopSightAndShotsWhichTheOpenDoorwayLetsThrough)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(fromTheStartToTheFirstLevel());
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	Character* guard = character(camp::CoverName);
	GameObject* gate = object("gate");
	ASSERT_TRUE(player && patrol && guard && gate);
	const std::vector<Character*> soldiers = {patrol, guard, character(camp::TurretName)};
	ASSERT_NE(soldiers[2], nullptr);
	const float full = (float)player->MaxHealth;

	// a whole turn, a drag at a time, where he stands
	int soldierFrames = 0, most = 0, tagFrames = 0, seenFrames = 0, watched = 0;
	EachStep = [&] {
		const int n = soldierPixelsIn(surface());
		++watched;
		most = std::max(most, n);
		soldierFrames += n > 0;
		tagFrames += tagsShown() > 0;
		for (Character* s : soldiers)
			seenFrames += s->IsInVisibles(player);
	};
	float turned = 0, heading = player->GetRotation().Y;
	for (int drag = 0; drag < 200 && std::fabs(turned) < 6.2831853f; ++drag)
	{
		personDrag(60);
		turned += std::remainder(player->GetRotation().Y - heading, 6.2831853f);
		heading = player->GetRotation().Y;
		if (drag == 20)
			screenshot("depot_turning_behind_the_gate.png");
	}
	EachStep = nullptr;
	ASSERT_GE(std::fabs(turned), 6.2831853f) << "a whole turn";
	EXPECT_TRUE(inState(gate, lf::GateShut));
	EXPECT_LT(std::hypot(player->GetPosition().X - camp::PlayerX, player->GetPosition().Z - camp::PlayerZ), 1.0f);
	EXPECT_EQ(soldierFrames, 0) << "of " << watched << " frames showed a soldier (at most " << most << " pixels)";
	EXPECT_EQ(tagFrames, 0) << "of " << watched << " frames showed a name tag";
	EXPECT_EQ(seenFrames, 0) << "frames a soldier saw him";
	EXPECT_EQ(player->GetHealth(), full);

	// the gate lifts; he stays in the start room and turns onto the patrol, whose body shows
	// through the doorway, and who sees him there
	EXPECT_TRUE(personWalkUntilTheGateLifts(gate)) << player->GetPosition().X << ", " << player->GetPosition().Z;
	stepFor(600);
	EXPECT_TRUE(personAim(patrol, 10, 6)) << "the patrol at column " << SoldierColumn;
	EXPECT_TRUE(stepUntil([&] { return inSightLongEnough(); }, 2 * OnSightMs)) << "the patrol in sight";
	const std::vector<kvtest::RGBA> through = surface();
	screenshot("depot_patrol_through_the_doorway.png");
	EXPECT_GE(pixelsOn(through, patrol), 200) << "the patrol's body where it stands";
	EXPECT_TRUE(patrol->IsInVisibles(player)) << "the patrol sees him through the doorway";
	EXPECT_LT(player->GetPosition().Z, (float)camp::GateZ) << "in the start room";
	// his rounds go through the doorway: a burst, then more until it falls
	const float patrolFull = patrol->GetHealth();
	personFire(patrol, 14, frames(600));
	EXPECT_LT(patrol->GetHealth(), patrolFull) << "his rounds hit it";
	EXPECT_LT(player->GetPosition().Z, (float)camp::GateZ) << "fired from the start room";
	for (int round = 0; round < 20 && patrol->GetHealth() > 0 && player->GetHealth() > 0; ++round)
		if (personAim(patrol, 10, 4) && stepUntil([&] { return inSightLongEnough(); }, 2 * OnSightMs))
			personFire(patrol, 14, frames(600));
	ASSERT_LE(patrol->GetHealth(), 0) << "the patrol falls";
	ASSERT_GT(player->GetHealth(), 0);

	// round to the wall that the guard's room shares with the room beside the patrol's: across the
	// patrol's room (where the two doorways between it and the guard's room stand in one line, in
	// which the guard may see him from afar), through the far part of its side doorway, and along
	// the far wall of the room beyond
	const kvcontent::plan::Plan& depot = camp::levelPlan(0);
	const int guardRoom = depot.roomAt(guard->GetPosition().X, guard->GetPosition().Z);
	const float behindX = 185, behindZ = 185, inLineZ = 150;
	ASSERT_EQ(depot.roomAt(behindX, behindZ), 4);
	ASSERT_EQ(guardRoom, 5);
	for (const auto& to : {std::make_pair(50, 115), std::make_pair(50, 176), std::make_pair(88, 168),
			 std::make_pair(112, 168), std::make_pair(150, 180), std::make_pair((int)behindX, (int)behindZ)})
		ASSERT_TRUE(personWalkTo((float)to.first, (float)to.second, 4, frames(8000)))
			<< player->GetPosition().X << ", " << player->GetPosition().Z;
	personFace(guard->GetPosition().X, guard->GetPosition().Z, 0.1f);
	Weapon* rifle = guard->GetCurrentWeapon();
	ASSERT_NE(rifle, nullptr);

	// a long while behind the wall: what the frames show where the guard stands, whether he sees
	// him, his rounds and their hits
	struct Watch
	{
		int frames = 0, seen = 0, fired = 0, hits = 0, shown = 0;
	};
	float last = player->GetHealth();
	int magazine = rifle->GetAmmo();
	const auto watch = [&](Watch& w, int ms) {
		for (int i = 0; i < frames(ms); ++i)
		{
			step();
			++w.frames;
			w.seen += guard->IsInVisibles(player);
			w.fired += rifle->GetAmmo() < magazine;
			magazine = rifle->GetAmmo();
			w.hits += player->GetHealth() < last && player->LastAttacker == guard;
			last = player->GetHealth();
			w.shown += pixelsOn(surface(), guard) > 0;
		}
	};
	// a moment for the guard to lose him if he saw him on the way
	Watch behind, arriving;
	watch(arriving, 2000);
	const float before = player->GetHealth();
	watch(behind, 20000);
	screenshot("depot_behind_the_guards_wall.png");
	EXPECT_EQ(behind.seen, 0) << "of " << behind.frames << " frames the guard saw him through the wall";
	EXPECT_EQ(behind.hits, 0);
	EXPECT_EQ(player->GetHealth(), before);
	EXPECT_EQ(behind.fired, 0) << "rounds the guard fired";
	EXPECT_EQ(behind.shown, 0) << "frames the guard showed through the wall";
	EXPECT_TRUE(inState(guard, camp::GuardWatchState));

	// into the doorway's line: the guard shows, sees him and hits him
	Watch inLine;
	ASSERT_TRUE(personWalkTo(behindX, inLineZ, 4, frames(4000)));
	personFace(guard->GetPosition().X, guard->GetPosition().Z, 0.1f);
	for (int i = 0; i < 20 && inLine.hits == 0 && player->GetHealth() > 0; ++i)
		watch(inLine, 500);
	screenshot("depot_in_the_guards_line.png");
	EXPECT_GT(inLine.seen, 0) << "the guard sees him in the doorway's line";
	EXPECT_GT(inLine.shown, 0) << "frames the guard showed";
	ASSERT_GE(inLine.hits, 1) << "the guard's rounds hit him";
	ASSERT_GT(player->GetHealth(), 0);

	// back behind the wall: a moment for the guard to lose him, then a long while without his rounds
	ASSERT_TRUE(personWalkTo(behindX, behindZ, 4, frames(4000)));
	personFace(guard->GetPosition().X, guard->GetPosition().Z, 0.1f);
	Watch losing, again;
	watch(losing, 2000);
	const float back = player->GetHealth();
	watch(again, 20000);
	EXPECT_EQ(again.seen, 0) << "of " << again.frames << " frames the guard saw him through the wall again";
	EXPECT_EQ(again.hits, 0);
	EXPECT_EQ(player->GetHealth(), back);
	EXPECT_EQ(again.fired, 0) << "rounds the guard fired";
	EXPECT_EQ(again.shown, 0);
	std::printf("the guard hit him %d times in his line; %.0f of %.0f health left\n", inLine.hits, player->GetHealth(),
		full);
}

// THE YARD won by a careful player on the easiest difficulty, at a person's pace (each tap held, every
// finger sliding no faster than a hand does, the view turned by where a soldier shows on the
// screen, fire in bursts and only once he has been in sight half a second) and at the frame rate of
// the step.
class CampaignYardE2E : public CampaignSightE2E
{
protected:
	//! After each frame of a person's play: the soldier in sight is the one fought, whose body
	//! shows where he stands on the screen (the others may show through doorways beyond).
	void watchFought()
	{
		if (!Fought)
			return;
		const std::vector<kvtest::RGBA> view = surface();
		ruv::core::vector2df at(-1, -1);
		world().GetSceneManager()->GetScreenPosition(Fought->GetBellyPosition(), at);
		SoldierPixels = 0;
		SoldierColumn = -1;
		for (const Body& b : soldierBodies(view))
			if (at.X >= b.from - 40 && at.X <= b.to + 40 && b.pixels > SoldierPixels)
			{
				SoldierPixels = b.pixels;
				SoldierColumn = b.middle;
			}
		if (SoldierPixels < 40)
			FoughtSince = -1;
		else if (FoughtSince < 0)
			FoughtSince = (int)Frames;
		InSightSince = FoughtSince;
	}

	void tapReload()
	{
		const kvcontent::touch::ActionButton& reload = kvcontent::touch::ActionButtons[kvcontent::touch::ReloadButton];
		personTap(reload.x, reload.y);
		stepFor(camp::ReloadMs + 4 * (int)StepMs);
	}

	//! Turns the view with the look pad, as a person watching the screen does, until the soldier
	//! fought stands within tolerance of the reticle; false when he does not within limit drags.
	//! While he does not show, the view turns toward where the player knows him to stand. A drag to
	//! the right turns the view right and the soldier left on the screen, by a turn a pixel learnt
	//! from the drags.
	bool personAimAtFought(int tolerance, int limit)
	{
		const int middle = WindowHeight / 2;
		for (int i = 0; i < limit; ++i)
		{
			if (SoldierColumn < 0)
			{
				personFace(Fought->GetPosition().X, Fought->GetPosition().Z, 0.1f);
				continue;
			}
			const int before = SoldierColumn;
			if (std::abs(before - middle) <= tolerance)
				return true;
			const int pixels =
				std::max(-60, std::min(60, (int)std::lround((float)(before - middle) / ColumnsAPixel)));
			personDrag(pixels == 0 ? (before > middle ? 1 : -1) : pixels);
			// a body seen to leap far was another one: the turn is never that quick
			if (SoldierColumn >= 0 && std::abs(pixels) >= 10)
				ColumnsAPixel = std::max(0.05f, std::min(1.0f, (float)(before - SoldierColumn) / (float)pixels));
		}
		return SoldierColumn >= 0 && std::abs(SoldierColumn - middle) <= tolerance;
	}

	//! The fight of one soldier from beside a doorway: from cover, out of his sight, the player steps
	//! into the doorway's line at (x, z), turns onto him by what the screen shows and fires bursts
	//! at him while he stays in the reticle, reloading when the magazine runs low, until he falls
	//! (or the player does); the bursts fired. A picture of him in the reticle is left.
	int fightFrom(Character* enemy, float x, float z, const std::string& picture)
	{
		Fought = enemy;
		FoughtSince = -1;
		Weapon* rifle = Gameplay::GetPlayer()->GetCurrentWeapon();
		int bursts = 0;
		bool pictured = false;
		for (int round = 0; round < 40 && enemy->GetHealth() > 0 && Gameplay::GetPlayer()->GetHealth() > 0; ++round)
		{
			if (rifle->GetAmmo() < camp::RifleMagazine / 3)
				tapReload();
			if (!within(x, z, 6, nullptr))
				personWalkTo(x, z, 4, frames(4000));
			// no soldier on the screen where he stands: he waits for him to show
			if (SoldierColumn < 0 && std::fabs(angleTo(enemy->GetPosition().X, enemy->GetPosition().Z)) < 0.15f)
			{
				stepFor(200);
				continue;
			}
			const bool aimed = personAimAtFought(10, 4);
			const bool looked = aimed && stepUntil([&] { return inSightLongEnough(); }, 2 * OnSightMs);
			if (!aimed || !looked || std::abs(SoldierColumn - WindowHeight / 2) > 10)
				continue;
			if (!pictured)
			{
				screenshot(picture.c_str());
				pictured = true;
			}
			if (personFire(enemy, 14, frames(600)) > 0)
				++bursts;
			stepFor(300);
		}
		Fought = nullptr;
		return bursts;
	}

	//! The soldier fought, and the frame since which his body has shown (-1: it does not).
	Character* Fought = nullptr;
	int FoughtSince = -1;
	//! How far a soldier moves on the screen, in columns toward the left, a pixel of drag to the right.
	float ColumnsAPixel = 0.4f;
};

// From the start menu's campaign choice of THE YARD: through the gate, then each soldier in turn,
// the patrol, the guard in cover, the gunner, fought from beside the doorway into his yard (the
// player steps into its line only to fight, out of sight of the soldiers beyond); each fight done,
// the player goes on, out of every living soldier's line, to the next doorway's side; the first
// objective, CLEAR THE YARD, stays until all three are down, then REACH THE TRUCK; he walks to the
// truck, where the level ends on its results page. Only the soldier fought hits him, and he lives.
TEST_P(CampaignYardE2E, ACarefulPlayerWinsTheYardOnTheEasiestDifficultyFightingEachSoldierFromADoorwaysSide)
{
	const PersonsPlay play = GetParam();
	StepMs = play.stepMs;
	const std::string shots = std::string("campaign_yard_") + play.name;
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(personStartsLevel(1));
	Gameplay* level = Gameplay::s_instance;
	EXPECT_EQ(level->WorldToLoad, camp::levelIds(1).descriptor) << "THE YARD";
	EXPECT_EQ(GameSettings::GetInstance()->Difficulty, 0) << "the easiest";
	EXPECT_FALSE(GameSettings::GetInstance()->GodMode);
	Character* player = Gameplay::GetPlayer();
	Character* patrol = character(camp::PatrolName);
	Character* guard = character(camp::CoverName);
	Character* gunner = character(camp::TurretName);
	GameObject* gate = object("gate");
	ASSERT_TRUE(player && patrol && guard && gunner && gate);
	EXPECT_EQ(player->MaxHealth, 125) << "the easiest gives him a quarter more";
	const camp::Layout& yard = camp::layout(1);
	const auto objective = [&] {
		const Objective* o = level->m_objectives->GetCurrentObjective();
		return o ? o->GetTextA() : -1;
	};
	EXPECT_EQ(objective(), camp::textId(camp::TextClearYard));

	// every soldier's hits on him, and those of soldiers he was not fighting
	float last = player->GetHealth();
	std::map<std::string, int> hitsBy;
	std::string strays;
	EachStep = [&] {
		watchFought();
		const bool hit = player->GetHealth() < last;
		last = player->GetHealth();
		if (!hit || !player->LastAttacker)
			return;
		++hitsBy[player->LastAttacker->GetName()];
		if (player->LastAttacker != Fought)
			strays += std::string(" ") + player->LastAttacker->GetName() + " at (" +
				std::to_string((int)player->GetPosition().X) + ", " + std::to_string((int)player->GetPosition().Z) + ")";
	};
	const auto at = [&] {
		return std::to_string(player->GetPosition().X) + ", " + std::to_string(player->GetPosition().Z);
	};

	// forward until the gate lifts, and through it into the first yard
	ASSERT_TRUE(personWalkTo((float)yard.doorZoneX, (float)yard.gateZ - 10, 4, frames(5000),
		[&] { return !inState(gate, lf::GateShut); }))
		<< at();
	ASSERT_TRUE(personWalkTo((float)yard.gateX, (float)yard.gateZ + 15, 4, frames(5000))) << at();

	// each fight: the place beside the doorway, out of every soldier's sight, and where he steps
	// into its line; then on to the next
	struct Fight
	{
		Character* enemy;
		const char* name;
		std::vector<std::pair<float, float>> way;
		float lineX, lineZ;
	};
	const Fight fights[] = {{patrol, "patrol", {{88, 185}}, 80, 150},
		{guard, "guard", {{130, 150}, {188, 170}}, 185, 130}, {gunner, "gunner", {{215, 138}, {290, 128}}, 285, 170}};
	for (const Fight& f : fights)
	{
		// the way to the doorway's side is the fight's too: the soldier may see him coming
		Fought = f.enemy;
		for (const auto& to : f.way)
			ASSERT_TRUE(personGoTo(to.first, to.second, 4, 20000)) << f.name << ": " << at();
		// a breath beside the doorway: the view turned the way the soldier will lie once he steps
		// into the doorway's line, a full magazine; there no one sees him
		const ruv::core::vector3df here = player->GetPosition(), there = f.enemy->GetPosition();
		personFace(here.X + there.X - f.lineX, here.Z + there.Z - f.lineZ, 0.1f);
		if (player->GetCurrentWeapon()->GetAmmo() < camp::RifleMagazine)
			tapReload();
		stepFor(1000);
		for (Character* s : {patrol, guard, gunner})
			EXPECT_FALSE(s->GetHealth() > 0 && s->IsInVisibles(player))
				<< s->GetName() << " sees him beside the doorway before the fight with the " << f.name;
		EXPECT_EQ(objective(), camp::textId(camp::TextClearYard)) << "before the fight with the " << f.name;
		const int bursts = fightFrom(f.enemy, f.lineX, f.lineZ, shots + "_" + f.name + ".png");
		ASSERT_LE(f.enemy->GetHealth(), 0) << "the " << f.name << " falls, after " << bursts << " bursts";
		ASSERT_GT(player->GetHealth(), 0) << "and he lives";
		std::printf("%s: the %s down after %d bursts, %.0f of %d health left\n", play.name, f.name, bursts,
			player->GetHealth(), player->MaxHealth);
	}
	EXPECT_TRUE(inState(object("checkpoint"), 1)) << "the checkpoint in the guard's yard taken on the way";
	stepFor(500);
	EXPECT_EQ(objective(), camp::textId(camp::TextReachTruck)) << "the yard cleared";

	// through the gunner's yard to the truck, seen as he comes into its yard; the level ends there
	ASSERT_TRUE(personGoTo(330, 170, 4, 20000)) << at();
	ASSERT_TRUE(personGoThrough(350, 75, 4, 30000)) << at();
	personFace((float)camp::TruckX, (float)camp::TruckZ, 0.2f);
	const std::vector<kvtest::RGBA> truck = surface();
	screenshot((shots + "_truck.png").c_str());
	EXPECT_GT(countIn(truck, camp::TruckColour, 0, 0, WindowHeight, WindowWidth, 10) +
			countIn(truck, camp::CabColour, 0, 0, WindowHeight, WindowWidth, 10),
		1000)
		<< "the truck in view";
	ASSERT_TRUE(personGoTo((float)yard.exitX, (float)yard.exitZ, camp::ZoneHalf - 4, 20000,
		[] { return topPageIs(camp::ResultsPage); }))
		<< at();
	ASSERT_TRUE(stepUntil([] { return topPageIs(camp::ResultsPage); }, 3000)) << topPage();
	EachStep = nullptr;
	std::printf("%s: hit %d times by the patrol, %d by the guard in cover, %d by the gunner; %.0f of %d health left\n",
		play.name, hitsBy[camp::PatrolName], hitsBy[camp::CoverName], hitsBy[camp::TurretName], player->GetHealth(),
		player->MaxHealth);
	EXPECT_EQ(strays, "") << "hits by soldiers he was not fighting";
	stepFor(TapMs);
	EXPECT_EQ(level->m_objectives->GetRoot()->GetState(), Objective::STATE_COMPLETE) << "won by its objectives";
	screenshot((shots + "_results.png").c_str());
	expectResultsIn(0, surface());
}

// at the frame rate of a phone and at the game's own step
INSTANTIATE_TEST_SUITE_P(TwoRates, CampaignYardE2E,
	::testing::Values(PersonsPlay{"33ms", 33, 0}, PersonsPlay{"100ms", 100, 0}),
	[](const ::testing::TestParamInfo<PersonsPlay>& info) { return std::string(info.param.name); });

} // namespace

