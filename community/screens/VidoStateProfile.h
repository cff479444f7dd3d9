#ifndef VIDO_SCREENS_VIDO_STATE_PROFILE_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_PROFILE_H_INCLUDED

// The profile screen (screen 1): the user's avatar, country, name, password and
// e-mail with its flag. Name and e-mail are typed on the text entry screen,
// the country and the avatar are picked on paged pickers, the password in a
// view of its own; go saves the changes one request after another (name, info,
// avatar), re-reads the profile and, after a rename, logs the chat in again.

#include "community/screens/VidoState.h"
#include "community/screens/VidoStateMessage.h"

class VidoStateProfile : public VidoState
{
public:
	enum View
	{
		VIEW_MAIN = 1,
		VIEW_AVATAR = 2,
		VIEW_COUNTRY = 3,
		VIEW_PASSWORD = 4,
		VIEW_WAIT = 7,
		VIEW_MESSAGE = 8
	};
	enum
	{
		ID_AVATAR = 2560,
		ID_COUNTRY = 2561,
		ID_NAME = 2562,
		ID_EMAIL = 2563,
		ID_PASSWORD = 2564,
		ID_EMAIL_FLAG = 2565,
		ID_OLD_PASSWORD = 2567,
		ID_NEW_PASSWORD = 2568,
		ID_CONFIRM_PASSWORD = 2569,
		ID_CHANGE_PASSWORD = 2571,
		//! The caption of the main page's change buttons ("Change") and its font.
		TEXT_CHANGE = 51,
		CHANGE_FONT = 3,
		AVATAR_ID_SIZE = 32,
		PICKED_ID_SIZE = 43,
		EMAIL_SIZE = 128,
		NAME_SIZE = 16
	};

	explicit VidoStateProfile(VidoStateHandler* handler);
	~VidoStateProfile() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	void OnChatConnected() override;
	bool HandleEvent(vido::_event event) override;
	void SwitchState() override { CheckAvatarList(); }
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_PROFILE; }
	bool IsProcess() override { return m_view == VIEW_WAIT; }
	int TouchPage() const override { return m_view; }

	void SetEmailFlag(bool flag);
	bool CheckProfile();
	bool SendChangeUsername();
	bool SendChangeUserInfo();
	bool SendChangeAvatar();
	// avatars
	void LoadAvatarListFromLocal();
	bool CheckAvatarList();
	void InitSelAvatarData();
	bool HandleEventSelAvatar(vido::_event event);
	void PaintSelAvatar();
	void PaintListAvatar(int position, int x, int y, int width, int height);
	// the paged picker
	void InitSelCountryData();
	void PageDown();
	void PageUp();
	bool HandleEventSelCountry(vido::_event event);
	void PaintSelCountry();

	int GetView() const { return m_view; }
	int GetLastView() const { return m_lastView; }
	int GetCountry() const { return m_country; }
	char* GetUserName() { return m_userName; }
	char* GetEmail() { return m_email; }
	bool GetEmailFlag() const { return m_emailFlag; }
	const char* GetAvatarId() const { return m_avatarId; }
	int GetAvatarIndex() const { return m_avatarIndex; }
	const char* GetPickedAvatarId() const { return m_pickedAvatarId; }
	int GetAvatarCount() const { return m_avatarCount; }
	vido::CGLImage* GetAvatarImage(int i) const { return i >= 0 && i < m_avatarCount ? m_avatarImages[i] : nullptr; }
	int GetDownloadIndex() const { return m_downloadIndex; }
	char* GetPasswordField(int id);
	int GetScrollX() const { return m_scrollX; }
	int GetSelection() const { return m_selection; }
	int GetPage() const { return m_page; }
	int GetPageCount() const { return m_pageCount; }
	int GetTarget() const { return m_target; }
	bool IsFlying() const { return m_flying; }
	bool IsPopping() const { return m_popping; }
	float GetScale() const { return m_scale; }
	float GetFlyX() const { return m_flyX; }
	VidoMenu* GetMainMenu() const { return m_mainMenu; }

private:
	void ShowMessage(int titleId, const char* text, int lastView);
	void PushEdit(int titleId, char* buffer, bool masked, int max);
	//! The choosable avatar of list index i: its id fits the fields it is copied into.
	bool AvatarFits(int i) const;
	void PickerStep();
	void PickerRelease(int x, int y, bool avatars);
	void StartFlight(int n, int column, float flyY);
	bool PickerArrowPress(vido::_event e);
	bool PickerArrowHold(vido::_event e);
	void PickerArrowRelease();
	void PaintMain();
	void PaintPassword();
	void PaintView(int view);
	void PaintDotsAndArrows();
	//! False when the record could not be written under the new name (the old one is kept).
	bool MoveUserRecord();
	//! The save chain's end: the screen pops, or first shows that a file was not saved.
	void Leave();
	//! Back during a wait: the request is dropped and its view comes back; a
	//! chat re-login is left to go on alone and the screen is left.
	void LeaveWait();

	vido::_TouchRect m_avatarSlot;
	vido::_TouchRect m_flagSlot;
	VidoMenu* m_mainMenu;
	VidoMenu* m_passwordMenu;
	int m_country;
	char m_avatarId[AVATAR_ID_SIZE];
	int m_avatarIndex;
	char m_email[EMAIL_SIZE];
	char m_userName[NAME_SIZE];
	bool m_emailFlag;
	char m_oldPassword[16];
	char m_newPassword[16];
	char m_confirmPassword[16];
	bool m_passwordChanged;
	bool m_userNameChanged;
	//! A file of the save chain was not written: shown before the screen is left.
	bool m_saveFailed;
	//! Dismissing the message shown leaves the screen.
	bool m_leaveAfterMessage;
	//! The chat logs in again after a rename; the screen waits for it.
	bool m_chatRelogin;
	int m_view;
	int m_lastView;
	// the paged picker
	int m_scrollX, m_lastScrollX, m_selection;
	int m_listX, m_listY, m_listWidth, m_pageWidth, m_totalWidth, m_itemCount, m_cellSize, m_cellGap;
	int m_touchX;
	bool m_dragging, m_moved;
	int m_pageCount, m_page, m_dotsX, m_dotsY, m_stillFrames, m_velocity, m_perPage;
	float m_flyX, m_flyY, m_flyDistX, m_flyDistY;
	bool m_flying;
	int m_target;
	float m_scale;
	bool m_popping;
	float m_restScale;
	float m_endScale;
	bool m_leftPressed, m_rightPressed;
	bool m_tapArmed;
	int m_holdFrames;
	// avatars
	vido::CGLImage** m_avatarImages;
	int m_avatarCount;
	int m_downloadIndex;
	char m_pickedAvatarId[PICKED_ID_SIZE];
	// the values as first copied: the save chain compares with these
	char m_firstEmail[EMAIL_SIZE];
	char m_firstUserName[NAME_SIZE];
};

#endif
