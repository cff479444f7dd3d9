#include "online/lobby/CLobbyParameterAndQuery.h"

#include "online/port/QuillonConfigFile.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

CLobbyParameterAndQuery::CLobbyParameterAndQuery() : m_count(0), m_types(), m_entries(nullptr), m_lengths()
{
	QuillonConfigFile file;
	if (!file.Open("oconf.bar"))
	{
		QL_DEBUG_OUT("[CLobbyParameterAndQuery] not found \n");
		return;
	}
	char key[kQlConfigKeySize];
	char value[kQlConfigValueSize];
	while (file.Next(key, value))
	{
		if (std::strcmp(key, "GAME_PARAM_COUNT") == 0)
		{
			m_count = QL_API_ATOI(value);
			if (m_count > kMaxParameters)
				m_count = kMaxParameters;
			// a negative count would size a negative table
			if (m_count < 0)
				m_count = 0;
		}
		else if (std::strcmp(key, "GAME_PARAM_TYPE") == 0)
		{
			const char* piece = value;
			for (int j = 0; j < m_count && piece; ++j)
			{
				char digits[10];
				const char* end = std::strchr(piece, '|');
				const size_t n = end ? static_cast<size_t>(end - piece) : std::strlen(piece);
				const size_t kept = n < sizeof digits - 1 ? n : sizeof digits - 1;
				std::memcpy(digits, piece, kept);
				digits[kept] = 0;
				m_types[j] = static_cast<unsigned char>(QL_API_ATOI(digits));
				piece = end ? end + 1 : nullptr;
			}
		}
	}
	if (m_count > 0)
	{
		m_entries = new unsigned char*[m_count];
		for (int i = 0; i < m_count; ++i)
			m_entries[i] = nullptr;
	}
}

CLobbyParameterAndQuery::~CLobbyParameterAndQuery()
{
	for (int i = 0; i < m_count && m_entries; ++i)
		delete[] m_entries[i];
	delete[] m_entries;
}

int CLobbyParameterAndQuery::GetParameterType(int index) const
{
	return index >= 0 && index < m_count ? m_types[index] : 0;
}

void CLobbyParameterAndQuery::setEntry(int index, unsigned char second, const char* text)
{
	if (!m_entries || index < 0 || index >= m_count || !text)
		return;
	const size_t n = std::strlen(text);
	// the entry's own length field has 16 bits
	if (n > 0xFFFF)
		return;
	unsigned char* entry = new unsigned char[n + 4];
	entry[0] = static_cast<unsigned char>(index);
	entry[1] = second;
	entry[2] = static_cast<unsigned char>(n >> 8);
	entry[3] = static_cast<unsigned char>(n);
	if (n)
		std::memcpy(entry + 4, text, n);
	delete[] m_entries[index];
	m_entries[index] = entry;
	m_lengths[index] = static_cast<int>(n + 4);
}

void CLobbyParameterAndQuery::SetParameterValue(int index, char* text)
{
	if (index >= 0 && index < m_count)
		setEntry(index, m_types[index], text);
}

void CLobbyParameterAndQuery::AddQueryCondition(int index, compareOptT op, char* text)
{
	setEntry(index, static_cast<unsigned char>(op), text);
}

char* CLobbyParameterAndQuery::PackParameter(int& length)
{
	int total = 0;
	int entries = 0;
	for (int i = 0; i < m_count; ++i)
	{
		total += m_lengths[i];
		if (m_lengths[i] > 0)
			++entries;
	}
	if (total == 0)
	{
		length = 0;
		return nullptr;
	}
	char* block = new char[total + 2]();
	block[0] = static_cast<char>(entries);
	int at = 1;
	for (int i = 0; i < m_count; ++i)
	{
		if (m_lengths[i] <= 0)
			continue;
		std::memcpy(block + at, m_entries[i], m_lengths[i]);
		at += m_lengths[i];
	}
	length = total + 1;
	return block;
}

QUILLON_NAMESPACE_END
