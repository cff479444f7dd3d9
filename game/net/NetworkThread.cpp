#include "game/net/NetworkThread.h"

void NetworkThread::Start()
{
	m_active = true;
	Run();
}

int NetworkThreadRun(void* thread)
{
	if (thread)
		static_cast<NetworkThread*>(thread)->Run();
	return 0;
}
