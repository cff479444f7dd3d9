#ifndef GAME_NET_CWLANRIRUPRE_H_INCLUDED
#define GAME_NET_CWLANRIRUPRE_H_INCLUDED

//! The multiplayer datagram transport, as far as the application shell drives it.
class Comms
{
public:
	static constexpr int HostSize = 64;

	virtual ~Comms();
	virtual void update();
	virtual void DiscoverServers();
	virtual void StartServer(bool announce);
	virtual void StartClient();
	virtual const char* GetLocalDeviceName();

	void ResetQueue() { Queued = 0; }
	int GetConnectionId() const { return ConnectionId; }

	char Host[HostSize] = {};
	unsigned short Port = 0;
	bool Hosting = false;
	bool Connected = false;
	int ConnectionId = -1;
	int Queued = 0;
	int Updates = 0;
	bool Discovering = false;
};

//! The phone's transport over the local network or a lobby-arranged host.
class CWlanRiruPre : public Comms
{
public:
	explicit CWlanRiruPre(bool lobbyMatch) : LobbyMatch(lobbyMatch) {}
	~CWlanRiruPre() override;

	bool LobbyMatch;
};

#endif
