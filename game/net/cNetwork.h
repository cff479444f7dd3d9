#ifndef GAME_NET_CNETWORK_H_INCLUDED
#define GAME_NET_CNETWORK_H_INCLUDED

//! The interface to a Bluetooth peer network. There is none on this system: its
//! operations report success and do nothing, and nothing calls the callbacks.
class cNetwork
{
public:
	cNetwork() : m_first(0), m_second(0) {}
	cNetwork(int first, int second, bool) : m_first(first), m_second(second) {}
	virtual ~cNetwork() {}

	virtual void ReceiveData(char* data, int length, unsigned int peerId) = 0;
	virtual void ConnectionStateChanged(int state, void* data, int extra) = 0;

	//! 0 means sent.
	int SendData(char* data, int length, unsigned int peerId, bool reliable);
	int AcceptConnection(unsigned int peerId);
	void GetDisplayName(unsigned int peerId, char* name);

	int m_first;
	int m_second;
};

#endif
