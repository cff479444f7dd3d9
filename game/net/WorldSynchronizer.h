#ifndef GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED
#define GAME_NET_WORLDSYNCHRONIZER_H_INCLUDED

//! The match synchroniser of a running multiplayer level.
class WorldSynchronizer
{
public:
	void SendDisconnect() { ++DisconnectsSent; }
	//! Processes the match-settings messages while connected; the match state
	//! becomes -1 when not. True when the match state is 0 or more.
	static bool UpdateMultiplayerMatchSettings();
	//! The multiplayer maps are the worlds from FirstMapWorld on.
	static int WorldIdToMapIndex(int worldId);
	static int MapIndexToWorldId(int mapIndex);

	static constexpr int FirstMapWorld = 100;
	int DisconnectsSent = 0;
};

#endif
