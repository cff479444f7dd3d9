#ifndef GAME_TEXT_STRINGMGR_H_INCLUDED
#define GAME_TEXT_STRINGMGR_H_INCLUDED

#include "game/text/TypeLanguage.h"

#include <map>

class DataStream;

namespace ruv
{
namespace core
{
template <class T>
class rect;
} // namespace core
namespace video
{
class SColor;
} // namespace video
} // namespace ruv

//! One string table of a language file: texts by index and by key.
class StringTable
{
public:
	StringTable(int index, int count);
	~StringTable();

	//! The table name: at most 31 bytes.
	bool ReadName(DataStream& in, int length);
	//! Keys and texts; false when they do not fit their blocks.
	bool ReadBody(DataStream& in);

	const char* GetName() const { return Name; }
	int GetCount() const { return Count; }
	//! The string id of the first string with this key (case-insensitive); -1 when none.
	int GetStringId(const char* key) const;
	//! The text of the key; null when none.
	const char* GetString(const char* key) const;
	//! The text at index; empty out of range.
	const char* GetString(int index) const;
	//! The key at index; empty out of range.
	const char* GetStringIdx(int index) const;

private:
	struct KeyLess
	{
		bool operator()(const char* a, const char* b) const;
	};

	int Index;
	char Name[32];
	int Count;
	int PassCount;
	char* Text;
	int* StringOffsets;
	int* KeyOffsets;
	char* Keys;
	std::map<const char*, int, KeyLess> KeyMap;
};

//! The string tables of the current language, from the resource "text_<name>_lang".
class StringMgr
{
public:
	//! Holds at least any text that ValueToMoney writes.
	static const int MoneyTextSize = 32;

	explicit StringMgr(int unused);
	~StringMgr();

	static StringMgr* Get();
	//! The text of id in the current tables; "" without tables or that text.
	static const char* TextOf(int id);

	//! Loads the tables of a language (none for LANGUAGE_NONE); the current
	//! language again loads nothing. A damaged file loads no table.
	void SetLanguage(TypeLanguage language);
	int getCurrentLanguage() const { return Language; }
	//! -1 before any load.
	int GetTableCount() const { return TableCount; }

	// Texts out of range, or with no language loaded, are empty.
	//! table in the high 16 bits of the id, index in the low 16.
	const char* GetString(int id) const;
	const char* GetString(int table, int index) const;
	//! The key of a string.
	const char* GetStringIdx(int table, int index) const;
	int GetNumberOfStrings(int table) const;
	//! The table named name without case, a leading "str_" skipped; -1 when none.
	int GetTableIndex(const char* name) const;
	//! The text of a key (case-insensitive); null when none.
	const char* GetString(int table, const char* key) const;
	const char* GetString(const char* tableName, const char* key) const;
	//! -1 when the table or key is unknown.
	int GetStringId(const char* tableName, const char* key) const;

	//! Copies src to dst without every backslash and the character after it.
	static void processString(const char* src, char* dst);
	//! An amount of money in the current language's form, into MoneyTextSize bytes.
	void ValueToMoney(char* buffer, int value) const;

	//! Characters that printString draws of one text; the rest is cut.
	static const int PrintBufferSize = 1024;
	//! Draws text (8- or 16-bit, backslash sequences dropped) into area with the
	//! GUI skin's font of a slot. With wrap, a text wider than the area goes line
	//! by line, broken at blanks; every line drawn moves the area's top down by
	//! 25 pixels. Nothing is drawn without a device, GUI skin or font.
	static void printString(const char* text, ruv::core::rect<int>& area, ruv::video::SColor color, bool hcenter,
		bool vcenter, bool wrap, int font);

private:
	void releaseTables();
	bool load(DataStream& in);
	const StringTable* table(int index) const;

	int Language;
	int TableCount;
	StringTable** Tables;
};

extern StringMgr* g_stringMgr;

#endif
