#ifndef VIDO_SCREENS_VIDO_STATE_TROPHY_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_TROPHY_H_INCLUDED

// The trophy screen (screen 9): the user's games as a carousel of covers seen
// in perspective, the centre one with its icon, name, score, the game's full
// trophy list as a grid (owned trophies with their icons) and the selected
// trophy. Icons and lists are fetched one request at a time and the icons kept
// in "Vido_Data" as "Game-%d.png" and "Trophy-%d.png".

#include "community/screens/VidoGameInfo.h"
#include "community/screens/VidoState.h"

struct TrophyInfo
{
	int id = 0;
	int points = 0;
	vido::CGLImage* icon = nullptr;
	char* name = nullptr;
	char* description = nullptr;
	char* extra = nullptr;

	TrophyInfo() = default;
	~TrophyInfo();
	TrophyInfo(const TrophyInfo&) = delete;
	TrophyInfo& operator=(const TrophyInfo&) = delete;
};

class VidoStateTrophy : public VidoState
{
public:
	enum
	{
		COVER_STEP = 120,
		ROW = 74,
		//! Longest record and field of a trophy list that is read.
		MAX_RECORD = 255,
		MAX_FIELD = 127
	};

	explicit VidoStateTrophy(VidoStateHandler* handler);
	~VidoStateTrophy() override;

	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	bool HandleEvent(vido::_event event) override;
	//! Back on top: a request of the loading chain that a pushed screen cancelled is asked again.
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_TROPHY; }
	bool IsProcess() override { return false; }

	//! A trophy list reply: '|'-separated records of '^'-separated id, name,
	//! description, points and a fifth text, read within size and the text's
	//! end. A new array (delete[]) of count records; null and 0 for an empty text.
	static TrophyInfo* processTrophyList(char* data, int size, int& count);
	static bool HasTheTrophy(TrophyInfo* list, int count, int id);
	int GetPageLines(int game) const;
	void LoadGameIcon();
	void LoadCurTrophyIcon();
	void PaintCover(int slot);
	bool HandleEventView(vido::_event event);

	int GetGameCount() const { return m_games; }
	int GetCurrentGame() const { return m_currentGame; }
	int GetPosition() const { return m_position; }
	int GetGridScroll(int game) const { return game >= 0 && game < m_games ? m_gridScroll[game] : 0; }
	int GetSelectedTrophy(int game) const { return game >= 0 && game < m_games ? m_selectedTrophy[game] : -1; }
	const VidoGameInfo* GetUserGame(int game) const { return game >= 0 && game < m_games ? &m_userGames[game] : nullptr; }
	const VidoGameInfo* GetGameTrophies(int game) const
	{
		return game >= 0 && game < m_games ? &m_gameTrophies[game] : nullptr;
	}
	bool IsLoadingStarted() const { return m_loadingStarted; }
	//! The game at carousel step k: 0, 1, 2... for k = 0, -1, 1, -2...
	static int GameAtStep(int k) { return k >= 0 ? 2 * k : -2 * k - 1; }

private:
	//! The grid's scroll of a game, held within its range.
	void ScrollTo(int game, long long scroll);
	int ThumbTop(int game) const;
	//! The grid's scroll range below 0: 148 - 74 rows, computed wide.
	long long ScrollLow(int game) const;
	void StartUserLists();
	//! The chain's requests, each noting what is asked until its reply.
	void SendGameIcon();
	void SendUserList();
	void SendGameList();
	void SendTrophyIcon();

	int m_touchX;
	bool m_swiping;
	int m_swipeOffset;
	int m_position;
	bool m_thumbDragging;
	int m_touchY;
	bool m_gridDragging;
	int* m_gridScroll;
	int m_currentGame;
	int* m_selectedTrophy;
	bool m_pressed;
	VidoGameInfo* m_userGames;
	VidoGameInfo* m_gameTrophies;
	int m_listLoadGame;
	int m_iconLoadGame;
	int m_iconLoadTrophy;
	bool m_loadingStarted;
	//! The function id the loading chain waits for; 0 once nothing is asked.
	int m_pending;
	int m_games;
};

#endif
