// Loads the input as a language file, then looks up every string by index, id
// and key, steps through each text and writes money amounts.
#include "fuzz/GameContentFuzz.h"
#include "game/text/StringIterator.h"
#include "game/text/StringMgr.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::GameContent::get().write("data/text_en_lang", data, size);
	StringMgr strings(0);
	strings.SetLanguage(LANGUAGE_EN);
	for (int t = -1; t <= strings.GetTableCount(); ++t)
	{
		const int n = strings.GetNumberOfStrings(t);
		for (int i = -1; i <= n && i < 2000; ++i)
		{
			const char* text = strings.GetString(t, i);
			const char* key = strings.GetStringIdx(t, i);
			StringIterator::Length(text);
			StringIterator::StrChr(text, ' ');
			strings.GetString((int)(((unsigned)t << 16) | ((unsigned)i & 0xFFFF)));
			strings.GetString(t, key);
			if (t >= 0 && t < strings.GetTableCount())
				strings.GetStringId("str_x", key);
		}
	}
	char money[StringMgr::MoneyTextSize];
	strings.ValueToMoney(money, size > 0 ? (int)data[0] * 100003 : -1);
	return 0;
}
