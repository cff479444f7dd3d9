#ifndef VIDO_SCREENS_VIDO_STATE_CHAT_INVITATION_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_CHAT_INVITATION_H_INCLUDED

// The chat invitation screen (screen 10): a panel over the screen beneath it
// with the latest of up to 50 waiting room or game invitations, accepted or
// refused one at a time. The root holds it as its pending invitation screen
// until it is destroyed. A game invitation logs out and hands the inviter's
// name to the game.

#include "community/screens/VidoState.h"

class VidoStateChatInvitation : public VidoState
{
public:
	enum
	{
		MAX_INVITATIONS = 50,
		ID_REFUSE = 1793,
		ID_ACCEPT = 1792,
		//! The answers' captions.
		TEXT_ACCEPT = 158,
		TEXT_REFUSE = 180
	};

	VidoStateChatInvitation(VidoStateHandler* handler, VidoState* beneath);
	~VidoStateChatInvitation() override;

	void OnMenuItemClicked(int id) override;
	void OnRequestSuccess(int fid, char* data, int length) override;
	void OnRequestFailure(int fid, int error) override;
	bool HandleEvent(vido::_event event) override;
	void UpdateAnimation() override;
	int State() override { return STATE_CHAT_INVITATION; }
	bool IsProcess() override { return false; }
	//! The notice, or the invitation shown: a new one is another page.
	int TouchPage() const override { return m_notice ? -1 : m_top; }
	//! Leaves the stack once it holds no invitation.
	void SwitchState() override;
	void Paint() override;

	//! False (dropped) when 50 are held. The room's password, when it has one, goes with the join.
	bool PushInvitation(const char* room, const char* inviter, const char* reason, const char* sender,
		const char* password = nullptr);
	void PopInvitation();
	void SetLastState(VidoState* screen);
	VidoState* GetLastState() const { return m_beneath; }
	int GetInvitationCount() const { return m_top + 1; }
	const char* GetRoom(int index) const;
	const char* GetInviter(int index) const;
	const char* GetSender(int index) const;
	bool IsLeavingForGame() const { return m_leaving; }
	bool IsNoticeShown() const { return m_notice; }
	vido::CGLImage* GetPicture() const { return m_picture; }
	VidoMenu* GetPanelMenu() const { return m_panelMenu; }
	//! "-gameinv-" at the start of the room address.
	static bool IsGameInvitation(const char* room);

private:
	struct InvitorInfo
	{
		char* room;
		char* inviter;
		char* reason;
		char* sender;
		char* password;
		~InvitorInfo();
	};
	void Accept();
	void Refuse();
	void CommonEnd();
	void HandOver();

	VidoState* m_beneath;
	VidoMenu* m_panelMenu;
	InvitorInfo* m_slots[MAX_INVITATIONS];
	int m_top;
	vido::CGLImage* m_picture;
	bool m_inFlight;
	bool m_leaving;
	bool m_notice;
};

#endif
