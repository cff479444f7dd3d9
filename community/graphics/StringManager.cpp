#include "community/graphics/StringManager.h"

#include "community/CVido.h"
#include "community/graphics/CVidoStream.h"

#include <cstring>
#include <new>

namespace vido
{

namespace
{
const char* const kSlotNames[StringManager::SLOT_COUNT] = {"EN", "EN", "DE", "FR", "IT", "SP"};
char kUnknown[] = "?";
} // namespace

const char* StringManager::SlotName(int slot)
{
	return slot >= 0 && slot < SLOT_COUNT ? kSlotNames[slot] : "";
}

StringManager::StringManager() : m_count(0)
{
	for (int i = 0; i < SLOT_COUNT; ++i)
	{
		m_offsets[i] = nullptr;
		m_texts[i] = nullptr;
		m_slotCount[i] = 0;
		m_textLength[i] = 0;
	}
}

StringManager::~StringManager()
{
	for (int i = 0; i < SLOT_COUNT; ++i)
		clear(i);
}

void StringManager::clear(int slot)
{
	delete[] m_offsets[slot];
	delete[] m_texts[slot];
	m_offsets[slot] = nullptr;
	m_texts[slot] = nullptr;
	m_slotCount[slot] = 0;
	m_textLength[slot] = 0;
}

int StringManager::load(int slot)
{
	if (slot < 0 || slot >= SLOT_COUNT)
		return 0;
	char name[16];
	std::snprintf(name, sizeof(name), "%s.off", kSlotNames[slot]);
	CVidoMemoryStream offsets(name);
	std::snprintf(name, sizeof(name), "%s.bin", kSlotNames[slot]);
	CVidoMemoryStream text(name);
	return loadData(slot, offsets.GetBuffer(), offsets.GetLength(), text.GetBuffer(), text.GetLength());
}

int StringManager::load()
{
	for (int slot = 0; slot < SLOT_COUNT; ++slot)
		load(slot);
	return 0;
}

int StringManager::loadData(int slot, const unsigned char* offsets, int offsetsLength, const unsigned char* text,
	int textLength)
{
	if (slot < 0 || slot >= SLOT_COUNT)
		return 0;
	clear(slot);
	if (!offsets || offsetsLength < 0)
		offsetsLength = 0;
	if (!text || textLength < 0)
		textLength = 0;
	int count = offsetsLength >= 2 ? static_cast<short>(offsets[0] | (offsets[1] << 8)) : 0;
	// the count is a file's word: a negative one holds nothing, and no more
	// offsets are taken than the table has
	if (count < 0)
		count = 0;
	if (count > (offsetsLength - 2) / 2)
		count = offsetsLength >= 2 ? (offsetsLength - 2) / 2 : 0;
	m_count = count;
	m_offsets[slot] = new (std::nothrow) unsigned short[count > 0 ? count : 1]();
	if (!m_offsets[slot])
		return -3;
	for (int k = 0; k < count; ++k)
		m_offsets[slot][k] = static_cast<unsigned short>(offsets[2 + 2 * k] | (offsets[3 + 2 * k] << 8));
	m_slotCount[slot] = count;
	// one byte more than the block: a block without final zero still ends every text
	m_texts[slot] = new (std::nothrow) char[static_cast<size_t>(textLength) + 1]();
	if (!m_texts[slot])
		return -4;
	if (textLength > 0)
		std::memcpy(m_texts[slot], text, static_cast<size_t>(textLength));
	m_textLength[slot] = textLength;
	for (int i = 0; i < textLength; ++i)
		if (m_texts[slot][i] == '|')
			m_texts[slot][i] = '\n';
	return 0;
}

char* StringManager::getString(int id, int language)
{
	if (id < 0 || id >= STRING_IDS)
		return kUnknown;
	if (language == -1)
		language = g_pVidoInstance ? g_pVidoInstance->GetLanguage() : 0;
	if (language < 0 || language >= SLOT_COUNT || !m_texts[language])
		return kUnknown;
	int offset = 0;
	if (id > 0)
	{
		// string id k + 1 starts at offset k: ids past the slot's table hold nothing
		if (id - 1 >= m_slotCount[language])
			return kUnknown;
		offset = m_offsets[language][id - 1];
	}
	if (offset >= m_textLength[language])
		return kUnknown;
	return m_texts[language] + offset;
}

char* GetString(int id, int language)
{
	StringManager* strings = g_pVidoInstance ? g_pVidoInstance->GetStringManager() : nullptr;
	return strings ? strings->getString(id, language) : kUnknown;
}

} // namespace vido
