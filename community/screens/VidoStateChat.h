#ifndef VIDO_SCREENS_VIDO_STATE_CHAT_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_CHAT_H_INCLUDED

// The chat screen (screen 6): the rooms the user talks in. Room traffic reaches
// it wherever it lies in the stack, through the screen on top.

#include "community/screens/VidoState.h"

#include <string>

namespace vido
{
class QuillonChatRoom;
}

class VidoStateChat : public VidoState
{
public:
	//! Takes the room the caller created or joined (owned from then on).
	VidoStateChat(VidoStateHandler* handler, vido::QuillonChatRoom* room);
	~VidoStateChat() override;

	int State() override { return STATE_CHAT; }
	bool IsProcess() override { return false; }
	void SwitchState() override {}
	void Paint() override;

	void OnChatRoomMessage(const char* room, const char* nick, const char* message) override;
	void OnChatRoomPresence(const char* room, const char* nick, int presence) override;

	vido::QuillonChatRoom* GetRoom() const { return m_room; }
	int GetMessageCount() const { return m_messages; }
	//! "<room> <nick>: <text>" of the last room message.
	const std::string& GetLastMessage() const { return m_last; }
	int GetPresenceCount() const { return m_presences; }

private:
	vido::QuillonChatRoom* m_room;
	int m_messages;
	int m_presences;
	std::string m_last;
};

#endif
