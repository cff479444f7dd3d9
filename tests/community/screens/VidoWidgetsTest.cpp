#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/screens/CVidoMessageBox.h"
#include "community/screens/VidoInputBox.h"
#include "community/screens/VidoText.h"
#include "community/screens/VidoMenu.h"
#include "tests/community/support/TestScreen.h"
#include "tests/community/support/VidoRootTest.h"
#include "tests/online/support/QuietObserver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

vido::_event ev(int kind, int x, int y) { return vido::_event{kind == vido::_event::PRESS ? 1 : 0, kind, x, y}; }

vido::_TouchRect rect(short x, short y, short w, short h)
{
	vido::_TouchRect r;
	r.Set(x, y, w, h);
	return r;
}

struct Clicks : vido::QuietObserver
{
	void OnMenuItemClicked(int id) override
	{
		ids.push_back(id);
		if (deleteOnClick)
		{
			delete deleteOnClick;
			deleteOnClick = nullptr;
		}
	}
	std::vector<int> ids;
	VidoMenu* deleteOnClick = nullptr;
};

const int PRESS = vido::_event::PRESS, HOLD = vido::_event::HOLD, RELEASE = vido::_event::RELEASE;

//! One frame of the root's order: the menu's update, then the frame's event.
bool frame(VidoMenu& m, vido::_event e, bool* clickedByUpdate = nullptr)
{
	const bool c = m.Update();
	if (clickedByUpdate)
		*clickedByUpdate = c;
	return m.HandleEvent(e);
}

} // namespace

TEST(VidoMenu, TapIsClickedAtTheSeventhUpdateAfterThePress)
{
	Clicks obs;
	VidoMenu m(0, 0);
	m.AddMenuItem(&obs, 42, nullptr, rect(10, 10, 20, 20));
	EXPECT_FALSE(frame(m, ev(0, 0, 0)));
	EXPECT_TRUE(frame(m, ev(PRESS, 15, 15)));
	EXPECT_TRUE(m.GetItem(0)->IsSelected());
	EXPECT_TRUE(frame(m, ev(RELEASE, 15, 15))) << "taken, the click follows";
	// the release frame's update was the first after the press
	int updates = 1;
	bool clicked = false;
	while (!clicked && updates < 20)
	{
		frame(m, ev(0, 0, 0), &clicked);
		++updates;
	}
	EXPECT_EQ(updates, 7);
	EXPECT_EQ(obs.ids, std::vector<int>{42});
	EXPECT_FALSE(m.GetItem(0)->IsSelected());
	for (int i = 0; i < 10; ++i)
		frame(m, ev(0, 0, 0));
	EXPECT_EQ(obs.ids.size(), 1u) << "clicked once";

	// a press held past five frames is clicked at the release
	frame(m, ev(PRESS, 15, 15));
	for (int i = 0; i < 8; ++i)
		EXPECT_TRUE(frame(m, ev(HOLD, 15, 15)));
	EXPECT_EQ(obs.ids.size(), 1u) << "nothing while held";
	EXPECT_TRUE(frame(m, ev(RELEASE, 15, 15)));
	EXPECT_EQ(obs.ids.size(), 2u);
}

TEST(VidoMenu, SlidingOffReleasingOutsideAndDisabledItems)
{
	Clicks obs;
	VidoMenu m(5, 0);
	m.AddMenuItem(&obs, 1, nullptr, rect(0, 0, 20, 20));
	VidoMenuItem* off = m.AddMenuItem(&obs, 2, nullptr, rect(40, 0, 20, 20));
	EXPECT_EQ(m.GetItem(0)->GetRect().x, 5) << "the menu's origin moves its items";

	// sliding off: the move clears the selection and nothing is clicked
	frame(m, ev(PRESS, 10, 10));
	EXPECT_FALSE(frame(m, ev(HOLD, 100, 100)));
	EXPECT_FALSE(frame(m, ev(RELEASE, 100, 100)));
	for (int i = 0; i < 10; ++i)
		frame(m, ev(0, 0, 0));
	EXPECT_TRUE(obs.ids.empty());

	// released outside without a move first: not taken, clicked by the update
	frame(m, ev(PRESS, 10, 10));
	EXPECT_FALSE(frame(m, ev(RELEASE, 100, 100)));
	for (int i = 0; i < 10; ++i)
		frame(m, ev(0, 0, 0));
	EXPECT_EQ(obs.ids, std::vector<int>{1});

	// a disabled item takes nothing; enabling an invisible one does not
	off->SetEnable(false);
	EXPECT_FALSE(frame(m, ev(PRESS, 50, 10)));
	off->SetVisible(false);
	off->SetEnable(true);
	EXPECT_FALSE(off->IsEnable());
	off->SetVisible(true);
	EXPECT_TRUE(off->IsEnable());
	EXPECT_TRUE(frame(m, ev(PRESS, 50, 10)));
}

TEST(VidoMenu, SlotsAndLookUps)
{
	VidoMenu m(0, 0);
	for (int i = 0; i < 10; ++i)
		m.AddMenuItem(nullptr, i < 2 ? 7 : i, "t", rect(0, 0, 10, 10));
	EXPECT_EQ(m.GetItemCount(), 9) << "the tenth adds nothing";
	EXPECT_EQ(m.GetItem(9), nullptr);
	EXPECT_EQ(m.GetItem(10), nullptr);
	EXPECT_EQ(m.GetItem(-1), nullptr);
	EXPECT_EQ(m.GetItemById(7), m.GetItem(0)) << "the lower slot";
	VidoMenuItem* item = m.GetItem(0);
	EXPECT_STREQ(item->GetTitle(), "t");
	item->SetTitle(nullptr);
	EXPECT_STREQ(item->GetTitle(), "t");
	EXPECT_EQ(item->GetPic(), nullptr);
	m.RemoveAll();
	EXPECT_TRUE(m.IsEmpty());
	// a rectangle without width holds no point; right and bottom edges are outside
	EXPECT_FALSE(rect(0, 0, 0, 5).Contain({0, 0}));
	EXPECT_FALSE(rect(0, 0, 5, 5).Contain({5, 0}));
	EXPECT_FALSE(rect(0, 0, 5, 5).Contain({0, 5}));
	EXPECT_TRUE(rect(-3, -3, 5, 5).Contain({-3, 1}));
}

// The observer may delete the menu in its click, from either path.
TEST(VidoMenu, ObserverMayDeleteTheMenuInItsClick)
{
	for (bool byUpdate : {false, true})
	{
		Clicks obs;
		VidoMenu* m = new VidoMenu(0, 0);
		m->AddMenuItem(&obs, 3, "x", rect(0, 0, 20, 20));
		obs.deleteOnClick = m;
		m->Update();
		m->HandleEvent(ev(PRESS, 5, 5));
		for (int i = 0; i < 7 && !byUpdate; ++i)
			m->Update();
		if (!byUpdate)
			EXPECT_TRUE(m->HandleEvent(ev(RELEASE, 5, 5)));
		else
		{
			m->HandleEvent(ev(RELEASE, 5, 5));
			bool clicked = false;
			for (int i = 0; i < 7 && !clicked; ++i)
				clicked = m->Update();
			EXPECT_TRUE(clicked);
		}
		EXPECT_EQ(obs.ids, std::vector<int>{3});
		EXPECT_EQ(obs.deleteOnClick, nullptr);
	}
}

TEST(VidoMessageBox, TypeFollowsTheText)
{
	CVidoMessageBox box(nullptr, nullptr);
	EXPECT_EQ(box.GetButtonType(), 0);
	EXPECT_TRUE(box.IsOn({99, 85}));
	EXPECT_FALSE(box.IsOn({379, 85}));
	box.SetTitle("T");
	box.SetText("one");
	box.SetButtonType(1);
	EXPECT_EQ(box.GetBox().y, 75);
	EXPECT_EQ(box.GetBox().height, 165);
	box.SetText(nullptr);
	EXPECT_EQ(box.GetButtonType(), 0) << "plain again";
	EXPECT_STREQ(box.GetText(), "one");
	box.SetTitle(nullptr);
	EXPECT_STREQ(box.GetTitle(), "T");
	std::unique_ptr<VidoMenu> yesNo(CVidoMessageBox::GenerateConfirmMenu(nullptr));
	ASSERT_EQ(yesNo->GetItemCount(), 2);
	EXPECT_EQ(yesNo->GetItem(0)->GetId(), 1793);
	EXPECT_EQ(yesNo->GetItem(1)->GetId(), 1792);
	EXPECT_EQ(yesNo->GetItem(1)->GetRect().x, 276);
}

TEST(VidoInputBox, TypesDeletesAndSwitchesLayouts)
{
	Clicks obs;
	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	VidoInputBox box(0, 162, &obs);
	EXPECT_STREQ(box.getInputBoxString(), "");
	auto centre = [&](int key) {
		const vido::_TouchRect r = box.GetKeyRect(key);
		return vido::_TouchPoint{r.x + 10, r.y + 10};
	};
	auto touch = [&](int kind, vido::_TouchPoint p) { return box.updateInputBox(ev(kind, p.x, p.y)); };
	// the press and move only highlight; the release types one character
	EXPECT_EQ(touch(PRESS, centre(0)), 1);
	EXPECT_EQ(box.GetPressedKind(), VidoInputBox::PRESSED_CHAR);
	EXPECT_EQ(touch(HOLD, centre(0)), 1);
	EXPECT_EQ(touch(RELEASE, centre(0)), 2);
	EXPECT_STREQ(box.getInputBoxString(), "q");
	EXPECT_EQ(touch(0, centre(0)), 0) << "no touch clears the pressed look";
	EXPECT_EQ(box.GetPressedKind(), VidoInputBox::PRESSED_NONE);
	EXPECT_EQ(touch(RELEASE, {110, 290}), 2) << "space";
	EXPECT_EQ(touch(RELEASE, {430, 250}), 3) << "delete";
	EXPECT_EQ(touch(RELEASE, {430, 250}), 3);
	EXPECT_EQ(touch(RELEASE, {430, 250}), 3) << "an empty text stays empty";
	EXPECT_STREQ(box.getInputBoxString(), "");
	// shift, symbols and back: the letters come back in their case
	EXPECT_EQ(touch(RELEASE, {10, 250}), 1);
	EXPECT_FALSE(box.IsLowerCase());
	EXPECT_EQ(touch(RELEASE, {10, 290}), 1);
	EXPECT_FALSE(box.IsLetters());
	EXPECT_EQ(touch(RELEASE, {10, 250}), 0) << "shift is inert over symbols";
	EXPECT_FALSE(box.IsLowerCase());
	// "^" (the fifth key of the second row) types the mail domain
	EXPECT_EQ(touch(RELEASE, centre(14)), 2);
	EXPECT_EQ(std::string(box.getInputBoxString()), VidoInputBox::MAIL_DOMAIN);
	EXPECT_EQ(touch(RELEASE, {10, 290}), 1);
	EXPECT_STREQ(box.GetLayout(), "QWERTYUIOP|1ASDFGHJKL|3ZXCVBNM");
	EXPECT_EQ(touch(RELEASE, {400, 290}), 1);
	EXPECT_EQ(obs.ids, std::vector<int>{1});
	VidoInputBox deaf(0, 162, nullptr);
	EXPECT_EQ(deaf.updateInputBox(ev(RELEASE, 400, 290)), 0) << "OK without an observer";
	box.setInputBoxString("abc");
	EXPECT_EQ(box.getLength(), 3);
	box.deleteTextInTextBox();
	EXPECT_STREQ(box.getInputBoxString(), "");
}

// UTF-8 texts lose whole characters: the keyboard's delete, and the cuts of
// the screens' bounded copies and formats.
TEST(VidoInputBox, DeletesAndCutsTakeWholeCharacters)
{
	CVido root(nullptr, nullptr, nullptr, 0, nullptr, false);
	VidoInputBox box(0, 162, nullptr);
	const struct
	{
		const char *text, *left;
	} deletes[] = {{"caf\xC3\xA9", "caf"}, {"a\xE2\x82\xAC", "a"}, {"a\xF0\x9F\x98\x80", "a"}, {"ab\x80", "ab"},
		{"a\xC3", "a"}, {"\xC3\xA9", ""}, {"abc", "ab"}};
	for (const auto& d : deletes)
	{
		box.setInputBoxString(const_cast<char*>(d.text));
		EXPECT_EQ(box.updateInputBox(ev(RELEASE, 430, 250)), 3);
		EXPECT_STREQ(box.getInputBoxString(), d.left) << d.text;
		EXPECT_EQ(box.getLength(), static_cast<int>(std::strlen(d.left)));
	}
	const struct
	{
		const char* text;
		size_t size;
		const char* copy;
	} cuts[] = {{"caf\xC3\xA9", 5, "caf"}, {"caf\xC3\xA9", 6, "caf\xC3\xA9"}, {"a\xE2\x82\xAC", 3, "a"},
		{"a\xE2\x82\xAC", 4, "a"}, {"abcd", 3, "ab"}, {"a\x80\x80\x80\x80" "b", 4, "a\x80\x80"}};
	for (const auto& c : cuts)
	{
		char out[16];
		EXPECT_STREQ(vido::CopyText(out, c.size, c.text), c.copy) << c.text << " in " << c.size;
		EXPECT_STREQ(vido::FormatText(out, c.size, "%s", "s", c.text), c.copy) << c.text << " in " << c.size;
	}
}

TEST(VidoInputBox, LayoutFollowsTheLanguage)
{
	struct Case
	{
		int language;
		const char* layout;
		int rowTwoX;
	} cases[] = {{0, "qwertyuiop|1asdfghjkl|3zxcvbnm", 27}, {2, "qwertzuiop|1asdfghjkl|3yxcvbnm", 27},
		{3, "azertyuiop|0qsdfghjklm|4wxcvbn", 3}, {5, "qwertyuiop|1asdfghjkl|3zxcvbnm", 27}};
	for (const Case& c : cases)
	{
		CVido root(nullptr, nullptr, nullptr, c.language, nullptr, false);
		VidoInputBox box(0, 162, nullptr);
		EXPECT_STREQ(box.GetLayout(), c.layout) << c.language;
		EXPECT_EQ(box.GetKeyRect(10).x, c.rowTwoX) << c.language;
		EXPECT_EQ(box.GetKeyRect(10).y, 202);
		EXPECT_EQ(box.GetKeyRect(11).x, c.rowTwoX + 48);
	}
}

namespace
{
class Widgets : public kvtest::VidoRootTest
{
protected:
	void SetUp() override
	{
		Language = 0;
		VidoRootTest::SetUp();
		if (!R)
			return;
		R->Update();
		Top = new kvtest::TestScreen(R.get(), VidoState::STATE_MENU);
		ASSERT_TRUE(R->PushVidoState(Top));
	}
	//! Paints the top screen's base menu, then the widget, on a cleared page.
	template <class F> void paint(F widget)
	{
		vido::CVidoGraphics* g = R->GetGraphics();
		g->BeginDraw2D(320, 480);
		R->ClearScreen();
		widget();
		g->EndDraw2D();
	}
	kvtest::TestScreen* Top = nullptr;
};
} // namespace

// The root's frames: a finger's tap on the back item shows its selected frame
// from the press on, while the finger stays and after it, and pops the screen
// at the seventh update after the press.
TEST_F(Widgets, TapShowsTheSelectedFrameUntilTheClick)
{
	if (!R)
		GTEST_SKIP();
	VidoMenu* menu = Top->GetMenu();
	int selectedFrames = 0, frame = 0;
	for (; frame < 12 && R->GetCurState() == Top; ++frame)
	{
		finger(15, 254, frame < TapFrames);
		R->Update();
		if (R->GetCurState() != Top)
			break;
		paint([&] { menu->Repaint(R.get()); });
		if (ui(15, 254) == colour(kvtest::vidoMenuColour(9)))
			++selectedFrames;
	}
	EXPECT_EQ(frame, 7) << "the updates after the press";
	EXPECT_EQ(selectedFrames, 7);
	R->Update();
	EXPECT_EQ(R->GetCurState()->State(), VidoState::STATE_LOGIN);
}

TEST_F(Widgets, BoxDimsThePageToHalfAlphaBlack)
{
	if (!R)
		GTEST_SKIP();
	CVidoMessageBox box("Title", "text");
	std::unique_ptr<VidoMenu> yesNo(CVidoMessageBox::GenerateConfirmMenu(Top));
	paint([&] {
		R->GetASprite(0)->PaintFrame(R->GetGraphics(), 0, 0, 0, 0);
		box.Repaint(R.get());
	});
	const kvtest::RGBA page = colour(kvtest::vidoMenuColour(0));
	const kvtest::RGBA dimmed = ui(460, 10);
	EXPECT_NEAR(dimmed.r, page.r / 2, 2);
	EXPECT_NEAR(dimmed.g, page.g / 2, 2);
	EXPECT_NEAR(dimmed.b, page.b / 2, 2);
	EXPECT_EQ(ui(99 + 3, 85 + 3), colour(kvtest::vidoMenuColour(20))) << "the plain box frame";
	box.SetButtonType(1);
	paint([&] {
		box.Repaint(R.get());
		yesNo->Repaint(R.get());
	});
	EXPECT_EQ(ui(99 + 3, 75 + 3), colour(kvtest::vidoMenuColour(132))) << "the question's box frame";
	EXPECT_EQ(ui(276 + 3, 182 + 3), colour(kvtest::vidoMenuColour(133)));
	EXPECT_EQ(ui(141 + 3, 182 + 3), colour(kvtest::vidoMenuColour(135)));
}

TEST_F(Widgets, PressedKeysShowTheirPressedFrames)
{
	if (!R)
		GTEST_SKIP();
	VidoInputBox box(0, 162, Top);
	box.updateInputBox(ev(PRESS, 3 + 48 + 5, 162 + 5));
	paint([&] { box.showTextBox(R.get()); });
	EXPECT_EQ(ui(3 + 48 + 1, 162 + 1), colour(kvtest::vidoMenuColour(301)));
	EXPECT_EQ(ui(3 + 1, 162 + 1), colour(kvtest::vidoMenuColour(300)));
	EXPECT_EQ(ui(3 + 1, 242 + 1), colour(kvtest::vidoMenuColour(309))) << "lower-case shift";
	EXPECT_EQ(ui(386 + 1, 282 + 1), colour(kvtest::vidoMenuColour(315)));
	box.updateInputBox(ev(HOLD, 390, 290));
	paint([&] { box.showTextBox(R.get()); });
	EXPECT_EQ(ui(386 + 1, 282 + 1), colour(kvtest::vidoMenuColour(314))) << "OK held";
	EXPECT_EQ(ui(3 + 48 + 1, 162 + 1), colour(kvtest::vidoMenuColour(300)));
}

// Each key's picture covers the key, its letter is drawn in the middle of it,
// and a finger on the letter types that letter.
TEST_F(Widgets, EachLetterSitsOnItsKey)
{
	if (!R)
		GTEST_SKIP();
	VidoInputBox box(0, 162, Top);
	paint([&] { box.showTextBox(R.get()); });
	const kvtest::RGBA key = colour(kvtest::vidoMenuColour(300));
	struct Letter
	{
		char c;
		int x, y;
	};
	std::vector<Letter> letters;
	for (int i = 0; i < box.GetKeyCount(); ++i)
	{
		const vido::_TouchRect r = box.GetKeyRect(i);
		int keyPixels = 0, inked = 0, x0 = r.x + r.width, y0 = r.y + r.height, x1 = -1, y1 = -1;
		for (int y = r.y; y < r.y + r.height; ++y)
			for (int x = r.x; x < r.x + r.width; ++x)
			{
				if (ui(x, y) == key)
				{
					++keyPixels;
					continue;
				}
				++inked;
				x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
			}
		const char c = box.GetKeyChar(i);
		EXPECT_GE(keyPixels * 10, r.width * r.height * 8) << "the picture of key " << c << " covers it";
		ASSERT_GT(inked, 0) << "key " << c << " shows its letter";
		EXPECT_NEAR((x0 + x1) / 2, r.x + r.width / 2, 3) << c;
		EXPECT_NEAR((y0 + y1) / 2, r.y + r.height / 2, 3) << c;
		EXPECT_GE(x0, r.x + 4) << c;
		EXPECT_LE(x1, r.x + r.width - 5) << c;
		letters.push_back({c, (x0 + x1) / 2, (y0 + y1) / 2});
	}
	for (const Letter& l : letters)
	{
		box.setInputBoxString("");
		box.updateInputBox(ev(PRESS, l.x, l.y));
		box.updateInputBox(ev(HOLD, l.x, l.y));
		box.updateInputBox(ev(RELEASE, l.x, l.y));
		EXPECT_EQ(std::string(box.getInputBoxString()), std::string(1, l.c)) << "a finger on the drawn " << l.c;
	}
}
