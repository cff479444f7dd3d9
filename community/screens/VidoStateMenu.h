#ifndef VIDO_SCREENS_VIDO_STATE_MENU_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_MENU_H_INCLUDED

// The main menu (screen 3): the user's name, avatar, stars, trophies and counts,
// the advertisement, the buttons to the other screens, a refresh of the counts
// every 60 seconds and the trophy file's binding question.

#include "community/screens/VidoState.h"

struct TrophyInfo;

//! The platform's badge on the application icon: nothing here.
void changeIconBadgeNumber(int count);

class VidoStateMenu : public VidoState
{
public:
	enum Mode
	{
		MODE_MAIN = 0,
		MODE_WAIT = 1,
		MODE_ERROR = 2,
		MODE_NOTIFY = 3,
		MODE_REPUTATION = 4,
		MODE_QUESTION = 5
	};
	enum
	{
		REFRESH_PERIOD = 60000,
		//! Where the middle of a grid button's words lies below its top.
		CAPTION_Y = 40
	};

	explicit VidoStateMenu(VidoStateHandler* handler);
	~VidoStateMenu() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	bool HandleEvent(vido::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_MENU; }
	bool IsProcess() override { return m_mode == MODE_WAIT; }
	int TouchPage() const override { return m_mode; }
	void PaintAvatar(vido::CGLImage* image, int x, int y, int width, int height) override;

	//! The error notice over the main view, dismissed by a release.
	void ShowNotice(const char* text);
	void PaintMain();
	void PaintNotify();
	void PaintReputationDetail();
	int GetNewMsgCount();

	int GetMode() const { return m_mode; }
	bool IsRefreshing() const { return m_refreshing; }
	VidoMenu* GetItemMenu() const { return m_itemMenu; }
	VidoMenu* GetConfirmMenu() const { return m_confirmMenu; }
	//! Moves the last refresh time back, as if that much time had passed.
	void AgeRefresh(unsigned ms) { m_lastRefresh -= ms; }

private:
	void Request(int fid);
	//! Back during a wait: a logout ends as a finished one would, anything else is dropped.
	void LeaveWait();
	void Logout(bool toLogin);
	void EndLogout();

	VidoMenu* m_itemMenu;
	VidoMenu* m_confirmMenu;
	vido::_TouchRect m_avatarRect;
	vido::_TouchRect m_starRect;
	vido::_TouchRect m_adRect;
	int m_mode;
	bool m_returnToLogin;
	bool m_logoutPending;
	bool m_friendsRequested;
	bool m_refreshing;
	bool m_trophyUploaded;
	bool m_leaderboardRequested;
	unsigned m_lastRefresh;
	TrophyInfo* m_trophies;
	int m_trophyCount;
};

#endif
