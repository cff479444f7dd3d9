#ifndef ONLINE_NET_QUILLON_SOCKET_FACTORY_H_INCLUDED
#define ONLINE_NET_QUILLON_SOCKET_FACTORY_H_INCLUDED

#include "online/port/QuillonBuild.h"

QUILLON_NAMESPACE_BEGIN

class QuillonSocket;
class QuillonSocketObserver;

class QuillonSocketFactory
{
public:
	//! A new platform socket for the host and port; the caller owns it. The host
	//! is resolved at once, on the calling thread.
	static QuillonSocket* GetSocket(const char* host, int port, QuillonSocketObserver* observer);
};

QUILLON_NAMESPACE_END

#endif
