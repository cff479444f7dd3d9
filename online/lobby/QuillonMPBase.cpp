#include "online/lobby/QuillonMPBase.h"

#include "online/lobby/Connection.h"
#include "online/lobby/DataPacket.h"
#include "online/lobby/QuillonMPBaseObserver.h"
#include "online/port/QuillonPort.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

QuillonMPBase::QuillonMPBase(QuillonMPBaseObserver* observer)
	: m_userName(), m_connectionState(0), m_observer(observer), m_gameId(0), m_errorText(nullptr), m_errorCode(0),
	  m_baseConnection(nullptr), m_host(nullptr), m_port(0), m_packet(nullptr), m_connectPhase(0), m_basePending(0)
{
}

QuillonMPBase::~QuillonMPBase()
{
	delete m_packet;
	delete[] m_errorText;
	delete m_baseConnection;
	delete[] m_host;
}

void QuillonMPBase::setErrMsg()
{
	delete[] m_errorText;
	m_errorText = nullptr;
	if (!m_packet)
		return;
	const int n = m_packet->getMessageLen();
	m_errorText = new char[n + 1];
	if (n > 0)
		QL_API_MEMCPY(m_errorText, m_packet->getMessageBody(), n);
	m_errorText[n] = 0;
}

void QuillonMPBase::mpSendEstablishConnection()
{
	if (mpIsConnected())
	{
		m_errorCode = 0;
		if (m_observer)
			m_observer->OnMPEstablishConnectionSuccess();
		return;
	}
	if (m_baseConnection)
	{
		mpDisconnect();
		m_baseConnection->disconnect();
		delete m_baseConnection;
	}
	m_errorCode = -1;
	m_baseConnection = new Connection(m_host, m_port);
	m_baseConnection->setName(m_userName);
	m_connectPhase = 1;
}

void QuillonMPBase::mpSendDisconnect()
{
	if (!m_baseConnection)
		return;
	if (!m_baseConnection->isConnected())
	{
		mpDisconnect();
		m_errorCode = 0;
		if (m_observer)
			m_observer->OnMPDisconnectSuccess();
		return;
	}
	m_errorCode = -1;
	m_baseConnection->sendFinishConnectionPackage();
	m_baseConnection->setBaseRequestTime(QL_API_GET_TIME());
	m_basePending = 1;
}

void QuillonMPBase::mpSendLogin(char* nickname)
{
	if (!mpIsConnected() || mpIsLoggedIn() || !m_baseConnection)
	{
		m_errorCode = 0;
		if (m_observer)
			m_observer->OnMPLoginSuccess(nullptr);
		return;
	}
	char buffer[2049] = {};
	if (nickname)
		QL_API_STRNCPY(buffer, nickname, sizeof buffer - 1);
	m_errorCode = -1;
	m_baseConnection->sendLoginPackage(buffer);
	m_basePending = 1;
	m_baseConnection->setBaseRequestTime(QL_API_GET_TIME());
}

QUILLON_NAMESPACE_END
