#ifndef VIDO_SCREENS_VIDO_STATE_CHAT_INVITATION_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_CHAT_INVITATION_H_INCLUDED

// The chat invitation screen (screen 10): a panel over the screen beneath it
// with the latest of up to 50 waiting room or game invitations. The root holds
// it as its pending invitation screen until it is destroyed.

#include "community/screens/VidoState.h"

class VidoStateChatInvitation : public VidoState
{
public:
	enum
	{
		MAX_INVITATIONS = 50
	};

	VidoStateChatInvitation(VidoStateHandler* handler, VidoState* beneath);
	~VidoStateChatInvitation() override;

	int State() override { return STATE_CHAT_INVITATION; }
	bool IsProcess() override { return false; }
	//! Leaves the stack once it holds no invitation.
	void SwitchState() override;
	void Paint() override;

	//! False (dropped) when 50 are held.
	bool PushInvitation(const char* room, const char* inviter, const char* reason, const char* sender);
	void PopInvitation();
	void SetLastState(VidoState* screen);
	VidoState* GetLastState() const { return m_beneath; }
	int GetInvitationCount() const { return m_top + 1; }
	const char* GetRoom(int index) const;
	const char* GetInviter(int index) const;

private:
	struct InvitorInfo
	{
		char* room;
		char* inviter;
		char* reason;
		char* sender;
		~InvitorInfo();
	};
	VidoState* m_beneath;
	InvitorInfo* m_slots[MAX_INVITATIONS];
	int m_top;
};

#endif
