#ifndef GAME_NET_CLOBBYMESSAGE_H_INCLUDED
#define GAME_NET_CLOBBYMESSAGE_H_INCLUDED

#include "game/net/CDefaultMessage.h"

typedef int LOBBY_MESSAGE_TYPE;

//! A message with the lobby header: the bytes 1 and 2, then the 32-bit type.
class CLobbyMessage : public CDefaultMessage
{
public:
	CLobbyMessage() {}
	explicit CLobbyMessage(CMessage* other) : CDefaultMessage(other) {}
	~CLobbyMessage() override {}

	void InitMessage(LOBBY_MESSAGE_TYPE type);
	int GetMessageType();
	int getType() { return GetMessageType(); }
	unsigned char getBaseType();
	unsigned char getSubType() { return getBaseType(); }
	unsigned char getOperType() { return getBaseType(); }
};

#endif
