#include "online/port/QuillonFieldCursor.h"
#include "online/port/QuillonPort.h"
#include "tests/online/support/OnlineTest.h"

#include <string>

// The cursor reads field after field what getValue reads by index.
QL_TEST(FieldCursor, ReadsTheFieldsGetValueReads)
{
	for (const char* text : {"", "a", "a|b", "|", "a||b|", "||", "abc|defghij|k", "x^y^z"})
	{
		for (int size : {1, 2, 4, 16})
		{
			QuillonFieldCursor cursor(text);
			for (int i = 0; i < 6; ++i)
			{
				char expected[16] = "?";
				char got[16] = "?";
				getValue(text, expected, size, i, '|');
				EXPECT_EQ(cursor.Index(), i);
				EXPECT_STREQ(cursor.Next(got, size), expected) << text << " field " << i << " size " << size;
			}
		}
	}
	QuillonFieldCursor cursor("a^b^c", '^');
	cursor.Seek(2);
	char out[4];
	EXPECT_STREQ(cursor.Next(out, sizeof(out)), "c");
	QuillonFieldCursor none(nullptr);
	EXPECT_STREQ(none.Next(out, sizeof(out)), "");
}
