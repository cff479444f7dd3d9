#ifndef VIDO_SCREENS_VIDO_STATE_FRIENDS_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_FRIENDS_H_INCLUDED

// The friends screen (screen 2): the friend list with avatars, a friend's
// details page (delete, reputation, match and chat invitations, message) and the
// comparison of both users' games and trophies. With a target buffer it is a
// picker: a tapped friend's name goes into the buffer and the screen pops.

#include "community/screens/VidoState.h"

struct TrophyInfo;
struct VidoGameInfo;

class VidoStateFriends : public VidoState
{
public:
	enum FriendScroll
	{
		SCROLL_FRIENDS = 0,
		SCROLL_GAMES = 1,
		SCROLL_TROPHIES = 2
	};
	enum SubState
	{
		FRIENDS_LIST = 1,
		FRIENDS_DETAIL = 2,
		FRIENDS_WAIT = 3,
		FRIENDS_DELETE = 4,
		FRIENDS_EVALUATE = 5,
		FRIENDS_COMPARE = 6,
		FRIENDS_COMPARE_DETAIL = 7,
		FRIENDS_GAME_SET = 8,
		FRIENDS_MESSAGE = 9
	};
	enum
	{
		NAME_SIZE = 16,
		//! The fonts of the detail page's captions and of the add button's plus.
		DETAIL_FONT = 5,
		ADD_FONT = 1
	};

	struct ScrollList
	{
		int count, rows, pitch, top, barX, thumb, offset, prevOffset, lastY;
		bool pressed, moved;
		int velocity;
	};

	//! target: null, or a buffer of at least 16 characters for the picked name.
	VidoStateFriends(VidoStateHandler* handler, char* target);
	~VidoStateFriends() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	bool HandleEvent(vido::_event event) override;
	//! Back on top: what a pushed screen cancelled is asked again (the comparison's
	//! icons on its pages, else the friends' avatars).
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_FRIENDS; }
	bool IsProcess() override { return m_subState == FRIENDS_WAIT; }
	int TouchPage() const override { return m_subState; }

	void ChangeFriendCount(int n);
	void LoadAllFriendAvatar();
	void UpdateFriendAvatar();
	bool CheckExist(const char* name);
	void ChangeOffset(int offset, FriendScroll list);
	void UpdateAnimationList(FriendScroll list);
	void PaintScrollBar(FriendScroll list);
	bool HandleEventList(vido::_event event, FriendScroll list);
	bool HandleEventDetail(vido::_event event);
	bool HandleEventDelete(vido::_event event);
	bool HandleEventEvaluate(vido::_event event);
	void PaintList();
	void PaintDetail();
	void PaintDelete();
	void PaintEvaluate();
	void PaintGameSet();

	// the comparison of games and trophies
	static VidoGameInfo* GetCommonGameInfo(VidoGameInfo* list, int n, int productId);
	static bool HasTheTrophy(TrophyInfo* list, int n, int id);
	void SortCommonGameList();
	void LoadGameIcon();
	void LoadTrophyIcon();
	void PaintCompare();
	void PaintCompareDetail();
	void StartCompare();

	int GetSubState() const { return m_subState; }
	int GetPrevSubState() const { return m_prevSubState; }
	int GetSelected() const { return m_selected; }
	int GetDownloading() const { return m_downloading; }
	int GetMatchKind() const { return m_matchKind; }
	char* AddFriendName() { return m_addName; }
	vido::CGLImage* GetAvatar(int i) const;
	const ScrollList& GetList(FriendScroll list) const { return m_lists[list]; }
	int GetCommonCount() const { return m_commonCount; }
	VidoGameInfo* GetCommonGames() const { return m_commonGames; }
	int GetGameTotal(int i) const { return m_gameTotals && i >= 0 && i < m_commonCount ? m_gameTotals[i] : -1; }
	int GetHeldCount(int i) const { return m_heldCounts && i >= 0 && i < m_commonCount ? m_heldCounts[i] : -1; }
	int GetOwnGameCount() const { return m_ownCount; }
	VidoGameInfo* GetOwnGames() const { return m_ownGames; }
	VidoGameInfo* GetFriendGames() const { return m_friendGames; }
	int GetFriendGameCount() const { return m_friendCount; }
	VidoMenu* GetDetailMenu() const { return m_detailMenu; }

private:
	void Wait(int previous);
	//! Back during a wait: the request is dropped and its page comes back; a
	//! logout on the way to a match hands over at once.
	void LeaveWait();
	void ShowMessage(int title, const char* message, int previous);
	const char* FriendName(int i) const;
	int FindFriend(const char* name) const;
	void OnFriendList();
	void ContinuePlay();
	void ContinueChat();
	void HandOver();
	void TapFriend(int row);
	void TapGame(int row);
	VidoGameInfo* BuildGameList(int& count);
	void ReadGameIcon(const char* data, int length);
	void ReadTrophyIcon(const char* data, int length);
	TrophyInfo* ChosenTrophy(int position);
	bool Held(int game, int id);
	void ReleaseComparison();
	void PaintStars(int x, int y, int step, double reputation, int on, int off);

	int m_downloading;
	VidoMenu* m_addMenu;
	VidoMenu* m_detailMenu;
	VidoMenu* m_deleteMenu;
	VidoMenu* m_gameSetMenu;
	vido::_TouchRect m_reputationArea;
	int m_vote;
	bool m_votePressed;
	char m_addName[NAME_SIZE];
	ScrollList m_lists[3];
	int m_subState;
	int m_prevSubState;
	int m_tapped;
	int m_selected;
	char* m_target;
	vido::CGLImage** m_avatars;
	int m_avatarCount;
	VidoGameInfo* m_ownGames;
	int m_ownCount;
	VidoGameInfo* m_friendGames;
	int m_friendCount;
	int* m_commonIds;
	int m_commonCount;
	VidoGameInfo* m_commonGames;
	int* m_gameTotals;
	int* m_heldCounts;
	int m_loading;
	int m_trophyIcon;
	bool m_ownListNext;
	bool m_playRefresh;
	bool m_chatRefresh;
	bool m_refreshAfterMessage;
	int m_matchKind;
	bool m_logoutPending;
	char m_pendingName[NAME_SIZE];
	bool m_thumbDrag;
};

#endif
