#include "online/net/QuillonSocketFactory.h"

#include "online/net/CRiruSocket.h"

QUILLON_NAMESPACE_BEGIN

QuillonSocket* QuillonSocketFactory::GetSocket(const char* host, int port, QuillonSocketObserver* observer)
{
	return new CRiruSocket(host, port, observer);
}

QUILLON_NAMESPACE_END
