#include "online/web/QuillonLeaderboard.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFieldCursor.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonRequestText.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// Ranking fields are read through a 64-byte buffer.
constexpr int kFieldSize = 64;
} // namespace

QuillonLeaderboard::QuillonLeaderboard()
{
	LoadConfig();
	MakeHttp(m_version.empty() ? nullptr : m_version.c_str());
}

QuillonLeaderboard::~QuillonLeaderboard() { clearLeaderboard(); }

int QuillonLeaderboard::send(int fid, QuillonRequestText& text, const char* trace)
{
	QL_DEBUG_OUT(trace, text.Text());
	return SendText(fid, text);
}

int QuillonLeaderboard::sendHighScore(int s, int l, int t)
{
	QuillonRequestText text;
	if (l >= 0)
		text.Append("f|%d|i|%lu|u|%s|l|%d|t|%d|s|%d|", 0, GetKGI(), QlText(GetUID()), l, t, s);
	else
		text.Append("f|%d|i|%lu|u|%s|t|%d|s|%d|", 0, GetKGI(), QlText(GetUID()), t, s);
	return send(0, text, "QuillonUser::sendHighscore before String2Blob -> buffer = %s\n");
}

int QuillonLeaderboard::sendHighScore(char* entries)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|%s", 0, GetKGI(), QlText(GetUID()), QlText(entries));
	return send(0, text, "QuillonUser::sendMultipleHighscores before String2Blob -> buffer = %s\n");
}

int QuillonLeaderboard::sendRankGet(int l, int x, int p, int t, bool c)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|p|%d|t|%d|x|%d|c|%d|", 12, GetKGI(), QlText(GetUID()), p, t, x, c ? 1 : 0);
	if (l >= 0)
		text.Append("l|%d|", l);
	return send(12, text, "QuillonUser::sendRankGet before String2Blob -> buffer = %s\n");
}

int QuillonLeaderboard::sendRankGetFriends(int l, int p, int t)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|p|%d|t|%d|", 12, GetKGI(), QlText(GetUID()), p, t);
	if (l >= 0)
		text.Append("l|%d|", l);
	return send(12, text, "QuillonUser::sendRankGet before String2Blob -> buffer = %s\n");
}

int QuillonLeaderboard::sendRankGetAroundPlayer(int l, int p, int t)
{
	QuillonRequestText text;
	text.Append("f|%d|i|%lu|u|%s|p|%d|t|%d|", 13, GetKGI(), QlText(GetUID()), p, t);
	if (l >= 0)
		text.Append("l|%d|", l);
	return send(13, text, "QuillonUser::sendRankGetAroundPlayer before String2Blob -> buffer = %s\n");
}

bool QuillonLeaderboard::addScoreEntry(char* text, int textSize, int s, int l, int t, const int* values, int n)
{
	if (!text || textSize <= 0 || (n > 0 && !values))
		return false;
	const size_t used = strnlen(text, static_cast<size_t>(textSize));
	if (used >= static_cast<size_t>(textSize))
		return false;
	// built aside first: the target takes the whole entry or nothing
	std::string entry;
	char piece[96];
	std::snprintf(piece, sizeof(piece), "l|%d|t|%d|sl|0|s|%d|", l, t, s);
	entry += piece;
	for (int j = 1; j <= n; ++j)
	{
		std::snprintf(piece, sizeof(piece), "l|%d|t|%d|sl|%d|s|%d|", l, t, j, values[j - 1]);
		entry += piece;
	}
	if (entry.size() >= static_cast<size_t>(textSize) - used)
		return false;
	std::memcpy(text + used, entry.c_str(), entry.size() + 1);
	return true;
}

const QuillonLeaderboard::Entry* QuillonLeaderboard::at(int index) const
{
	if (index < 0 || index >= m_count || static_cast<size_t>(index) >= m_entries.size())
		return nullptr;
	return &m_entries[static_cast<size_t>(index)];
}

int QuillonLeaderboard::getLeaderboardSize() const { return m_entries.empty() ? -1 : m_count; }

const char* QuillonLeaderboard::getLeaderboardEntryPlayerName(int index) const
{
	const Entry* e = at(index);
	return e ? e->name.get() : nullptr;
}

const char* QuillonLeaderboard::getLeaderboardEntryPlayerCountry(int index) const
{
	const Entry* e = at(index);
	return e ? e->country.get() : nullptr;
}

int QuillonLeaderboard::getLeaderboardEntryPlayerPosition(int index) const
{
	const Entry* e = at(index);
	return e ? e->position : -1;
}

int QuillonLeaderboard::getLeaderboardEntryPlayerScore(int index) const
{
	const Entry* e = at(index);
	return e ? e->score : kNone;
}

int* QuillonLeaderboard::getLeaderboardEntryPlayerScoreData(int index) const
{
	const Entry* e = at(index);
	return e ? e->data.get() : nullptr;
}

int QuillonLeaderboard::getLeaderboardEntry(int index, char*& name, int& position, int& score, int*& data,
	int& n) const
{
	const Entry* e = at(index);
	if (!e)
		return 0;
	name = e->name.get();
	position = e->position;
	score = e->score;
	if (m_scoreDataCount > 0)
		data = e->data.get();
	n = m_scoreDataCount;
	return 1;
}

void QuillonLeaderboard::clearLeaderboard()
{
	m_entries.clear();
	m_entries.shrink_to_fit();
	m_count = kNone;
	m_ownPosition = kNone;
	m_ownScore = kNone;
	m_ownData.reset();
	m_ownCountry.reset();
}

void QuillonLeaderboard::processRanking(char* payload) { readRanking(payload, PAGE); }

void QuillonLeaderboard::processRankingFriends(char* payload) { readRanking(payload, FRIENDS); }

void QuillonLeaderboard::processRankingAround(char* payload) { readRanking(payload, AROUND); }

void QuillonLeaderboard::readRanking(char* payload, Layout layout)
{
	const int k = m_scoreDataCount > 0 ? m_scoreDataCount : 0;
	const long long width = (layout == PAGE ? 4 : 3) + static_cast<long long>(k);
	// P: every '|' of the payload counts, the entries' fields follow the head
	const long long separators = QlCountFields(payload, '|') - 1;
	QuillonFieldCursor fields(payload);
	char field[kFieldSize];
	long long first = 0;
	long long headFields = 0;
	if (layout != AROUND)
	{
		fields.Next(field, sizeof(field));
		const bool own = std::strcmp(field, "y") == 0;
		if (!own && std::strcmp(field, "n") != 0)
			return;
		first = 1;
		if (own)
		{
			m_ownPosition = QL_API_ATOI(fields.Next(field, sizeof(field)));
			if (m_ownPosition < 0)
			{
				m_ownPosition = kNone;
				m_ownScore = kNone;
				m_ownData.reset();
				first = k + 4;
				headFields = k + 3;
			}
			else
			{
				fields.Seek(3);
				if (layout == PAGE)
					m_ownCountry = QlKeepWhole(fields.Next(field, sizeof(field)));
				m_ownScore = QL_API_ATOI(fields.Next(field, sizeof(field)));
				if (k > 0)
				{
					m_ownData.reset(new int[static_cast<size_t>(k)]());
					for (int j = 0; j < k; ++j)
						m_ownData[static_cast<size_t>(j)] = QL_API_ATOI(fields.Next(field, sizeof(field)));
				}
				first = fields.Index();
				headFields = first - 1;
			}
		}
	}
	const long long count = (separators - headFields) / width;
	if (count <= 0)
	{
		// a head longer than the payload leaves a count of 0 or below, and no entry
		m_count = static_cast<int>(count);
		return;
	}
	// the count follows from the payload's length: bounded before it sizes the list
	m_count = QlBoundListCount(count, "QuillonLeaderboard");
	m_entries.resize(static_cast<size_t>(m_count));
	fields.Seek(static_cast<int>(first));
	for (Entry& e : m_entries)
	{
		e.position = QL_API_ATOI(fields.Next(field, sizeof(field)));
		e.name = QlKeepWhole(fields.Next(field, sizeof(field)));
		if (layout == PAGE)
			e.country = QlKeepWhole(fields.Next(field, sizeof(field)));
		e.score = QL_API_ATOI(fields.Next(field, sizeof(field)));
		if (k > 0)
		{
			e.data.reset(new int[static_cast<size_t>(k)]());
			for (int j = 0; j < k; ++j)
				e.data[static_cast<size_t>(j)] = QL_API_ATOI(fields.Next(field, sizeof(field)));
		}
	}
}

int QuillonLeaderboard::OnUpdateSuccess(int fid)
{
	int length = 0;
	char* payload = Rest(length);
	switch (fid)
	{
	case 0:
	{
		char position[32];
		getValue(payload, position, sizeof(position), 3, '|');
		m_ownPosition = QL_API_ATOI(position);
		break;
	}
	case 12:
		clearLeaderboard();
		processRanking(payload);
		break;
	case 13:
		clearLeaderboard();
		processRankingAround(payload);
		break;
	case 8888:
		clearLeaderboard();
		processRankingFriends(payload);
		break;
	default:
		break;
	}
	return QuillonWebComponent::OnUpdateSuccess(fid);
}
