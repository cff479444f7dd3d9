#ifndef VIDO_SCREENS_VIDO_STATE_MESSAGE_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_MESSAGE_H_INCLUDED

// The mailbox (screen 8): the inbox and the sent list, reading a message with
// its first web link, writing and sending a message or a reply, deleting after
// a yes/no question, answering friend requests, adding a sender as a friend and
// picking the recipient among the friends.

#include "community/screens/VidoState.h"

class VidoStateMessage : public VidoState
{
public:
	enum SubState
	{
		SUB_INBOX = 0,
		SUB_READ = 1,
		SUB_WRITE = 2,
		SUB_SENT = 3,
		SUB_WAIT = 4,
		SUB_NOTICE = 5
	};
	enum
	{
		ID_WRITE = 2048,
		ID_DELETE = 2049,
		ID_RELOAD = 2052,
		ID_SENT_LIST = 2053,
		ID_REPLY = 2304,
		ID_DELETE_READ = 2305,
		ID_ADD_FRIEND = 2306,
		ID_PICK_RECIPIENT = 2817,
		RECIPIENT_SIZE = 16,
		TITLE_SIZE = 32,
		BODY_SIZE = 180,
		DISPLAY_SIZE = 184,
		ROW_HEIGHT = 46,
		LIST_TOP = 50,
		LIST_HEIGHT = 184,
		TEXT_LINES = 7,
		SCROLL_RANGE = 154,
		//! Room for a friend's name as the service gives it.
		PICKED_NAME_SIZE = 128,
		//! The font of the send button's word (the button is 60 wide).
		SEND_FONT = 10,
		//! The least width a button's words wrap at: the delete picture of
		//! the reading view is wider than its 45-pixel item.
		CAPTION_WIDTH = 56
	};
	//! The colour of a read message's date.
	static const unsigned READ_TIME_COLOUR = 0xFF8FA0B4u;
	//! Opens a text entry screen over a buffer (title string, buffer, masked, most characters).
	typedef VidoState* (*EditFactory)(VidoStateHandler*, const char*, char*, bool, int);
	//! Opens the friends screen that writes the picked name into the buffer.
	typedef VidoState* (*FriendsFactory)(VidoStateHandler*, char*);
	//! The text entry and friends screens this screen pushes; none pushed while null.
	static EditFactory s_newEdit;
	static FriendsFactory s_newFriends;

	//! name null from the main menu (the inbox); a friend's name starts writing to it.
	VidoStateMessage(VidoStateHandler* handler, char* name);
	~VidoStateMessage() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	bool HandleEvent(vido::_event event) override;
	//! Back on top: a friend picked on the friends screen becomes the recipient.
	void SwitchState() override;
	void Paint() override;
	void UpdateAnimation() override;
	int State() override { return STATE_MESSAGE; }
	bool IsProcess() override { return m_state == SUB_WAIT; }
	int TouchPage() const override { return m_state; }

	int GetNewMsgCount();
	//! The server's "Y-M-D h:m:s" in the order of the language (-1: the UI's);
	//! writes at most size bytes, nothing for an unknown language.
	static void GetDateTimeStrByLang(const char* text, char* out, int size, int language);
	//! The first "http://" link (any case) with at least one character after it.
	static void checkHttpLink(const char* text, int& start, int& end);
	//! Base64 text decoded over itself; left as it is when it does not decode.
	static void DecodeInPlace(char* text);

	int GetSubState() const { return m_state; }
	int GetPrevSubState() const { return m_prevState; }
	int GetSelectedRow() const { return m_selected; }
	const char* GetRecipient() const { return m_recipient; }
	char* GetBody() { return m_body; }
	const char* GetTitle() const { return m_title; }
	int GetScrollOffset() const { return m_offset; }
	int GetThumbPos() const { return m_thumb; }
	int GetVelocity() const { return m_velocity; }
	int GetLinkStart() const { return m_linkStart; }
	int GetLinkEnd() const { return m_linkEnd; }
	const int* GetLinkRect() const { return m_linkRect; }
	bool IsLinkPressed() const { return m_linkPressed; }
	int GetBodyLines() const { return m_bodyLines; }
	VidoMenu* GetSubMenu(int subState) const;
	VidoMenu* GetConfirmMenu() const { return m_confirmMenu; }
	bool IsTouchInLinkArea(int x, int y);
	void ChangeOffset(int requested);
	void SetVelocity(int v) { m_velocity = v; }

private:
	void StartComposing();
	void Notice(int titleId, const char* text, int previous);
	void Wait(int previous);
	//! Back during a wait: the request is dropped and the view it came from comes back.
	void LeaveWait();
	void ReloadInbox(int previous);
	//! The view at its top, at rest: a speed left from another view does not carry over.
	void ScrollTo0()
	{
		m_velocity = 0;
		ChangeOffset(0);
	}
	//! Copies a name from the service; one that does not fit leaves the recipient empty.
	void SetRecipient(const char* name);
	//! The sender and type of the message last read; empty and 0 outside the list.
	const char* ReadSender();
	int ReadType();
	bool PassOn(VidoMenu* menu, vido::_event e);
	void ChangeMsgBoxOffset(int requested, int lines, int shown, int range);
	void PlaceLink();
	bool InTextArea(int x, int y) const { return x >= 105 && x <= 370 && y >= 115 && y <= 279; }
	void PaintList(bool sent);
	void PaintRead();
	void PaintWrite();
	void PaintView(int subState);
	void PaintHScoreBar();
	void UnderlineLink();

	int m_state;
	int m_prevState;
	int m_selected;
	char m_recipient[RECIPIENT_SIZE];
	//! The friends screen writes here, not into the recipient: a name is checked before it is taken.
	char m_pickedName[PICKED_NAME_SIZE];
	char* m_initialName;
	char m_title[TITLE_SIZE];
	char m_body[BODY_SIZE];
	char m_display[DISPLAY_SIZE];
	int m_rowHeight, m_listTop, m_listHeight;
	int m_thumb, m_offset, m_prevOffset, m_touchY, m_velocity;
	bool m_dragging, m_moved, m_thumbDragging;
	bool m_confirm;
	VidoMenu* m_inboxMenu;
	VidoMenu* m_readMenu;
	VidoMenu* m_writeMenu;
	VidoMenu* m_confirmMenu;
	VidoMenu* m_sentMenu;
	bool m_deletePending;
	bool m_sentPending;
	bool m_readAfterReload;
	bool m_readingSent;
	int m_bodyLines;
	int m_linkStart, m_linkEnd;
	int m_linkRect[4];
	bool m_linkPressed;
};

#endif
