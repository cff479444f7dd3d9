#ifndef ONLINE_WEB_QUILLON_LEADERBOARD_H_INCLUDED
#define ONLINE_WEB_QUILLON_LEADERBOARD_H_INCLUDED

// The leaderboard component (game build only): posts high scores, asks for
// rankings (a page of ranks, the ranks around the player, among friends) and
// keeps the last ranking with the player's own entry.

#include "online/web/QuillonRecord.h"
#include "online/web/QuillonWebComponent.h"

#include <memory>
#include <vector>

class QuillonLeaderboard : public QuillonWebComponent
{
public:
	//! Marks a count, position or score that is absent.
	static constexpr int kNone = -666666;

	QuillonLeaderboard();
	~QuillonLeaderboard() override;

	int OnUpdateSuccess(int fid) override;

	//! l below 0 is not sent.
	int sendHighScore(int s, int l, int t);
	//! entries is a text built with addScoreEntry.
	int sendHighScore(char* entries);
	int sendRankGet(int l, int x, int p, int t, bool c);
	int sendRankGetFriends(int l, int p, int t);
	int sendRankGetAroundPlayer(int l, int p, int t);

	//! Appends the entry of score s and its n values to text, a buffer of
	//! textSize bytes holding a terminated text; false, appending nothing, when
	//! the entry would not fit.
	static bool addScoreEntry(char* text, int textSize, int s, int l, int t, const int* values, int n);

	//! The entry count when entries exist, else -1.
	int getLeaderboardSize() const;
	const char* getLeaderboardEntryPlayerName(int index) const;
	const char* getLeaderboardEntryPlayerCountry(int index) const;
	int getLeaderboardEntryPlayerPosition(int index) const;
	int getLeaderboardEntryPlayerScore(int index) const;
	int* getLeaderboardEntryPlayerScoreData(int index) const;
	//! 1 after setting the outputs (data only when entries carry values); 0, setting nothing, outside the list.
	int getLeaderboardEntry(int index, char*& name, int& position, int& score, int*& data, int& n) const;
	int getCurrentPlayerLeaderboardPosition() const { return m_ownPosition; }
	int getCurrentPlayerLeaderboardScore() const { return m_ownScore; }
	int* getCurrentPlayerLeaderboardScoreData() const { return m_ownData.get(); }
	const char* getCurrentPlayerLeaderboardCountry() const { return m_ownCountry.get(); }

	void clearLeaderboard();
	void processRanking(char* payload);
	void processRankingAround(char* payload);
	void processRankingFriends(char* payload);

protected:
	//! Extra values each entry and the player's own entry carry.
	int m_scoreDataCount = 0;

private:
	struct Entry
	{
		QlOwnedText name;
		QlOwnedText country;
		int position = 0;
		int score = 0;
		std::unique_ptr<int[]> data;
	};
	enum Layout
	{
		PAGE,
		FRIENDS,
		AROUND
	};

	int send(int fid, QuillonRequestText& text, const char* trace);
	void readRanking(char* payload, Layout layout);
	const Entry* at(int index) const;

	int m_count = kNone;
	std::vector<Entry> m_entries;
	int m_ownPosition = kNone;
	int m_ownScore = kNone;
	std::unique_ptr<int[]> m_ownData;
	QlOwnedText m_ownCountry;
};

#endif
