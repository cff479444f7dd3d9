#ifndef GAME_NET_NETWORKTHREAD_H_INCLUDED
#define GAME_NET_NETWORKTHREAD_H_INCLUDED

//! A thread shell that runs its work on the calling thread.
class NetworkThread
{
public:
	NetworkThread() : m_active(false), m_cancelRequested(false) {}
	virtual ~NetworkThread() {}

	virtual void Start();
	virtual void WaitStop() {}
	virtual void Run() = 0;
	virtual bool IsActive() { return m_active; }
	virtual void TryToCancel() { m_cancelRequested = true; }

	bool m_active;
	bool m_cancelRequested;
};

//! Runs the work of a non-null thread; 0.
int NetworkThreadRun(void* thread);

#endif
