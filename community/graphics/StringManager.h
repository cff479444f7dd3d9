#ifndef VIDO_GRAPHICS_STRING_MANAGER_H_INCLUDED
#define VIDO_GRAPHICS_STRING_MANAGER_H_INCLUDED

// The community UI's texts: six language slots, each a table of 245 strings
// addressed by id, read from a ".off" offset table and a ".bin" text block
// (from the registered string pack or from files) and kept in memory.

namespace vido
{

class StringManager
{
public:
	enum
	{
		SLOT_COUNT = 6,
		STRING_IDS = 245
	};

	StringManager();
	~StringManager();

	//! 0; -3 when the offset table, -4 when the text block cannot be allocated.
	int load(int slot);
	//! Every slot in order; their results are not looked at.
	int load();
	//! The same from bytes already in memory (the ".off" and ".bin" contents).
	int loadData(int slot, const unsigned char* offsets, int offsetsLength, const unsigned char* text, int textLength);

	//! The zero-terminated text of an id; "?" for an id, language or slot that
	//! holds none. Language -1 is the root's UI language.
	char* getString(int id, int language);
	//! The count of the slot loaded last.
	int GetStringCount() const { return m_count; }
	int GetSlotCount(int slot) const { return slot >= 0 && slot < SLOT_COUNT ? m_slotCount[slot] : 0; }

	//! The file base name of a slot ("EN", "DE"...).
	static const char* SlotName(int slot);

private:
	StringManager(const StringManager&) = delete;
	StringManager& operator=(const StringManager&) = delete;
	void clear(int slot);

	int m_count;
	unsigned short* m_offsets[SLOT_COUNT];
	char* m_texts[SLOT_COUNT];
	int m_slotCount[SLOT_COUNT];
	int m_textLength[SLOT_COUNT];
};

//! getString of the root's string manager; "?" while there is none.
char* GetString(int id, int language);

} // namespace vido

#endif
