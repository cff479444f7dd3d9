#include "game/net/CLobbyMessage.h"

void CLobbyMessage::InitMessage(LOBBY_MESSAGE_TYPE type)
{
	addByte(1);
	addByte(2);
	addInt(type);
}

int CLobbyMessage::GetMessageType()
{
	int type;
	getInt(type);
	return type;
}

unsigned char CLobbyMessage::getBaseType()
{
	unsigned char b;
	getByte(b);
	return b;
}
