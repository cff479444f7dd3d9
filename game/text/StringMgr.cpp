#include "game/text/StringMgr.h"

#include "engine/core/rect.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/device/VezirariDevice.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/video/SColor.h"
#include "game/io/AppServices.h"
#include "game/io/DataStream.h"
#include "game/io/FileManager.h"
#include "game/io/ResStream.h"
#include "game/memory/Logger.h"
#include "game/memory/MemoryHooks.h"
#include "game/text/StringIterator.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <strings.h>

const char* const LANGUAGE_NAMES[LANGUAGE_NONE] = {"en", "fr", "de", "sp", "it", "jp", "ru"};

StringMgr* g_stringMgr = nullptr;

namespace
{
// How far the area's top moves for each line drawn.
const int LineStep = 25;

// The one conversion buffer of printString (main thread only).
wchar_t s_printBuffer[StringMgr::PrintBufferSize];

ruv::gui::IGUIFont* skinFont(int slot)
{
	ruv::VezirariDevice* device = AppServices::s_instance ? AppServices::s_instance->GetDevice() : nullptr;
	ruv::gui::IGUIEnvironment* gui = device ? device->getGUIEnvironment() : nullptr;
	ruv::gui::IGUISkin* skin = gui ? gui->getSkin() : nullptr;
	if (!skin || slot < 0 || slot >= ruv::gui::EGDF_COUNT)
		return nullptr;
	return skin->getFont((ruv::gui::EGUI_DEFAULT_FONT)slot);
}

// Draws text line by line, each line the longest part before a blank that is
// narrower than the area; the last piece is drawn whole. text is cut in place.
void drawWrapped(ruv::gui::IGUIFont* font, wchar_t* text, ruv::core::rect<int>& area, ruv::video::SColor color,
	bool hcenter, bool vcenter)
{
	const int width = area.getWidth();
	while (font->getDimension(text).width >= width)
	{
		wchar_t* next = nullptr;
		for (int blank = findLast(text, L' '); blank >= 0;)
		{
			text[blank] = 0;
			if (font->getDimension(text).width < width)
			{
				next = text + blank + 1;
				break;
			}
			const int before = findLast(text, L' ');
			text[blank] = L' ';
			blank = before;
		}
		if (!next)
		{
			// a first word wider than the area gets a line of its own rather than
			// being dropped with everything after it
			wchar_t* blank = std::wcschr(text, L' ');
			if (!blank)
				break;
			*blank = 0;
			next = blank + 1;
		}
		font->draw(text, area, color, hcenter, vcenter);
		area.topLeft.Y += LineStep;
		text = next;
	}
	font->draw(text, area, color, hcenter, vcenter);
}
} // namespace

bool StringTable::KeyLess::operator()(const char* a, const char* b) const
{
	return strcasecmp(a, b) < 0;
}

StringTable::StringTable(int index, int count)
	: Index(index), Count(count), PassCount(0), Text(nullptr), StringOffsets(nullptr), KeyOffsets(nullptr),
	  Keys(nullptr)
{
	Name[0] = 0;
	if (count > 0)
	{
		StringOffsets = (int*)CustomAlloc((unsigned)count * sizeof(int));
		KeyOffsets = (int*)CustomAlloc((unsigned)count * sizeof(int));
		if (!StringOffsets || !KeyOffsets)
			Count = 0;
	}
}

StringTable::~StringTable()
{
	CustomFree(Text);
	CustomFree(StringOffsets);
	CustomFree(KeyOffsets);
	CustomFree(Keys);
}

bool StringTable::ReadName(DataStream& in, int length)
{
	if (length < 0 || length >= (int)sizeof(Name) || length > in.Remaining())
	{
		logger::error("StringMgr: table %d has a name of %d bytes\n", Index, length);
		return false;
	}
	in.Read(Name, length);
	Name[length] = 0;
	return true;
}

bool StringTable::ReadBody(DataStream& in)
{
	const int keySize = in.ReadInt();
	const int textSize = in.ReadInt();
	// the blocks and the key offsets must fit in what is left
	if (keySize < 0 || textSize < 0 || (Count > 0 && keySize == 0)
		|| !ruv::core::CheckedSize(Count, (ruv::u64)in.Remaining()).mul(2).add(keySize).add(textSize).ok())
	{
		logger::error("StringMgr: table %s has blocks of %d and %d bytes\n", Name, keySize, textSize);
		return false;
	}
	if (PassCount == 0)
	{
		// two zero bytes behind the last text end it in either width
		Text = (char*)CustomAlloc((unsigned)textSize + 2);
		Keys = keySize > 0 ? (char*)CustomAlloc((unsigned)keySize) : nullptr;
		if (!Text || (keySize > 0 && !Keys))
			return false;
	}
	++PassCount;
	for (int i = 0; i < Count; ++i)
	{
		KeyOffsets[i] = in.ReadShort();
		if (KeyOffsets[i] < 0 || KeyOffsets[i] >= keySize)
		{
			logger::error("StringMgr: key %d of table %s lies outside its block\n", i, Name);
			return false;
		}
	}
	if (in.Read(Keys, keySize) != keySize || (keySize > 0 && Keys[keySize - 1] != 0))
	{
		logger::error("StringMgr: the keys of table %s are cut\n", Name);
		return false;
	}

	int offset = 0;
	for (int i = 0; i < Count; ++i)
	{
		const int length = in.ReadShort();
		if (length < 0 || length + 1 > textSize - offset || in.Read(Text + offset, length + 1) != length + 1)
		{
			logger::error("StringMgr: string %d of table %s overruns its block\n", i, Name);
			return false;
		}
		const unsigned char* s = (const unsigned char*)Text + offset;
		if (length + 1 >= 2 && s[0] == 0xFF && s[1] == 0xFE)
		{
			int end = 2;
			while (end + 1 < length + 1 && (s[end] != 0 || s[end + 1] != 0))
				end += 2;
			if (end + 1 >= length + 1)
			{
				logger::error("StringMgr: the 16-bit string %d of table %s has no end\n", i, Name);
				return false;
			}
		}
		StringOffsets[i] = offset;
		offset += length + 1;
		KeyMap.emplace(Keys + KeyOffsets[i], i);
	}
	return true;
}

int StringTable::GetStringId(const char* key) const
{
	std::map<const char*, int, KeyLess>::const_iterator it = KeyMap.find(key);
	return it == KeyMap.end() ? -1 : (Index << 16) | it->second;
}

const char* StringTable::GetString(const char* key) const
{
	std::map<const char*, int, KeyLess>::const_iterator it = KeyMap.find(key);
	return it == KeyMap.end() ? nullptr : Text + StringOffsets[it->second];
}

const char* StringTable::GetString(int index) const
{
	return index >= 0 && index < Count && Text ? Text + StringOffsets[index] : "";
}

const char* StringTable::GetStringIdx(int index) const
{
	return index >= 0 && index < Count && Keys ? Keys + KeyOffsets[index] : "";
}

StringMgr::StringMgr(int) : Language(LANGUAGE_NONE), TableCount(-1), Tables(nullptr)
{
	g_stringMgr = this;
}

StringMgr::~StringMgr()
{
	releaseTables();
	if (g_stringMgr == this)
		g_stringMgr = nullptr;
}

StringMgr* StringMgr::Get()
{
	return g_stringMgr;
}

void StringMgr::releaseTables()
{
	for (int i = 0; i < TableCount; ++i)
		delete Tables[i];
	CustomFree(Tables);
	Tables = nullptr;
	TableCount = -1;
}

void StringMgr::SetLanguage(TypeLanguage language)
{
	if (language == Language)
		return;
	releaseTables();
	Language = language;
	if (language < 0 || language >= LANGUAGE_NONE)
		return;

	char name[32];
	std::snprintf(name, sizeof(name), "text_%s_lang", LANGUAGE_NAMES[language]);
	const int id = FileManager::s_mgr ? FileManager::s_mgr->_GetId(name) : -1;
	ResStream file(id);
	if (!file.IsValid())
	{
		logger::error("StringMgr: no language file %s\n", name);
		return;
	}
	DataStream in(file, DataStream::ENDIAN_LITTLE);
	if (!load(in))
	{
		logger::error("StringMgr: the language file %s is damaged\n", name);
		releaseTables();
	}
}

bool StringMgr::load(DataStream& in)
{
	const int count = in.Remaining() >= 4 ? in.ReadInt() : -1;
	// a table header takes at least 6 bytes
	if (!ruv::core::CheckedSize(count, (ruv::u64)in.Remaining()).mul(6).ok())
		return false;
	Tables = count > 0 ? (StringTable**)CustomAlloc((unsigned)count * sizeof(StringTable*)) : nullptr;
	if (count > 0 && !Tables)
		return false;
	TableCount = 0;
	for (int i = 0; i < count; ++i)
	{
		const int strings = in.ReadInt();
		// each string has at least its key offset in the body
		if (!ruv::core::CheckedSize(strings, (ruv::u64)in.Remaining()).mul(2).ok())
			return false;
		Tables[i] = new StringTable(i, strings);
		TableCount = i + 1;
		if (Tables[i]->GetCount() != strings || !Tables[i]->ReadName(in, in.ReadShort()))
			return false;
	}
	for (int i = 0; i < count; ++i)
		if (!Tables[i]->ReadBody(in))
			return false;
	return true;
}

const StringTable* StringMgr::table(int index) const
{
	return index >= 0 && index < TableCount ? Tables[index] : nullptr;
}

const char* StringMgr::TextOf(int id)
{
	StringMgr* strings = Get();
	const char* text = strings ? strings->GetString(id) : nullptr;
	return text ? text : "";
}

const char* StringMgr::GetString(int id) const
{
	return GetString((int)((unsigned)id >> 16), id & 0xFFFF);
}

const char* StringMgr::GetString(int tableIndex, int index) const
{
	const StringTable* t = table(tableIndex);
	return t ? t->GetString(index) : "";
}

const char* StringMgr::GetStringIdx(int tableIndex, int index) const
{
	const StringTable* t = table(tableIndex);
	return t ? t->GetStringIdx(index) : "";
}

int StringMgr::GetNumberOfStrings(int tableIndex) const
{
	const StringTable* t = table(tableIndex);
	return t ? t->GetCount() : 0;
}

int StringMgr::GetTableIndex(const char* name) const
{
	if (!name)
		return -1;
	if (std::strncmp(name, "str_", 4) == 0)
		name += 4;
	for (int i = 0; i < TableCount; ++i)
		if (strcasecmp(Tables[i]->GetName(), name) == 0)
			return i;
	return -1;
}

const char* StringMgr::GetString(int tableIndex, const char* key) const
{
	const StringTable* t = table(tableIndex);
	return t && key ? t->GetString(key) : nullptr;
}

const char* StringMgr::GetString(const char* tableName, const char* key) const
{
	return GetString(GetTableIndex(tableName), key);
}

int StringMgr::GetStringId(const char* tableName, const char* key) const
{
	const StringTable* t = table(GetTableIndex(tableName));
	return t && key ? t->GetStringId(key) : -1;
}

void StringMgr::processString(const char* src, char* dst)
{
	while (*src)
	{
		if (*src == '\\')
		{
			// a backslash at the very end has nothing to drop with it
			if (!src[1])
				break;
			src += 2;
			continue;
		}
		*dst++ = *src++;
	}
	*dst = 0;
}

void StringMgr::printString(const char* text, ruv::core::rect<int>& area, ruv::video::SColor color, bool hcenter,
	bool vcenter, bool wrap, int font)
{
	ruv::gui::IGUIFont* f = text ? skinFont(font) : nullptr;
	if (!f)
	{
		logger::error("StringMgr::printString: no GUI font %d\n", font);
		return;
	}
	// backslash sequences dropped character by character, so 16-bit texts keep
	// their characters whole
	int n = 0;
	for (StringIterator it(text); *it != 0 && n < PrintBufferSize - 1; ++it)
	{
		if (*it == '\\')
		{
			++it;
			if (*it == 0)
				break;
			continue;
		}
		s_printBuffer[n++] = (wchar_t)*it;
	}
	s_printBuffer[n] = 0;

	if (wrap && f->getDimension(s_printBuffer).width > area.getWidth())
		drawWrapped(f, s_printBuffer, area, color, hcenter, vcenter);
	else
		f->draw(s_printBuffer, area, color, hcenter, vcenter);
	area.topLeft.Y += LineStep;
}

void StringMgr::ValueToMoney(char* buffer, int value) const
{
	const char* name = Language >= 0 && Language < LANGUAGE_NONE ? LANGUAGE_NAMES[Language] : "";
	const int high = value / 1000;
	const int low = value % 1000;
	if (std::strcmp(name, "fr") == 0)
	{
		if (value < 10000)
			std::snprintf(buffer, MoneyTextSize, "%d$", value);
		else
			std::snprintf(buffer, MoneyTextSize, "%d %03d$", high, low);
	}
	else if (std::strcmp(name, "de") == 0 || std::strcmp(name, "it") == 0)
	{
		if (value < 1000)
			std::snprintf(buffer, MoneyTextSize, "%d $", value);
		else
			std::snprintf(buffer, MoneyTextSize, "%d.%03d $", high, low);
	}
	else if (std::strcmp(name, "sp") == 0)
	{
		if (value < 10000)
			std::snprintf(buffer, MoneyTextSize, "$%d", value);
		else
			std::snprintf(buffer, MoneyTextSize, "$%d %03d", high, low);
	}
	else if (value < 1000)
		std::snprintf(buffer, MoneyTextSize, "$%d", value);
	else
		std::snprintf(buffer, MoneyTextSize, "$%d,%03d", high, low);
}
