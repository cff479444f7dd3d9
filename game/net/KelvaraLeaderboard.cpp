#include "game/net/KelvaraLeaderboard.h"

#include "online/port/QuillonDebug.h"
#include "online/port/QuillonFieldCursor.h"
#include "online/port/QuillonPort.h"
#include "online/web/QuillonRecord.h"
#include "online/web/QuillonRequestText.h"

#include <cstring>

namespace
{
// Fields of one ranking line.
constexpr int kEntryFields = 9;
// Numbers are read through a buffer of this size; longer fields are no number anyway.
constexpr int kNumberSize = 32;

int nextNumber(QuillonFieldCursor& fields)
{
	char number[kNumberSize];
	return QL_API_ATOI(fields.Next(number, sizeof(number)));
}

//! A row's counts after its position and name, in the page's order.
void readCounts(QuillonFieldCursor& fields, KelvaraLeaderboard::Entry& e)
{
	e.matches = nextNumber(fields);
	e.kills = nextNumber(fields);
	e.deaths = nextNumber(fields);
	e.headshots = nextNumber(fields);
	e.efficiency = nextNumber(fields);
	e.points = nextNumber(fields);
	e.rankVariation = nextNumber(fields);
}
} // namespace

KelvaraLeaderboard::KelvaraLeaderboard() { OwnEntry.position = kNone; }

KelvaraLeaderboard::~KelvaraLeaderboard() = default;

int KelvaraLeaderboard::sendRanking(int number, int sublevel, int count)
{
	ReplyReceived = false;
	// the text is built within the request buffer's bounds: one that would not fit is never sent
	QuillonRequestText text(kQlRequestTextSize);
	text.Append("g|%d|i|%d|u|%s|p|%d|c|%d|l|%d|", number, static_cast<int>(GetKGI()), QlText(GetUID()), count, 1, 0);
	if (sublevel > 0)
		text.Append("sl|%d|", sublevel);
	m_request = text.Text();
	return SendText(GetFunctionID('g', number), text);
}

int KelvaraLeaderboard::customSendRankGet(int sublevel, int count) { return sendRanking(112, sublevel, count); }

int KelvaraLeaderboard::customSendRankGetAroundPlayer(int sublevel, int count)
{
	return sendRanking(113, sublevel, count);
}

int KelvaraLeaderboard::customSendScore(int sublevel, Entry& entry)
{
	QuillonRequestText text(kQlRequestTextSize);
	text.Append("g|%d|i|%d|u|%s|l|%d|sl|%d|mp|%d|kill|%d|death|%d|hs|%d|point|%d", 101, static_cast<int>(GetKGI()),
		QlText(GetUID()), 0, sublevel, entry.matches, entry.kills, entry.deaths, entry.headshots, entry.points);
	m_request = text.Text();
	return SendText(kScoreReply, text);
}

int KelvaraLeaderboard::OnUpdateSuccess(int fid)
{
	if (fid == kLeadersReply || fid == kAroundReply)
	{
		std::vector<Entry>().swap(Rows);
		int length = 0;
		const char* data = Rest(length);
		if (fid == kLeadersReply)
			customProcessRanking(data);
		else
			customProcessRankingAround(data);
		ReplyReceived = true;
	}
	// the generic rankings of the base are not this game's: straight to the observer
	return QuillonWebComponent::OnUpdateSuccess(fid);
}

void KelvaraLeaderboard::readEntries(QuillonFieldCursor& fields, long long count)
{
	// the count follows from the text's length: bounded before it sizes the list
	const int n = QlBoundListCount(count, "KelvaraLeaderboard");
	Rows.reserve(Rows.size() + static_cast<size_t>(n));
	char name[kNameLength + 1];
	for (int i = 0; i < n; ++i)
	{
		Entry e;
		e.position = nextNumber(fields);
		e.name = fields.Next(name, sizeof(name));
		readCounts(fields, e);
		Rows.push_back(std::move(e));
	}
}

void KelvaraLeaderboard::customProcessRanking(const char* text)
{
	if (!text)
		return;
	QuillonFieldCursor fields(text);
	char field[kNumberSize];
	fields.Next(field, sizeof(field));
	if (std::strcmp(field, "y") == 0)
	{
		fields.Next(field, sizeof(field));
		const int rank = QL_API_ATOI(field);
		if (rank >= 0 && std::strcmp(field, "n") != 0)
		{
			OwnEntry.position = rank;
			fields.Skip();
			readCounts(fields, OwnEntry);
		}
		else
			OwnEntry.position = kNone;
	}
	else if (std::strcmp(field, "n") != 0)
		return;
	const long long bars = QlCountFields(text, '|') - 1;
	readEntries(fields, (bars - (OwnEntry.position >= 0 ? kEntryFields : 0)) / kEntryFields);
}

void KelvaraLeaderboard::customProcessRankingAround(const char* text)
{
	if (!text)
		return;
	QuillonFieldCursor fields(text);
	readEntries(fields, QlCountFields(text, '|') / kEntryFields);
}
