#ifndef GAME_NET_KELVARALEADERBOARD_H_INCLUDED
#define GAME_NET_KELVARALEADERBOARD_H_INCLUDED

#include <string>
#include <vector>

//! The game's online leaderboard: its rows and whether a reply came. The
//! requests are recorded until the exchange with the service is built.
class KelvaraLeaderboard
{
public:
	//! One ranked player.
	struct Row
	{
		int position = 0;
		std::string name;
		int matches = 0;
		int kills = 0;
		int deaths = 0;
		int headshots = 0;
		int efficiency = 0;
		int points = 0;
		int rankVariation = 0;
	};

	void customSendRankGet(int first, int count)
	{
		ReplyReceived = false;
		Requests.push_back("ranks " + std::to_string(first) + " " + std::to_string(count));
	}
	void customSendRankGetAroundPlayer(int first, int count)
	{
		ReplyReceived = false;
		Requests.push_back("around " + std::to_string(first) + " " + std::to_string(count));
	}
	int GetRowCount() const { return static_cast<int>(Rows.size()); }
	//! Null outside the rows.
	const Row* GetRow(int index) const
	{
		return index >= 0 && index < GetRowCount() ? &Rows[static_cast<size_t>(index)] : nullptr;
	}

	std::vector<Row> Rows;
	bool ReplyReceived = false;
	std::vector<std::string> Requests;
};

#endif
