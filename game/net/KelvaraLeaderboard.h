#ifndef GAME_NET_KELVARALEADERBOARD_H_INCLUDED
#define GAME_NET_KELVARALEADERBOARD_H_INCLUDED

// The game's own leaderboard component: posts the score of a finished online
// match and asks for the leaders and the ranks around the player through the
// web service's game requests ("g"), and reads their '|'-separated replies into
// entries that the leaderboard page reads directly.

#include "online/web/QuillonLeaderboard.h"

#include <string>
#include <vector>

class QuillonFieldCursor;

class KelvaraLeaderboard : public QuillonLeaderboard
{
public:
	//! One ranking line.
	struct Entry
	{
		//! the rank; kNone in the own entry when the last reply carried none
		int position = 0;
		//! at most kNameLength characters
		std::string name;
		int matches = 0;
		int kills = 0;
		int deaths = 0;
		int headshots = 0;
		int efficiency = 0;
		int points = 0;
		int rankVariation = 0;
	};
	typedef Entry Row;

	static constexpr int kNameLength = 127;
	//! Replies of the game requests: the request's number plus 500.
	static constexpr int kScoreReply = 601;
	static constexpr int kLeadersReply = 612;
	static constexpr int kAroundReply = 613;

	KelvaraLeaderboard();
	~KelvaraLeaderboard() override;

	//! The leaders page; clears the ready flag.
	int customSendRankGet(int sublevel, int count);
	//! The ranks around the player; clears the ready flag.
	int customSendRankGetAroundPlayer(int sublevel, int count);
	//! The score of a match (matches, kills, deaths, headshots, points of the entry).
	int customSendScore(int sublevel, Entry& entry);

	int OnUpdateSuccess(int fid) override;
	//! A leaders reply: an own-rank header, then 9 fields per entry.
	void customProcessRanking(const char* text);
	//! A reply around the player: 9 fields per entry, no header.
	void customProcessRankingAround(const char* text);

	int GetRowCount() const { return static_cast<int>(Rows.size()); }
	//! Null outside the rows.
	const Row* GetRow(int index) const
	{
		return index >= 0 && index < GetRowCount() ? &Rows[static_cast<size_t>(index)] : nullptr;
	}
	//! The text of the last request built, as it went to the service.
	const std::string& GetRequestText() const { return m_request; }

	//! The entries of the last ranking reply.
	std::vector<Entry> Rows;
	//! The player's own rank and statistics from the last leaders reply that had them.
	Entry OwnEntry;
	//! False from a ranking request until its reply is read.
	bool ReplyReceived = false;

private:
	int sendRanking(int number, int sublevel, int count);
	//! Appends entries of 9 fields each, read from the cursor's position.
	void readEntries(QuillonFieldCursor& fields, long long count);

	std::string m_request;
};

#endif
