// The edit box driven through the environment's routing, measured with the
// built-in font (every glyph 6 x 9 pixels) over the recording driver.
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/EGUIEventTypes.h"
#include "engine/os/IOSOperator.h"
#include "engine/widgets/CGUIEditBox.h"

#include <string>

using namespace ruv;
using namespace ruv::gui;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

enum
{
	Backspace = 8,
	Return = 13,
	End = 35,
	Home = 36,
	Left = 37,
	Up = 38,
	Right = 39,
	Down = 40,
	Delete = 46,
	KeyA = 65,
	KeyC = 67,
	KeyV = 86,
	KeyX = 88
};

//! A clipboard that keeps what is copied.
class ClipboardOperator : public IOSOperator
{
public:
	const wchar_t* getOperationSystemVersion() const override { return L""; }
	void copyToClipboard(const c8* text) const override { Clip = text ? text : ""; }
	const c8* getTextFromClipboard() const override { return Empty ? nullptr : Clip.c_str(); }
	bool getProcessorSpeedMHz(u32*) const override { return false; }
	bool getSystemMemory(u32*, u32*) const override { return false; }

	mutable std::string Clip;
	bool Empty = false;
};

class EditBoxBehaviourTest : public GUITest
{
protected:
	void SetUp() override
	{
		GUITest::SetUp();
		os::Timer::stopTimer();
		os::Timer::setTime(1000);
	}

	CGUIEditBox* box(const wchar_t* text, const R& r = R(10, 10, 210, 40), IGUIElement* parent = nullptr)
	{
		CGUIEditBox* b = static_cast<CGUIEditBox*>(Env->addEditBox(text, r, true, parent));
		Env->setFocus(b);
		return b;
	}
	void key(s32 code, wchar_t c = 0, bool shift = false, bool control = false)
	{
		Env->postEventFromUser(keyEvent(code, c, shift, control));
		Env->postEventFromUser(keyEvent(code, c, shift, control, false));
	}
	void type(const wchar_t* text)
	{
		for (; *text; ++text)
			key(0x41, *text);
	}
	std::wstring drawnText() const { return builtInFontText(Env, *Driver); }
};

TEST_F(EditBoxBehaviourTest, TypingMarkingAndEditingKeys)
{
	CGUIEditBox* b = box(L"");
	type(L"hello");
	EXPECT_STREQ(b->getText(), L"hello");
	EXPECT_EQ(b->getCursorPosition(), 5);

	key(Home);
	key(Right, 0, true);
	key(Right, 0, true);
	EXPECT_EQ(b->getMarkBegin(), 0);
	EXPECT_EQ(b->getMarkEnd(), 2);
	type(L"J"); // replaces the selection
	EXPECT_STREQ(b->getText(), L"Jllo");
	EXPECT_EQ(b->getCursorPosition(), 1);
	EXPECT_EQ(b->getMarkBegin(), b->getMarkEnd());

	key(Delete);
	EXPECT_STREQ(b->getText(), L"Jlo");
	key(End);
	key(Delete); // at the end: nothing removed, still handled
	key(Backspace);
	EXPECT_STREQ(b->getText(), L"Jl");
	key(Home, 0, true, true); // control shift home marks back to the start
	EXPECT_EQ(b->getMarkBegin(), 0);
	EXPECT_EQ(b->getMarkEnd(), 2);
	key(Backspace);
	EXPECT_STREQ(b->getText(), L"");
	key(Backspace); // empty: handled, nothing happens
	EXPECT_EQ(b->getCursorPosition(), 0);

	// the left arrow has no row of its own: its character is typed, a zero one is not
	type(L"ab");
	key(Left);
	EXPECT_STREQ(b->getText(), L"ab");
	key(Left, L'z');
	EXPECT_STREQ(b->getText(), L"abz");
	key(KeyA, 0, false, true);
	EXPECT_EQ(b->getMarkBegin(), 0);
	EXPECT_EQ(b->getMarkEnd(), 3);
}

TEST_F(EditBoxBehaviourTest, UnhandledKeysReachTheParentAndReturnReports)
{
	ProbeElement* parent = probe(R(0, 0, 300, 100));
	CGUIEditBox* b = box(L"x", R(10, 10, 210, 40), parent);
	const s32 passed[] = {9, 16, 27, 112, 135};
	for (s32 code : passed)
	{
		parent->Events.clear();
		Env->postEventFromUser(keyEvent(code, L'q'));
		ASSERT_EQ(parent->Events.size(), 1u) << code;
		EXPECT_EQ(parent->Events[0].EventType, EET_KEY_INPUT_EVENT) << code;
	}
	parent->Events.clear();
	Env->postEventFromUser(keyEvent(0x51, L'q', false, true)); // control Q
	Env->postEventFromUser(keyEvent(0x41, L'a', false, false, false)); // a key release
	EXPECT_EQ(parent->Events.size(), 2u);
	EXPECT_STREQ(b->getText(), L"x");

	parent->Events.clear();
	key(Return);
	EXPECT_EQ(parent->guiEvents(EGET_EDITBOX_ENTER), 1);
	EXPECT_STREQ(b->getText(), L"x");

	b->setMultiLine(true);
	key(End);
	key(Return);
	EXPECT_STREQ(b->getText(), L"x\n");
	EXPECT_EQ(parent->guiEvents(EGET_EDITBOX_ENTER), 1);

	b->setEnabled(false);
	parent->Events.clear();
	type(L"y");
	EXPECT_STREQ(b->getText(), L"x\n");
	EXPECT_EQ(parent->Events.size(), 2u); // a disabled box absorbs nothing
}

TEST_F(EditBoxBehaviourTest, MaximumHoldsForTypingAndPasting)
{
	ClipboardOperator* op = new (EMH_DEFAULT) ClipboardOperator();
	CGUIEnvironment* env = new (EMH_DEFAULT) CGUIEnvironment(FS, Driver, op);
	CGUIEditBox* b = static_cast<CGUIEditBox*>(env->addEditBox(L"", R(0, 0, 200, 30)));
	env->setFocus(b);
	b->setMax(5);
	for (wchar_t c : std::wstring(L"abcdefg"))
		env->postEventFromUser(keyEvent(0x41, c));
	EXPECT_STREQ(b->getText(), L"abcde");
	env->postEventFromUser(keyEvent(KeyA, 0, false, true));
	env->postEventFromUser(keyEvent(0x41, L'z')); // full: the selection is not replaced either
	EXPECT_STREQ(b->getText(), L"abcde");

	env->postEventFromUser(keyEvent(KeyC, 0, false, true));
	EXPECT_EQ(op->Clip, "abcde");
	env->postEventFromUser(keyEvent(Home));
	env->postEventFromUser(keyEvent(Right, 0, true));
	env->postEventFromUser(keyEvent(KeyX, 0, false, true));
	EXPECT_EQ(op->Clip, "a");
	EXPECT_STREQ(b->getText(), L"bcde");

	op->Clip = "XY"; // one over the maximum
	env->postEventFromUser(keyEvent(KeyV, 0, false, true));
	EXPECT_STREQ(b->getText(), L"bcde");
	op->Clip = "X";
	env->postEventFromUser(keyEvent(KeyV, 0, false, true));
	EXPECT_STREQ(b->getText(), L"Xbcde");
	EXPECT_EQ(b->getCursorPosition(), 1);

	// setText ignores the maximum; password mode copies nothing
	b->setText(L"longer than five");
	EXPECT_STREQ(b->getText(), L"longer than five");
	b->setPasswordBox(true);
	env->postEventFromUser(keyEvent(KeyA, 0, false, true));
	env->postEventFromUser(keyEvent(KeyC, 0, false, true));
	EXPECT_EQ(op->Clip, "X");

	op->Empty = true; // an empty clipboard only clears the selection
	env->postEventFromUser(keyEvent(KeyV, 0, false, true));
	EXPECT_EQ(b->getMarkBegin(), b->getMarkEnd());
	EXPECT_STREQ(b->getText(), L"longer than five");

	env->drop();
	op->drop();
}

TEST_F(EditBoxBehaviourTest, CutTextKeepsCursorAndMarksInsideIt)
{
	CGUIEditBox* b = box(L"abcdef");
	key(End);
	key(Home, 0, true); // marks from 6 back to 0
	b->setMax(2); // cuts the text under the cursor and the marks
	EXPECT_STREQ(b->getText(), L"ab");
	EXPECT_EQ(b->getCursorPosition(), 0);
	key(End);
	EXPECT_EQ(b->getCursorPosition(), 2);

	b->setMax(0);
	b->setText(L"abcdef");
	b->setMax(3);
	b->setMax(0);
	type(L"X"); // the cursor still stands at 6: the character goes to the end
	EXPECT_STREQ(b->getText(), L"abcX");
	b->setMax(2);
	key(Backspace);
	EXPECT_STREQ(b->getText(), L"a");
	key(KeyA, 0, false, true);
	b->setText(L"");
	key(Delete);
	key(Backspace);
	Env->drawAll();
	EXPECT_STREQ(b->getText(), L"");
}

TEST_F(EditBoxBehaviourTest, UpOntoAnEmptyWrappedLineStaysInTheText)
{
	// 30 wide: 24 pixels, four glyphs, per line; a longer first word leaves an empty first line
	CGUIEditBox* b = box(L"", R(0, 0, 30, 60));
	b->setWordWrap(true);
	b->setText(L"abcdefgh xy");
	key(Home, 0, false, true);
	key(Right);
	key(Right);
	key(Right);
	key(Up);
	EXPECT_EQ(b->getCursorPosition(), 0);
	type(L"Z");
	EXPECT_STREQ(b->getText(), L"Zabcdefgh xy");
	key(Down, 0, true);
	EXPECT_GE(b->getMarkEnd(), 0);
	EXPECT_LE(b->getMarkEnd(), 12);
}

TEST_F(EditBoxBehaviourTest, LinesWithoutAFontAreTheWholeText)
{
	CGUIEditBox* b = box(L"");
	Env->getSkin()->setFont(nullptr);
	b->setMultiLine(true);
	b->setText(L"ab\ncd");
	key(Home);
	EXPECT_EQ(b->getCursorPosition(), 0);
	key(End);
	EXPECT_EQ(b->getCursorPosition(), 5);
	key(Up);
	key(Down);
	Env->postEventFromUser(mouseEvent(50, 20, 0));
	Env->drawAll();
	EXPECT_STREQ(b->getText(), L"ab\ncd");
}

TEST_F(EditBoxBehaviourTest, MultiLineBreaksAndNavigatesLines)
{
	CGUIEditBox* b = box(L"", R(0, 0, 200, 100));
	b->setMultiLine(true);
	b->setText(L"one\r\ntwo\rthree");
	EXPECT_STREQ(b->getText(), L"one\rtwo\rthree"); // the pair became a lone carriage return
	key(Home); // the cursor's line is the last: its start
	EXPECT_EQ(b->getCursorPosition(), 8);
	key(Right);
	key(Up); // column 1 of "two\r"
	EXPECT_EQ(b->getCursorPosition(), 5);
	key(End); // before the line's break
	EXPECT_EQ(b->getCursorPosition(), 7);
	key(Up, 0, true);
	EXPECT_EQ(b->getMarkBegin(), 7);
	EXPECT_EQ(b->getMarkEnd(), 3);
}

TEST_F(EditBoxBehaviourTest, MultiLineBoxCutByItsMaximumDrawsTheCutText)
{
	CGUIEditBox* b = box(L"", R(0, 0, 200, 100));
	b->setMultiLine(true);
	b->setText(L"one\rtwo\rthree");
	Env->removeFocus(b);
	b->setMax(5);
	Driver->clearRecords();
	Env->drawAll();
	const std::wstring cut = drawnText();
	// drawn as the same text given whole
	b->setMax(0);
	b->setText(L"one\rt");
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(drawnText(), cut);
}

TEST_F(EditBoxBehaviourTest, CursorBlinksInPhasesOf350Milliseconds)
{
	CGUIEditBox* b = box(L"");
	key(Right); // restarts the blink at 1000
	const struct
	{
		u32 time;
		bool shown;
	} cases[] = {{1000, true}, {1349, true}, {1350, false}, {1699, false}, {1700, true}};
	for (const auto& c : cases)
	{
		os::Timer::setTime(c.time);
		Driver->clearRecords();
		Env->drawAll();
		EXPECT_EQ(drawnText(), c.shown ? L"_" : L"") << c.time;
	}
	os::Timer::setTime(1350);
	type(L"a"); // typing restarts the count
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(drawnText(), L"a_");
	// the cursor of an empty box stands at the frame's left edge
	Driver->clearRecords();
	b->setText(L"");
	Env->drawAll();
	ASSERT_EQ(Driver->Images.size(), 1u);
	const s32 inset = Env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X) + 1;
	EXPECT_EQ(Driver->Images[0].pos.X, 10 + inset);
}

TEST_F(EditBoxBehaviourTest, SelectionIsHighlightedAndPasswordsMasked)
{
	CGUIEditBox* b = box(L"abcd");
	key(Home);
	key(Right);
	key(Right, 0, true);
	key(Right, 0, true);
	Driver->clearRecords();
	Env->drawAll();
	const video::SColor highlight = Env->getSkin()->getColor(EGDC_HIGH_LIGHT);
	const s32 left = 10 + Env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X) + 1;
	bool found = false;
	for (const RecordingDriver::Rect2D& r : Driver->Rects)
		if (r.colors[0] == highlight)
		{
			found = true;
			EXPECT_EQ(r.pos.topLeft.X, left + 6);
			EXPECT_EQ(r.pos.bottomRight.X, left + 18);
		}
	EXPECT_TRUE(found);
	EXPECT_EQ(drawnText(), L"abcdbc_");

	b->setPasswordBox(true, L'#');
	Driver->clearRecords();
	Env->drawAll();
	EXPECT_EQ(drawnText(), L"######_"); // four masked, two of them highlighted, the cursor
}

TEST_F(EditBoxBehaviourTest, MousePressDragAndReleaseMark)
{
	CGUIEditBox* b = box(L"abcdefgh", R(0, 0, 200, 30));
	Env->removeFocus(b);
	const s32 left = Env->getSkin()->getSize(EGDS_TEXT_DISTANCE_X) + 1;
	Env->postEventFromUser(mouseEvent(left + 6 * 2, 15, 0)); // unfocused: cursor and both marks
	EXPECT_EQ(Env->getFocus(), b);
	EXPECT_EQ(b->getCursorPosition(), 2);
	Env->postEventFromUser(mouseEvent(left + 6 * 5, 15, 6));
	EXPECT_EQ(b->getMarkBegin(), 2);
	EXPECT_EQ(b->getMarkEnd(), 5);
	Env->postEventFromUser(mouseEvent(left + 6 * 6, 15, 3));
	EXPECT_EQ(b->getMarkEnd(), 6);
	Env->postEventFromUser(mouseEvent(left + 6 * 7, 15, 6)); // marking ended
	EXPECT_EQ(b->getMarkEnd(), 6);
	Env->postEventFromUser(mouseEvent(500, 15, 6));
	EXPECT_EQ(b->getCursorPosition(), 6);
}

} // namespace
} // namespace kvtest
