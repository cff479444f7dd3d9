#include "game/input/AccelerometerBase.h"
#include "game/input/CCustomControl.h"
#include "game/input/Keyboard.h"

#include <gtest/gtest.h>

#include <string>

TEST(Accelerometer, PhoneReadingIsNegatedAndPreviousFollowsAtUpdate)
{
	AccelerometerRiruPre a;
	a.moved(1, 2, 3);
	EXPECT_EQ(a.x, -1);
	EXPECT_EQ(a.y, -2);
	EXPECT_EQ(a.z, -3);
	EXPECT_EQ(a.prevX, 0);
	EXPECT_EQ(a.minY, -2);
	EXPECT_EQ(a.maxY, 0);
	a.update(0);
	EXPECT_EQ(a.prevX, -1);
	EXPECT_EQ(a.prevZ, -3);
	AccelerometerBase b;
	b.moved(1, 2, 3);
	EXPECT_EQ(b.maxZ, 3);
}

TEST(Keyboard, TextIsCutToTheLimitOfItsMode)
{
	struct Case
	{
		int mode;
		size_t given;
		size_t kept;
	};
	for (const Case c : {Case{0, 20, 15}, Case{1, 20, 15}, Case{2, 300, 255}, Case{2, 40, 40}})
	{
		Keyboard k;
		k.Mode = c.mode;
		k.SetKeyboardText(std::string(c.given, 'x').c_str());
		EXPECT_EQ(std::string(k.GetKeyboardText()).size(), c.kept) << "mode " << c.mode;
	}
	Keyboard k;
	k.SetKeyboardText("abc");
	k.SetKeyboardText(nullptr);
	EXPECT_EQ(k.GetKeyboardText(), nullptr);
}

TEST(Keyboard, ShowKeyboardStartsAnEntryAndKeepsTheText)
{
	Keyboard k;
	k.ShowKeyboard();
	EXPECT_STREQ(k.GetKeyboardText(), "");
	EXPECT_TRUE(k.EditMode);
	EXPECT_TRUE(k.Changed);
	k.SetKeyboardText("name");
	k.Changed = false;
	k.ShowKeyboard();
	EXPECT_STREQ(k.GetKeyboardText(), "name");
	EXPECT_TRUE(k.Changed);

	Keyboard copy(k);
	k.SetKeyboardText("other");
	EXPECT_STREQ(copy.GetKeyboardText(), "name");
	copy = k;
	EXPECT_STREQ(copy.GetKeyboardText(), "other");
	EXPECT_NE(copy.GetKeyboardText(), k.GetKeyboardText());
}

TEST(CustomEditBox, PasswordShowsAsterisksAndLongValuesAreCut)
{
	CCustomEditBox box(0, 0, 10, 10, true, false);
	EXPECT_TRUE(box.OptionA == false && box.OptionB == true);
	box.SetValue("abc");
	EXPECT_STREQ(box.GetText(), "abc");
	box.Password = true;
	EXPECT_STREQ(box.GetText(), "***");
	box.SetValue(std::string(600, 'v').c_str());
	EXPECT_EQ(std::string(box.GetValue()).size(), 256u);
	EXPECT_EQ(std::string(box.GetText()), std::string(256, '*'));
}
