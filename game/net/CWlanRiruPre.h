#ifndef GAME_NET_CWLANRIRUPRE_H_INCLUDED
#define GAME_NET_CWLANRIRUPRE_H_INCLUDED

#include "game/net/Comms.h"

#include <netinet/in.h>

//! The phone's transport: UDP datagrams over IPv4 on the local network (hosts
//! found by broadcast) or toward an online game server.
class CWlanRiruPre : public Comms
{
public:
	enum
	{
		MODE_IDLE = 0,
		MODE_SEARCHING = 2,
		MODE_RUNNING = 3
	};
	static constexpr unsigned short ClientPort = 17893;
	static constexpr int RecvBufferSize = 10240;
	static constexpr unsigned int ReceiveTimeout = 15000;
	static constexpr unsigned int PingInterval = 1000;
	//! How long a send waits for the socket to take a datagram.
	static constexpr int SendWaitMs = 100;
	//! Failed reads in a row that end a frame's reading.
	static constexpr int MaxFailedReads = 16;
	//! Datagrams read in one frame at most: more than a socket's default queue holds of small
	//! datagrams, so a full queue is read in one frame, while a sender faster than the reader
	//! cannot hold the frame for good.
	static constexpr int MaxReadsPerFrame = 512;
	//! The host takes this many clients.
	static constexpr int MaxJoined = 3;
	//! Datagrams taken from the socket in one call and handed out one by one.
	static constexpr int RecvBatch = 8;
	//! The host answers one address's searches at most once in this many ms.
	static constexpr unsigned int AnswerInterval = 500;

	explicit CWlanRiruPre(bool online);
	~CWlanRiruPre() override;

	bool update() override;
	bool DiscoverServers() override;
	bool StartServer(bool announce) override;
	bool StartClient() override;
	bool SendData(unsigned char* data, unsigned int length, unsigned char slot, bool reliable) override;
	char* GetLocalDeviceName() override;
	void SetLocalDeviceName(char* name) override;
	bool Connect(int slot) override;
	using Comms::Connect;
	void Disconnect(int slot) override;
	bool IsConnectionAvailable() override;
	void RemoveDevice(unsigned int slot) override;

	bool InitSocket(bool server);
	void CleanUp();
	//! The first slot below the device count whose record has this 16-byte address, or -1.
	int FindDevice(void* address);

	int m_socket;
	//! Where a client binds: port 17893 on any local address, or on the one this
	//! variable of the environment names.
	sockaddr_in m_clientAddress;
	static constexpr const char* LocalAddressVariable = "KELVARA_LOCAL_ADDRESS";
	unsigned char m_recvBuffer[RecvBufferSize];
	unsigned int m_mode;
	//! The host's answered searching phones (an empty entry has port 0): only these may join. An
	//! entry belongs to its address, never to a slot.
	sockaddr_in m_answered[MaxSlots];
	//! When each answered address last searched: on a full list the one that searched longest ago goes.
	unsigned int m_answeredTime[MaxSlots];
	//! The host's last answers: to which address, and when (an empty one has port 0).
	struct AnswerStampEntry
	{
		sockaddr_in to;
		unsigned int time;
	};
	AnswerStampEntry m_answerStamps[MaxSlots];

	// Datagrams read ahead of ReceiveFrom: one system call for up to RecvBatch
	unsigned char m_batch[RecvBatch][RecvBufferSize];
	unsigned int m_batchLength[RecvBatch];
	sockaddr_in m_batchFrom[RecvBatch];
	unsigned int m_batchCount;
	unsigned int m_batchNext;

protected:
	//! Sends bytes to an address once the socket takes them (bounded wait); 0 or errno.
	virtual int SendTo(const void* data, unsigned int length, const sockaddr_in& to);
	//! Reads one waiting datagram and its sender without waiting; the byte count,
	//! or -1 (errno set, EAGAIN when none is waiting).
	virtual long ReceiveFrom(unsigned char* buffer, unsigned int size, sockaddr_in& from);

private:
	bool UpdateSearching();
	bool UpdateRunning();
	//! Handles one datagram from outside the match on the host: a search or a connection request.
	void OnHostDatagram(const sockaddr_in& from, unsigned int length, unsigned int now);
	//! The host's answer to a search from the address, sent at most once an interval to it,
	//! which joins the answered addresses when remember is set; a failed send cleans up.
	void AnswerDiscovery(const sockaddr_in& from, bool remember);
	//! The stamp of the host's last answer to the address, or else one free or older than the
	//! interval; -1 when every stamp is another address's, of an answer within the interval.
	int AnswerStamp(const sockaddr_in& to, unsigned int now) const;
	//! A record with a copy of the address; null when there is no memory.
	static DeviceDetails* NewRecord(const sockaddr_in& from);
	static void FreeRecord(DeviceDetails* device);
	bool IsTag(const unsigned char* data, unsigned int length) const;
	unsigned int LocalNameLength() const;
};

#endif
