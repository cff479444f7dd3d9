// Where the pack's HUD movies put their messages, against where its HUD draws its touch controls:
// no message lies under a control, in either hand's layout.

#include "tools/content/HudArt.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/TouchControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// a namespace of its own: the e2e sources are built as one unit
namespace hudlayout
{

namespace art = kvcontent::hudart;
namespace touch = kvcontent::touch;

struct Box
{
	std::string name;
	int x0, y0, x1, y1;
};

//! A control the HUD draws: a round button or stick (radius above 0), or a rectangle.
struct Control
{
	std::string name;
	int x, y, radius;
	Box box;
};

bool covers(const Control& c, const Box& t)
{
	if (c.radius == 0)
		return t.x0 < c.box.x1 && c.box.x0 < t.x1 && t.y0 < c.box.y1 && c.box.y0 < t.y1;
	// the point of the text's box nearest the round control's centre
	const int nx = std::max(t.x0, std::min(c.x, t.x1)), ny = std::max(t.y0, std::min(c.y, t.y1));
	return (nx - c.x) * (nx - c.x) + (ny - c.y) * (ny - c.y) < c.radius * c.radius;
}

//! What the HUD draws of its controls, on the landscape screen: the left-handed layout mirrors
//! the normal one.
std::vector<Control> controls(bool leftHanded)
{
	auto side = [leftHanded](int x) { return leftHanded ? 480 - x : x; };
	auto round = [&](const std::string& name, int x, int y, int side_) { return Control{name, side(x), y, side_ / 2, {}}; };
	auto square = [&](const std::string& name, int x, int y, int width) {
		return Control{name, 0, 0, 0, Box{name, side(x) - width / 2, y - width / 2, side(x) - width / 2 + width, y - width / 2 + width}};
	};
	std::vector<Control> out = {round("move stick", touch::MoveStickX, touch::MoveStickY, art::StickSide),
		round("fire", touch::FireX, touch::FireY, art::ButtonSide)};
	for (const touch::ActionButton& b : touch::ActionButtons)
		out.push_back(round(b.name, b.x, b.y, art::ButtonSide));
	// a counter's digits from its place on, each as wide as its picture
	const struct
	{
		const char* name;
		int x, y, digits;
	} counters[] = {{"rounds", touch::RoundsX, touch::RoundsY, touch::RoundsDigits},
		{"grenades", touch::GrenadesX, touch::GrenadesY, touch::GrenadesDigits}};
	for (const auto& c : counters)
	{
		const int left = side(c.x) - art::DigitWidth / 2;
		out.push_back(Control{c.name, 0, 0, 0,
			Box{c.name, left, c.y - art::DigitHeight / 2, left + (c.digits - 1) * art::DigitSpacing + 2 * art::DigitWidth,
				c.y + art::DigitHeight / 2}});
	}
	out.push_back(square("slot mark", touch::ActiveSlotX, touch::SlotsY, 2 * art::SlotSide + art::SlotGap + 4));
	for (int x : {touch::FirstSlotX, touch::SecondSlotX, touch::GrenadeX})
		out.push_back(square("slot", x, touch::SlotsY, art::SlotSide));
	return out;
}

//! Every text of a clip, named by its path from the page ("clip.clip.text"), at its place.
void texts(const kvtest::SwfMenuClip& clip, const std::string& path, int x, int y, std::vector<Box>& out)
{
	for (const kvtest::SwfMenuText& t : clip.texts)
		out.push_back(Box{path + t.name, x + t.x, y + t.y, x + t.x + t.width, y + t.y + t.height});
	for (const kvtest::SwfMenuClip& c : clip.clips)
		texts(c, path + c.name + ".", x + c.x, y + c.y, out);
}

//! The texts of the movie's page whose path is the pattern's, each of the pattern's names
//! starting the path's (the feed's three lines, "mc_kill01" to "mc_kill03", are "mc_kill").
std::vector<Box> textsAt(const kvtest::SwfMenuMovie& movie, const std::string& page, const std::string& pattern)
{
	std::vector<Box> all, out;
	for (const kvtest::SwfMenuPage& p : movie.pages)
		if (p.name == page)
		{
			kvtest::SwfMenuClip root;
			root.texts = p.texts;
			root.clips = p.clips;
			texts(root, "", p.x, p.y, all);
		}
	for (const Box& b : all)
	{
		size_t at = 0, from = 0;
		bool same = true;
		while (same && from <= pattern.size())
		{
			const size_t end = std::min(pattern.find('.', from), pattern.size());
			const std::string name = pattern.substr(from, end - from);
			same = b.name.compare(at, name.size(), name) == 0;
			at = std::min(b.name.find('.', at), b.name.size()) + 1;
			from = end + 1;
		}
		if (same && at == b.name.size() + 1)
			out.push_back(b);
	}
	return out;
}

TEST(HudLayout, NoMessageLiesUnderAControl)
{
	const kvtest::SwfMenuMovie level = kvcontent::menu::hudMovie(), match = kvcontent::menu::matchHudMovie();
	const struct
	{
		const kvtest::SwfMenuMovie* movie;
		const char* page;
		const char* path;
		bool bothHands;
	} messages[] = {
		{&level, "HUD", "text_objective", true},
		{&level, "HUD", "text_obj_dialog", true},
		{&match, "KILLER", "mc_kill.lbl_message.lbl", true},
		{&match, "KILLER", "mc_kill.lbl_killer.lbl_killer.lbl", true},
		{&match, "KILLER", "mc_kill.lbl_killer.lbl_killed.lbl", true},
		// the standing holds the longest line and the dialog the speaker's face: in the top left
		// corner, left of the pause button of the normal layout
		{&match, "HUD", "text_objective", false},
		{&level, "DIALOG", "text_dialog", false},
		{&level, "ACHIEVEMENTS", "text_achievments", true},
	};
	for (const auto& m : messages)
	{
		const std::vector<Box> texts = textsAt(*m.movie, m.page, m.path);
		EXPECT_EQ(texts.size(), std::string(m.page) == "KILLER" ? 3u : 1u) << m.page << "." << m.path;
		for (const Box& t : texts)
		{
			EXPECT_TRUE(t.x0 >= 0 && t.y0 >= 0 && t.x1 <= 480 && t.y1 <= 320) << m.page << "." << t.name << " off the screen";
			for (bool leftHanded : {false, true})
			{
				if (leftHanded && !m.bothHands)
					continue;
				for (const Control& c : controls(leftHanded))
					EXPECT_FALSE(covers(c, t)) << m.page << "." << t.name << " (" << t.x0 << ", " << t.y0 << " to " << t.x1
												<< ", " << t.y1 << ") under " << c.name
												<< (leftHanded ? ", left-handed" : "");
			}
		}
	}
}

} // namespace hudlayout
