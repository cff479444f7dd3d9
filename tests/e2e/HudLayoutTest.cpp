// Where the pack's HUD movies put their messages, against what the HUD draws of every control set
// the pack's scheme table names (each scheme and its left-handed variant), read from the pack on
// disk by the game's own reader of the touch controls: no message lies under a control.

#include "game/app/Application.h"
#include "game/hud/MenuEngine.h"
#include "game/io/DataStream.h"
#include "game/io/FileManager.h"
#include "game/io/FileSystemRiruPre.h"
#include "game/io/ResStream.h"
#include "game/sprites/AnimObject.h"
#include "game/touch_controls/Digits.h"
#include "game/touch_controls/MenuControl.h"
#include "game/touch_controls/Thumbstick.h"
#include "tests/e2e/PackFolder.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/HudArt.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/PauseMenu.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/GameplayMenuFixtures.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

// a namespace of its own: the e2e sources are built as one unit
namespace hudlayout
{

//! A message's field on the landscape screen, its right and bottom edges outside it.
struct Box
{
	std::string name;
	int x0, y0, x1, y1;
};

//! Every text of a clip, named by its path ("page.clip.text"), at its place.
void texts(const kvtest::SwfMenuClip& clip, const std::string& path, int x, int y, std::vector<Box>& out)
{
	for (const kvtest::SwfMenuText& t : clip.texts)
		out.push_back(Box{path + t.name, x + t.x, y + t.y, x + t.x + t.width, y + t.y + t.height});
	for (const kvtest::SwfMenuClip& c : clip.clips)
		texts(c, path + c.name + ".", x + c.x, y + c.y, out);
}

//! Every text field of the pages a level's HUD and a match's show of their movies: the objective
//! lines, the dialog and the trophy line of a level, the standing and the feed of a match. Not the
//! ally name tags, which the game moves over the heads they name, nor the pause menu, which comes
//! over a paused game.
std::vector<Box> messages()
{
	std::set<std::string> hudPages;
	for (const kvtest::SwfMenuPage& p : kvtest::gameplaymenus::hudPages())
		if (p.name != "ALLIESNAME" && p.name != kvcontent::pause::Page)
			hudPages.insert(p.name);
	std::vector<Box> out;
	const struct
	{
		const char* name;
		kvtest::SwfMenuMovie movie;
		std::set<std::string> unused;
	} movies[] = {{"level", kvcontent::menu::hudMovie(), {"KILLER"}},
		{"match", kvcontent::menu::matchHudMovie(), {"DIALOG", "ACHIEVEMENTS"}}};
	for (const auto& m : movies)
		for (const kvtest::SwfMenuPage& p : m.movie.pages)
			if (hudPages.count(p.name) && !m.unused.count(p.name))
			{
				kvtest::SwfMenuClip root;
				root.texts = p.texts;
				root.clips = p.clips;
				texts(root, std::string(m.name) + " " + p.name + ".", p.x, p.y, out);
			}
	return out;
}

//! What a control can draw: the pixels of its pictures, each relative to an origin, drawn at any
//! of its origins; a control that moves (a stick's tip after the finger, the reticle's ticks at
//! the aim's spread) is drawn at any point within its reach of them.
struct Drawn
{
	std::string name;
	std::vector<std::pair<int, int>> pixels;
	std::vector<std::pair<int, int>> origins;
	int reach = 0;
};

//! The pixels a sprite's frame shows (the sprite's own pixel query), relative to its origin.
std::vector<std::pair<int, int>> framePixels(const ASprite& sprite, int frame)
{
	std::vector<std::pair<int, int>> out;
	const rect* r = sprite.GetFrameBoundingRect(frame);
	if (!r)
		return out;
	for (int y = r->top; y <= r->bottom; ++y)
		for (int x = r->left; x <= r->right; ++x)
		{
			int fmodule = -1, colour = 0;
			if (sprite.GetPixelInfoInFrame(frame, x, y, fmodule, colour) && colour != 0)
				out.emplace_back(x, y);
		}
	return out;
}

//! The pictures a control may show: the HUD and the control's states change its picture among
//! those of its kind (held, crouched, a grenade near, the weapon's kind, a digit, the damage's
//! sector), which its sprite keeps the size of its first picture; the buttons' sprite also holds
//! the sticks' larger ring, which no button shows.
std::vector<std::pair<int, int>> pictures(const MenuControl& c)
{
	const ASprite& sprite = c.GetAnimObject()->Sprite;
	// the damage marks, each of its own size, are all drawn
	const bool all = c.GetName() && std::string(c.GetName()) == "damage_direction";
	const rect* first = all ? nullptr : sprite.GetAnimFrameBoundingRect(c.defaultAnim, 0);
	std::set<std::pair<int, int>> out;
	for (int anim = 0; anim < sprite.GetNumberOfAnims(); ++anim)
		for (int a = 0; a < sprite.GetNumberOfAFrames(anim); ++a)
		{
			const int frame = sprite.GetFrameFromAFrame(anim, a);
			const rect* r = sprite.GetFrameBoundingRect(frame);
			if (!r || (first && (r->Width() > first->Width() || r->Height() > first->Height())))
				continue;
			for (const auto& p : framePixels(sprite, frame))
				out.insert(p);
		}
	return std::vector<std::pair<int, int>>(out.begin(), out.end());
}

//! The largest spread of the player's guns: the reticle's ticks stand that far from the aim.
int largestSpread()
{
	int most = 0;
	for (const auto* table : {&kvcontent::campaign::RifleSpread, &kvcontent::campaign::PistolSpread})
		for (const auto& stance : *table)
			for (int i = 0; i < 4; ++i)
				most = std::max(most, stance[i]);
	return most;
}

void collect(MenuControl& root, MenuControl& c, std::vector<Drawn>& out, std::vector<std::string>& faults)
{
	if (c.spriteId != -1)
	{
		const std::string name = c.GetName() ? c.GetName() : "a control without a name";
		if (!c.GetAnimObject() || !c.GetAnimObject()->Sprite.IsValid())
			faults.push_back(name + ": its sprite is not read");
		else
		{
			Drawn d;
			d.name = name;
			d.pixels = pictures(c);
			if (d.pixels.empty())
				faults.push_back(name + ": no picture of it shows a pixel");
			const ruv::core::vector2d<float> at = c.GetAnchorAbsolutePosition();
			d.origins.emplace_back((int)at.X, (int)at.Y);
			// a counter draws its digits side by side
			if (const Digits* digits = dynamic_cast<const Digits*>(&c))
				for (int i = 1; i < digits->digitCount; ++i)
					d.origins.emplace_back((int)at.X + digits->spacing * i, (int)at.Y);
			if (c.GetParent() && dynamic_cast<ReticleTargetter*>(c.GetParent()))
				d.reach = largestSpread();
			if (c.followTouch)
			{
				// the finger drags it; what pulls it back keeps it within its distance of the puller
				d.reach = -1;
				d.origins.clear();
				std::vector<MenuControl*> stack{&root};
				while (!stack.empty())
				{
					MenuControl* m = stack.back();
					stack.pop_back();
					for (int i = 0; i < m->interactionCount; ++i)
						if (m->interactionSecondNames[i] && c.GetName() &&
							std::string(m->interactionSecondNames[i]) == c.GetName() && m->interactionKinds[i] == 0)
							if (MenuControl* puller = root.FindControlByName(m->interactionFirstNames[i]))
							{
								const ruv::core::vector2d<float> p = puller->GetAnchorAbsolutePosition();
								d.origins.emplace_back((int)p.X, (int)p.Y);
								d.reach = std::max(d.reach, m->interactionDistances[i]);
							}
					for (int i = 0; i < m->GetChildCount(); ++i)
						stack.push_back(m->GetChild(i));
				}
				if (d.reach < 0)
					faults.push_back(d.name + ": follows the finger with nothing to hold it");
			}
			out.push_back(d);
		}
	}
	for (int i = 0; i < c.GetChildCount(); ++i)
		collect(root, *c.GetChild(i), out, faults);
}

//! Whether the control draws a pixel within the box.
bool covers(const Drawn& d, const Box& b)
{
	for (const auto& o : d.origins)
		for (const auto& p : d.pixels)
		{
			const int x = o.first + p.first, y = o.second + p.second;
			const int dx = x < b.x0 ? b.x0 - x : x >= b.x1 ? x - (b.x1 - 1) : 0;
			const int dy = y < b.y0 ? b.y0 - y : y >= b.y1 ? y - (b.y1 - 1) : 0;
			if (dx * dx + dy * dy <= d.reach * d.reach)
				return true;
		}
	return false;
}

//! The screen-wide washes of being hit and of a flash: they lie under every control and message,
//! which are read over them.
bool isOverlay(const std::string& name) { return name == "damage_overlay" || name == "flash_overlay"; }

//! Whether the control and the message may show at once: a match warns of no grenade nearby.
bool shownTogether(const Drawn& d, const Box& t)
{
	const bool grenadeMark = d.name == "grenade_direction" || d.name == "flash_grenade_direction";
	return !(grenadeMark && t.name.rfind("match ", 0) == 0);
}

class HudLayout : public PackFolder
{
protected:
	//! The control sets of the scheme table as the HUD reads it: the schemes, then their
	//! left-handed variants (true).
	static std::vector<std::pair<int, bool>> controlSets()
	{
		ResStream file(kvcontent::ControlSchemesId);
		EXPECT_TRUE(file.IsValid());
		DataStream in(file, DataStream::ENDIAN_BIG);
		std::vector<std::pair<int, bool>> sets;
		for (int list = 0; list < 2; ++list)
			for (int n = in.ReadInt(), i = 0; i < n && i < 16; ++i)
				sets.emplace_back(in.ReadInt(), list == 1);
		EXPECT_FALSE(sets.empty());
		EXPECT_EQ(sets.size() % 2, 0u) << "a left-handed variant for each scheme";
		return sets;
	}

	static std::string layoutName(const std::pair<int, bool>& set)
	{
		return "control set " + std::to_string(set.first) + (set.second ? " (left-handed)" : "");
	}
};

TEST_F(HudLayout, NoMessageLiesUnderAControlOfAnySchemeEitherHand)
{
	const std::vector<std::pair<int, bool>> sets = controlSets();
	ASSERT_FALSE(sets.empty());

	const std::vector<Box> shown = messages();
	EXPECT_GE(shown.size(), 14u) << "a level's objective lines, dialog and trophy line; a match's objective "
									 "lines, standing and feed of three lines";

	for (const auto& set : sets)
	{
		const std::string layout = layoutName(set);
		MenuEngine engine;
		engine.Push(set.first, 0);
		ASSERT_EQ(engine.Size(), 1) << layout;
		engine.Update(0);
		std::vector<Drawn> drawn;
		std::vector<std::string> faults;
		collect(*engine.GetRoot(), *engine.GetRoot(), drawn, faults);
		for (const std::string& f : faults)
			ADD_FAILURE() << layout << ": " << f;
		EXPECT_GE(drawn.size(), 10u) << layout << ": the sticks, the buttons, the counters and the slots";
		for (const Box& t : shown)
			for (const Drawn& d : drawn)
				EXPECT_FALSE(!isOverlay(d.name) && shownTogether(d, t) && covers(d, t)) << t.name << " (" << t.x0 << ", " << t.y0 << " to " << t.x1 << ", " << t.y1
										   << ") under " << d.name << " of " << layout;
	}
}

// Every scheme, in either hand's layout, has the controls the HUD draws a hit, a flash and a grenade
// nearby on: the damage and the flash overlays, drawn before every other control (under them), over
// the whole screen around its middle, the eight damage marks around the middle and, beyond them,
// the eight marks of a frag and of a flash grenade nearby. The damage overlay leaves
// the middle clear, where the reticle's ticks and the marks keep their own colours; each mark lies
// beyond the reach of the reticle's ticks, and apart from the others.
TEST_F(HudLayout, EverySchemeEitherHandDrawsTheOverlaysUnderAllAndTheMarksAroundTheReticle)
{
	namespace art = kvcontent::hudart;
	const int ticks = largestSpread() + art::ReticleTick;
	const int reach = art::MarkOuter + art::MarkOutline + 1;
	for (const auto& set : controlSets())
	{
		const std::string layout = layoutName(set);
		MenuEngine engine;
		engine.Push(set.first, 0);
		ASSERT_EQ(engine.Size(), 1) << layout;
		engine.Update(0);
		MenuControl& root = *engine.GetRoot();

		// the drawing order: the tree's, depth first
		std::vector<MenuControl*> drawn;
		std::vector<MenuControl*> stack{&root};
		while (!stack.empty())
		{
			MenuControl* c = stack.back();
			stack.pop_back();
			if (c->spriteId != -1)
				drawn.push_back(c);
			for (int i = c->GetChildCount() - 1; i >= 0; --i)
				stack.push_back(c->GetChild(i));
		}
		ASSERT_GE(drawn.size(), 3u) << layout;
		EXPECT_TRUE(drawn[0]->GetName() && isOverlay(drawn[0]->GetName()) && drawn[1]->GetName() &&
			isOverlay(drawn[1]->GetName()))
			<< layout << ": the overlays drawn first";

		const struct
		{
			const char* name;
			int anims;
		} expected[] = {{"damage_overlay", 2}, {"flash_overlay", 1}, {"damage_direction", 8}, {"grenade_direction", 8},
			{"flash_grenade_direction", 8}};
		// whether the damage overlay, hurt but not yet near death, shows at the point from the middle
		// (read off its top left quarter, which the other three mirror)
		MenuControl* overlay = root.FindControlByName("damage_overlay");
		ASSERT_TRUE(overlay && overlay->GetAnimObject()) << layout;
		const ASprite& red = overlay->GetAnimObject()->Sprite;
		const auto reddened = [&red](int x, int y) {
			int fmodule = 0, colour = 0;
			return red.GetPixelInfoInFrame(red.GetFrameFromAFrame(0, 0), x < 0 ? x : -1 - x, y < 0 ? y : -1 - y,
					   fmodule, colour) &&
				colour != 0;
		};
		for (const auto& e : expected)
		{
			MenuControl* c = root.FindControlByName(e.name);
			ASSERT_NE(c, nullptr) << layout << ": " << e.name;
			ASSERT_TRUE(c->GetAnimObject() && c->GetAnimObject()->Sprite.IsValid()) << layout << ": " << e.name;
			const ruv::core::vector2d<float> at = c->GetAnchorAbsolutePosition();
			EXPECT_EQ((int)at.X, 240) << layout << ": " << e.name << " about the middle";
			EXPECT_EQ((int)at.Y, 160) << layout << ": " << e.name << " about the middle";
			const ASprite& sprite = c->GetAnimObject()->Sprite;
			ASSERT_EQ(sprite.GetNumberOfAnims(), e.anims) << layout << ": " << e.name;
			std::set<std::pair<int, int>> others;
			for (int anim = 0; anim < e.anims; ++anim)
			{
				const int frame = sprite.GetFrameFromAFrame(anim, 0);
				const std::vector<std::pair<int, int>> pixels = framePixels(sprite, frame);
				const std::string what = layout + ": " + e.name + " " + std::to_string(anim);
				if (std::string(e.name) == "damage_direction")
				{
					EXPECT_GT(pixels.size(), 300u) << what << ": a mark seen at a glance";
					int astray = 0, shared = 0;
					for (const auto& p : pixels)
					{
						// from the pixel's middle
						const float d = std::hypot(p.first + 0.5f, p.second + 0.5f);
						astray += d <= (float)ticks || d > (float)reach;
						shared += (int)others.count(p);
					}
					EXPECT_EQ(astray, 0) << what << ": pixels within the reticle's reach or beyond the marks'";
					EXPECT_EQ(shared, 0) << what << ": pixels over another mark";
					others.insert(pixels.begin(), pixels.end());
					continue;
				}
				if (std::string(e.name).find("grenade_direction") != std::string::npos)
				{
					// beyond the damage marks, where the red of being hurt leaves the view clear
					EXPECT_GT(pixels.size(), 300u) << what << ": a mark seen at a glance";
					int astray = 0, shared = 0;
					for (const auto& p : pixels)
					{
						astray += std::hypot(p.first + 0.5f, p.second + 0.5f) <= (float)reach || reddened(p.first, p.second);
						shared += (int)others.count(p);
					}
					EXPECT_EQ(astray, 0) << what << ": pixels over a damage mark's place or the red";
					EXPECT_EQ(shared, 0) << what << ": pixels over another mark";
					others.insert(pixels.begin(), pixels.end());
					continue;
				}
				// the screen, around its middle (the mirrored corners are the top left one's)
				const rect* box = sprite.GetFrameBoundingRect(frame);
				ASSERT_NE(box, nullptr) << what;
				EXPECT_TRUE(box->left <= -240 && box->right >= 239 && box->top <= -160 && box->bottom >= 159)
					<< what << ": " << box->left << ", " << box->top << " to " << box->right << ", " << box->bottom;
				// the white all over; the red clear a little beyond the marks' reach, shown beyond
				const bool flash = std::string(e.name) == "flash_overlay";
				int fmodule = 0, colour = 0, inner = 0, shownInner = 0, outer = 0, shownOuter = 0;
				for (int y = -160; y < 0; ++y)
					for (int x = -240; x < 0; ++x)
					{
						const bool shows = sprite.GetPixelInfoInFrame(frame, x, y, fmodule, colour) && colour != 0;
						const bool inside = x * x + y * y <= 4 * reach * reach / 3;
						(inside ? inner : outer) += 1;
						(inside ? shownInner : shownOuter) += shows;
					}
				EXPECT_EQ(shownInner, flash ? inner : 0) << what << ": pixels shown around the middle";
				if (flash)
					EXPECT_EQ(shownOuter, outer) << what;
				else
					EXPECT_GT(shownOuter, outer / 4) << what;
			}
		}
	}
}

} // namespace hudlayout
