#ifndef VIDO_SCREENS_VIDO_STATE_TROPHY_H_INCLUDED
#define VIDO_SCREENS_VIDO_STATE_TROPHY_H_INCLUDED

// The trophy screen (screen 9) and the trophy record of a game.

#include "community/screens/VidoState.h"

struct TrophyInfo
{
	int id = 0;
	int points = 0;
	vido::CGLImage* icon = nullptr;
	char* name = nullptr;
	char* description = nullptr;
	char* extra = nullptr;

	TrophyInfo() = default;
	~TrophyInfo();
	TrophyInfo(const TrophyInfo&) = delete;
	TrophyInfo& operator=(const TrophyInfo&) = delete;
};

class VidoStateTrophy : public VidoState
{
public:
	explicit VidoStateTrophy(VidoStateHandler* handler) : VidoState(handler, true) {}
	int State() override { return STATE_TROPHY; }
	bool IsProcess() override { return false; }
	void SwitchState() override {}

	//! A game trophy list reply: '|'-separated records of '^'-separated id, name,
	//! description, points and a fifth text. A new array (delete[]) of count
	//! records, one more than the '|' in the reply; null and 0 for an empty reply.
	static TrophyInfo* processTrophyList(char* data, int length, int& count);
};

#endif
