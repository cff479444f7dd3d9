#ifndef VIDO_SCREENS_VIDO_STATE_LOGIN_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_LOGIN_H_INCLUDED

// The Login screen (screen 4), the bottom screen for the community UI's life:
// the login, registration and forgotten-password pages, the general conditions,
// and the chain of requests after a login that ends with the chat connection
// and the main menu.

#include "community/screens/VidoState.h"

struct TrophyInfo;

//! The language codes the service takes, by the root's language index.
extern const char* const LANG_FOR_SERVER[6];
//! The index of the first code equal to code; 0 when none matches.
int getLangIndexFromServer(const char* code);
//! Copies the content of the first element whose name begins with name into dst
//! (at most dstSize - 1 bytes, dst is terminated); an element without its '>'
//! or its closing element gives empty content. Returns the bytes copied.
int getXMLContent(char* dst, const char* text, const char* name, int dstSize);

class VidoStateLogin : public VidoState
{
public:
	enum OnlineSubState
	{
		SUBSTATE_NONE = 0,
		SUBSTATE_LOGIN = 1,
		SUBSTATE_REGISTER = 2,
		SUBSTATE_FORGET = 3,
		SUBSTATE_WAIT = 4,
		SUBSTATE_PROTOCOL = 5,
		SUBSTATE_ERROR = 6
	};
	enum
	{
		NAME_SIZE = 16,
		EMAIL_SIZE = 128,
		TOKEN_SIZE = 128,
		//! The conditions text box.
		TEXT_X = 30,
		TEXT_Y = 60,
		TEXT_W = 415,
		TEXT_H = 160,
		//! The font of the words on the small buttons (register, forgotten
		//! password, send): their pictures are 62 wide, and the words wrap inside.
		SMALL_BUTTON_FONT = 10,
		//! The words on the conditions' accept button.
		TEXT_ACCEPT = 158,
		ACCEPT_FONT = 5
	};

	explicit VidoStateLogin(VidoStateHandler* handler);
	~VidoStateLogin() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	void OnChatConnected() override;
	void OnChatDisconnect(int reason) override;
	bool HandleEvent(vido::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_LOGIN; }
	bool IsProcess() override { return m_subState == SUBSTATE_WAIT; }
	int TouchPage() const override { return m_subState; }

	void SetSubState(int state);
	void SetRememberMe(bool on);
	void SetEmailFlag(bool on);
	void SendCreate();
	//! False (logged) when the profile could not be written.
	bool SaveProfile();
	void LoadProfile();
	//! Sends the award of the trophies flagged in the trophy file bound to the
	//! user; the list is released. The points sum, or -1 when nothing is sent.
	static int UploadTrophyData(TrophyInfo*& list, int count);

	int GetSubState() const { return m_subState; }
	int GetPrevSubState() const { return m_prevSubState; }
	int GetErrorCode() const { return m_errorCode; }
	int GetRequestStart() const { return m_requestStart; }
	char* UserName() { return m_userName; }
	char* Password() { return m_password; }
	char* Confirm() { return m_confirm; }
	char* Email() { return m_email; }
	bool GetEmailFlag() const { return m_emailFlag; }
	bool IsConditionsPending() const { return m_conditionsPending; }
	bool IsConditionsAccepted() const { return m_conditionsAccepted; }
	const char* GetConditionsText() const { return m_conditions; }
	const char* GetConditionsTime() const { return m_conditionsTime; }
	int GetTextHeight() const { return m_textHeight; }
	int GetThumbLength() const { return m_thumbLength; }
	int GetScrollOffset() const { return m_offset; }
	VidoMenu* GetPageMenu(int subState) const;
	VidoMenu* GetConfirmMenu() const { return m_confirmMenu; }

private:
	void SendLoginRequest();
	//! Back during a wait: what was asked is dropped and the page comes back as it was left.
	void LeaveWait();
	void PushEdit(int title, char* buffer, bool masked, unsigned maxLength);
	void Error(int code);
	void ClampOffset(int limit);
	void BuildLoginMenu();
	void BuildRegisterMenu();
	void BuildForgetMenu();
	void BuildProtocolMenu();
	void SetAcceptButton();
	void ReadAdvertisement(const char* data);
	void ConnectChat();
	void PaintPage(int subState);
	void PaintLogin();
	void PaintRegister();
	void PaintForget();
	void PaintProtocol();
	void PaintField(VidoMenu* menu, int id, const char* text, bool masked, int dy, int anchor, int cut);
	void HandleProtocolScroll(vido::_event event);
	void SaveConditionsTime();

	char m_userName[NAME_SIZE];
	char m_password[NAME_SIZE];
	char m_confirm[NAME_SIZE];
	char m_email[EMAIL_SIZE];
	bool m_emailFlag;
	int m_timeStamp;
	VidoMenu* m_loginMenu;
	VidoMenu* m_registerMenu;
	VidoMenu* m_forgetMenu;
	VidoMenu* m_confirmMenu;
	VidoMenu* m_protocolMenu;
	bool m_askLogin;
	bool m_retrievalNotice;
	int m_errorCode;
	int m_subState;
	int m_prevSubState;
	int m_trophyCount;
	TrophyInfo* m_trophies;
	int m_requestStart;
	bool m_conditionsAccepted;
	char* m_conditions;
	char* m_conditionsTime;
	bool m_conditionsPending;
	int m_textHeight;
	int m_thumbLength;
	int m_thumbPos;
	bool m_thumbDrag;
	int m_offset;
	int m_prevOffset;
	int m_lastY;
	bool m_textDrag;
	int m_velocity;
	//! The login's saved profile was not written: the main menu shows it.
	bool m_saveFailed;
};

#endif
