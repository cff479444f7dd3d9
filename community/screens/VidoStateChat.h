#ifndef VIDO_SCREENS_VIDO_STATE_CHAT_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_CHAT_H_INCLUDED

// The chat screen (screen 6): up to 8 rooms as tabs, each with its history of
// coloured lines kept for the screen's life; typing, a text colour, new rooms,
// inviting friends, leaving, and friend requests to strangers. A room of two
// with no third talker shows as a one-to-one chat with the partner's avatar.
// Room traffic reaches it wherever it lies in the stack, through the screen on top.

#include "community/screens/VidoState.h"

#include <map>
#include <string>
#include <vector>

namespace vido
{
class QuillonChatRoom;
class QuillonChatRoomList;
} // namespace vido

class VidoStateChat : public VidoState
{
public:
	enum Mode
	{
		MODE_CHAT = 1,
		MODE_WAIT = 2,
		MODE_COLOUR = 3,
		MODE_LEAVE_CHAT = 4,
		MODE_LEAVE_ROOM = 5,
		MODE_ADD_FRIEND = 6,
		MODE_NOTICE = 7
	};
	enum
	{
		MAX_ROOMS = 8,
		MAX_PARTICIPANTS = 20,
		TEXT_SIZE = 256,
		NAME_SIZE = 16,
		LINE_WIDTH = 283,
		VIEW_HEIGHT = 186,
		//! How long a room may take to be joined, in milliseconds, before it is given up.
		JOIN_TIMEOUT = 20000,
		//! The side buttons' captions' font; they wrap at their button's width.
		SIDE_FONT = 10
	};

	struct MsgRecord
	{
		std::string talker;
		std::string text;
		int colour = 0;
		bool friendTalker = true;
		//! Lines of the text at the history's width, laid out once (-1 until then).
		int lines = -1;
	};
	struct ChatRoomInfo
	{
		std::vector<MsgRecord> history;
		int state = 1;
		int created = -1;
		bool showAvatar = true;
		bool partnerIsFriend = true;
		vido::CGLImage* picture = nullptr;
		//! The running content height above each line, kept as lines arrive.
		std::vector<int> tops;

		ChatRoomInfo() = default;
		~ChatRoomInfo();
		ChatRoomInfo(const ChatRoomInfo&) = delete;
		ChatRoomInfo& operator=(const ChatRoomInfo&) = delete;
	};

	//! Takes the room the caller created or joined (owned by the room list).
	VidoStateChat(VidoStateHandler* handler, vido::QuillonChatRoom* room);
	~VidoStateChat() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	void OnChatDisconnect(int reason) override;
	void OnChatRoomMessage(const char* room, const char* nick, const char* message) override;
	void OnChatRoomPresence(const char* room, const char* nick, int presence) override;
	void OnChatRoomInvitationDecline(const char* room, const char* from, const char* reason) override;
	void OnChatRoomConfigResult(const char* room, bool success) override;
	//! A room being joined that answers with an error is dropped with a notice.
	void OnChatRoomError(const char* room, int error) override;
	bool HandleEvent(vido::_event event) override;
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_CHAT; }
	bool IsProcess() override { return false; }
	int TouchPage() const override { return m_mode; }

	void AddChatRoom(vido::QuillonChatRoom* room);
	int RoomCount() const;
	bool IsInRoom(const char* address) const;
	bool IsExist(const char* name) const;
	void CheckShowAvatar(vido::QuillonChatRoom* room, const char* nick);
	const char* GetPosTalker(int y);
	void UpdateMobileHeight();

	vido::QuillonChatRoom* GetRoom() const { return m_room; }
	ChatRoomInfo* GetRecord(const char* address);
	ChatRoomInfo* GetCurrentRecord() const { return m_record; }
	int GetMode() const { return m_mode; }
	int GetColour() const { return m_colour; }
	int GetPendingColour() const { return m_pendingColour; }
	int GetScroll() const { return m_scroll; }
	int GetMaxScroll() const { return m_maxScroll; }
	int GetSpeed() const { return m_speed; }
	void SetScroll(int scroll, int speed)
	{
		m_scroll = scroll;
		m_speed = speed;
	}
	char* TypedText() { return m_typed; }
	char* InviteName() const { return m_inviteName; }
	const char* FriendName() const { return m_friendName; }
	bool IsFriendsKnown() const { return m_friendsKnown; }
	VidoMenu* GetMainMenu() const { return m_mainMenu; }
	VidoMenu* GetConfirmMenu() const { return m_confirmMenu; }

	static const unsigned g_chatColor[8];

private:
	void Append(ChatRoomInfo& record, const char* talker, const char* text, int colour, bool friendTalker);
	void AppendSystem(ChatRoomInfo& record, int id, const char* format, ...);
	int LineHeight(const MsgRecord& line);
	void ScrollToEnd();
	void ShowNotice(int title, const char* text);
	void Prompt(int text, int mode);
	bool IsFriend(const char* name) const;
	bool IsUser(const char* name) const;
	const char* Partner(vido::QuillonChatRoom* room) const;
	void ForgetRecord(ChatRoomInfo* record);
	//! Leaves and drops a room the screen gave up (refused or not joined in
	//! time), then shows why; with no room left, dismissing the notice pops.
	void DropRoom(const std::string& address, const char* notice);
	//! Rooms whose join took longer than JOIN_TIMEOUT are given up.
	void CheckJoins();
	void EndWait();
	//! The friends requests that a cancel dropped are asked again.
	void Reask();
	void SendFriendsList();
	void SendTyped();
	void SendInvitation();
	void NewRoom();
	void LeaveRoom();
	bool HandleEventChat(vido::_event event);
	bool HandleEventSetColor(vido::_event event);
	void UpdateAnimationChat();
	void RequestAvatar();
	void TakeAvatar(vido::CGLImage* picture);
	void PaintChat();
	void PaintMessageRect(int y, int h, bool own);
	void PaintSetColor();
	int TabAt(int x);

	vido::QuillonChatRoom* m_room;
	vido::QuillonChatRoomList* m_roomList;
	int m_mode;
	char m_typed[TEXT_SIZE];
	std::map<std::string, ChatRoomInfo> m_records;
	ChatRoomInfo* m_record;
	int m_colour;
	int m_pendingColour;
	VidoMenu* m_mainMenu;
	VidoMenu* m_confirmMenu;
	bool m_avatarInFlight;
	ChatRoomInfo* m_avatarRecord;
	int m_scroll, m_prevScroll, m_lastY, m_speed, m_maxScroll;
	bool m_dragged;
	bool m_thumbGrabbed;
	char* m_inviteName;
	char m_friendName[NAME_SIZE];
	bool m_friendsKnown;
	bool m_friendsRequested;
	bool m_tabPressed;
	bool m_inviteRequested;
	bool m_cellPressed;
	bool m_pressedOutside;
	bool m_backToChat;
	//! The friends list request or the friend request is in flight (the name it asks for).
	bool m_listInFlight;
	bool m_addInFlight;
	char m_addName[NAME_SIZE];
};

#endif
