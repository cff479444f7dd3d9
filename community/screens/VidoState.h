#ifndef VIDO_SCREENS_VIDO_STATE_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_H_INCLUDED

// The base of every community screen: the observer of the shared service
// components and chat client (the screen on top of the stack is registered),
// the screen's menu with its back and go items, its message box, the common
// reactions to failures (error texts, the keep-alive count that brings up the
// disconnect screen, chat disconnections and room invitations), and small
// services: input checks, the country table, the local file and picture cache,
// the loading animation and avatar drawing.

#include "community/graphics/VidoTouchEvent.h"
#include "online/web/QuillonObserver.h"

class CVidoMessageBox;
class VidoMenu;
class VidoStateHandler;

namespace vido
{
class CGLImage;
class QuillonChat;
class QuillonLogin;
class QuillonMessage;
class QuillonUser;
class QuillonUserFriend;
} // namespace vido

class VidoState : public vido::QuillonObserver
{
public:
	//! Screen ids returned by State().
	enum
	{
		STATE_PROFILE = 1,
		STATE_FRIENDS = 2,
		STATE_MENU = 3,
		STATE_LOGIN = 4,
		STATE_CHAT = 6,
		STATE_EDIT = 7,
		STATE_MESSAGE = 8,
		STATE_TROPHY = 9,
		STATE_CHAT_INVITATION = 10,
		STATE_DISCONNECT = 11
	};
	enum
	{
		ID_BACK = 0,
		ID_GO = 1,
		FID_KEEP_ALIVE = 16,
		ERROR_NETWORK = -2,
		ERROR_TIMEOUT = 41,
		//! A file of the device could not be written (its text: string 243).
		ERROR_SAVE = 1006,
		//! A chat room refused the join (its text: string 238).
		ERROR_ROOM_JOIN = 1007,
		//! Local files above this are refused.
		MAX_LOCAL_FILE = 16 * 1024 * 1024,
		//! Longest cache name (the file name without the folder).
		MAX_LOCAL_NAME = 100,
		INVITER_TEXT = 128
	};

	VidoState(VidoStateHandler* handler, bool cancel);
	virtual ~VidoState();

	// observer operations, with the base's reactions
	void OnMenuItemClicked(int id) override;
	void OnNetworkError() override;
	void OnRequestTimeout(int fid) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	void OnChatConnected() override {}
	void OnChatDisconnect(int reason) override;
	void OnChatRoster(const char*, const char*, const char*, int) override {}
	void OnChatRosterPresence(const char*, const char*, const char*, int) override {}
	void OnChatSession(char*) override {}
	void OnChatMessage(char*, char*) override {}
	void OnChatAddBuddy(const char*) override {}
	void OnChatRemoveBuddy(const char*) override {}
	void OnChatBuddyRequest(const char*, const char*) override {}
	void OnChatRoomInvitation(const char* room, const char* from, const char* reason, const char* password,
		const char* inviterName) override;
	void OnChatRoomMessage(const char* room, const char* nick, const char* message) override;
	void OnChatRoomFound(const char*, const char*) override {}
	void OnChatRoomPresence(const char* room, const char* nick, int presence) override;
	void OnChatRoomInvitationDecline(const char*, const char*, const char*) override {}
	void OnChatRoomConfigResult(const char*, bool) override {}
	void OnChatRoomError(const char* room, int error) override;

	virtual bool HandleEvent(vido::_event event);
	virtual void SwitchState() = 0;
	virtual void Paint();
	virtual void UpdateAnimation();
	virtual int State() = 0;
	virtual bool IsProcess() = 0;
	virtual void PaintLoading();
	virtual void PaintAvatar(vido::CGLImage* image, int x, int y, int width, int height);
	virtual void CancelRequest();

	void RegisterOnlineObject();
	void EnableGo(bool on);
	//! The page the screen shows, as touches see it: a finger's touch belongs
	//! to the page it went down on, and the root gives its holds and its
	//! release to no other page, whatever changed the page (a press, a reply,
	//! a time-out). A screen of one page keeps 0. The same holds for the notice
	//! of the screen's message box: one set while the finger stays down, even
	//! on the same page, gets none of it.
	virtual int TouchPage() const { return 0; }
	VidoMenu* GetMenu() const { return m_menu; }
	CVidoMessageBox* GetMessageBox() const { return m_messageBox; }
	VidoStateHandler* GetHandler() const { return m_handler; }

	static const char* GetErrorString(int code);
	static bool CheckInput(const char* text);
	static bool CheckEmail(const char* text);
	static char* IndexToCountry(int index);
	static int CountryToIndex(char* code);
	//! A name the local cache may use: not empty, not too long, no folder parts.
	static bool IsLocalName(const char* name);
	static bool LoadFileFromLocal(char* name, char*& data, int& size);
	static bool SaveFileToLocal(char* name, const char* data, int size);
	static vido::CGLImage* LoadPicFromLocal(const char* name);
	static bool SavePicToLocal(const char* name, const char* data, int size);

	static vido::QuillonLogin* m_gl_login;
	static vido::QuillonUser* m_gl_user;
	static vido::QuillonMessage* m_gl_message;
	static vido::QuillonUserFriend* m_gl_userFriend;
	static vido::QuillonChat* m_gl_chat;
	static int m_instanceCount;
	static int m_frameCount;
	static bool m_bAutoLogin;
	static int m_iKeepFailedCount;
	static bool m_bLoginFromOtherPlace;

protected:
	//! A waiting page's touch: only the back item takes it, whatever its phase;
	//! its click comes to OnMenuItemClicked(ID_BACK), where the screen leaves the wait.
	bool HandleWaitEvent(vido::_event event);
	//! The back item over the waiting overlay, so that the way out shows.
	void PaintWaitBack();
	VidoStateHandler* m_handler;
	VidoMenu* m_menu;
	CVidoMessageBox* m_messageBox;

private:
	VidoState(const VidoState&) = delete;
	VidoState& operator=(const VidoState&) = delete;
	//! The base's own cancel, whatever a screen overrides.
	void CancelPending();
};

#endif
