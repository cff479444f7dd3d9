#include "online/lobby/Connection.h"

#include "online/lobby/DefaultDataPacket.h"
#include "online/net/QuillonSocket.h"
#include "online/net/QuillonSocketFactory.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <cstring>

QUILLON_NAMESPACE_BEGIN

namespace
{
//! Longest text a one-byte length can describe.
constexpr int kByteLenMax = 255;
} // namespace

Connection::Connection(char* host, int port)
	: m_connectState(0), m_baseRequestTime(0), m_connected(false), m_recvBuffer(), m_sendBuffer(), m_socket(nullptr),
	  m_host(QL_API_STRNEW(host)), m_port(port), m_outFirst(nullptr), m_outLast(nullptr), m_inFirst(nullptr),
	  m_inLast(nullptr), m_lastSendTime(0), m_lastRequestTime(0), m_retry(nullptr), m_name(nullptr), m_bodyLength(0)
{
	m_socket = QuillonSocketFactory::GetSocket(host, port, nullptr);
}

Connection::~Connection()
{
	disconnect();
	delete[] m_host;
	delete[] m_name;
}

void Connection::setName(char* name)
{
	delete[] m_name;
	m_name = QL_API_STRNEW(name);
}

DataPacket* Connection::newPacket() { return new DefaultDataPacket(); }

void Connection::addText(DataPacket* packet, const char* text, int length)
{
	if (length < 0)
		length = 0;
	// the one-byte length cannot describe more, so the text is cut there
	if (length > kByteLenMax)
		length = kByteLenMax;
	packet->addByteLenString(text, static_cast<unsigned char>(length));
}

bool Connection::connect()
{
	switch (m_connectState)
	{
	case 0:
		if (!m_host || m_port == 0 || !m_socket)
			m_connectState = 3;
		else
			m_connectState = m_socket->CreateSocket() ? 1 : 3;
		return false;
	case 1:
		if (!m_socket)
		{
			m_connectState = 3;
			return false;
		}
		if (m_socket->ConnectByName(m_host))
		{
			m_connected = true;
			m_socket->SetNonBlockConnectState(0);
			sendEstablishConnectionPackage();
			// a failed send of the request has closed the connection and freed the socket
			if (!m_connected || !m_socket)
			{
				m_connectState = 3;
				return false;
			}
			receiveDataLen();
			m_lastSendTime = QL_API_GET_TIME();
			m_connectState = 2;
			return m_connected;
		}
		{
			// an attempt that ends between the two reads is taken up by the next call
			const int state = m_socket->GetNonBlockConnectState();
			if (state == QSOCKET_CONNECT_NONE || state == QSOCKET_CONNECT_RUNNING || state == QSOCKET_CONNECT_DONE)
				return false;
			m_connectState = 3;
			m_socket->SetNonBlockConnectState(0);
		}
		return false;
	default:
		return false;
	}
}

void Connection::destroyQueue(DataPacket*& first, DataPacket*& last)
{
	while (first)
	{
		DataPacket* next = first->getNextPacket();
		delete first;
		first = next;
	}
	last = nullptr;
}

void Connection::disconnect()
{
	m_connected = false;
	if (m_socket)
	{
		m_socket->CloseSocket();
		delete m_socket;
		m_socket = nullptr;
	}
	delete m_retry;
	m_retry = nullptr;
	destroyQueue(m_inFirst, m_inLast);
	destroyQueue(m_outFirst, m_outLast);
	std::memset(m_recvBuffer, 0, sizeof m_recvBuffer);
	std::memset(m_sendBuffer, 0, sizeof m_sendBuffer);
	m_bodyLength = 0;
	m_body.clear();
	m_body.shrink_to_fit();
	m_lastSendTime = 0;
	m_lastRequestTime = 0;
	m_baseRequestTime = 0;
}

void Connection::addOutgoingPacket(DataPacket* packet)
{
	if (!packet)
		return;
	if (!m_connected)
	{
		delete packet;
		return;
	}
	if (!m_outFirst)
	{
		m_outFirst = m_outLast = packet;
		sendData();
		return;
	}
	if (!m_outLast)
	{
		QL_DEBUG_OUT("addOutgoingPacket: Error!");
		delete packet;
		return;
	}
	m_outLast->setNextPacket(packet);
	m_outLast = packet;
}

void Connection::addIncomingPacket(DataPacket* packet)
{
	if (!packet)
		return;
	if (!m_inFirst)
	{
		m_inFirst = m_inLast = packet;
		return;
	}
	if (!m_inLast)
	{
		QL_DEBUG_OUT("addIncomingPacket: Error!");
		delete packet;
		return;
	}
	m_inLast->setNextPacket(packet);
	m_inLast = packet;
}

DataPacket* Connection::getNextIncomingPacket()
{
	DataPacket* packet = m_inFirst;
	if (!packet)
		return nullptr;
	m_inFirst = packet->getNextPacket();
	if (packet == m_inLast)
		m_inFirst = m_inLast = nullptr;
	packet->setNextPacket(nullptr);
	return packet;
}

void Connection::sendData() { sendQueued(true); }

void Connection::sendQueued(bool lengthByte)
{
	while (m_outFirst)
	{
		if (!m_connected || !m_socket)
		{
			QL_DEBUG_OUT("sendData: PPP not open, disconnect.");
			disconnect();
			return;
		}
		if (m_socket->Select(QSOCKET_SELECT_WRITE) < 0)
		{
			QL_DEBUG_OUT("sendData: select error.");
			return;
		}
		int result = 0;
		if (lengthByte)
		{
			const int length = m_outFirst->getMessageLen();
			const int n = length < kBufferSize - 1 ? length : kBufferSize - 1;
			m_sendBuffer[0] = static_cast<char>(n & 0xFF);
			if (n > 0)
				QL_API_MEMCPY(m_sendBuffer + 1, m_outFirst->getMessageBody(), n);
			result = m_socket->Send(m_sendBuffer, n + 1);
		}
		else
			result = m_socket->Send(m_outFirst->getMessageBody(), m_outFirst->getMessageLen());
		if (result < 0)
		{
			disconnect();
			return;
		}
		m_lastSendTime = QL_API_GET_TIME();
		DataPacket* sent = m_outFirst;
		m_outFirst = sent->getNextPacket();
		if (!m_outFirst)
			m_outLast = nullptr;
		delete sent;
	}
}

void Connection::collectBody(int length)
{
	if (!m_socket || m_socket->Select(QSOCKET_SELECT_READ) < 0 || !m_socket->IsReadyForRW())
		return;
	if (m_bodyLength != length || m_body.size() > static_cast<size_t>(length))
	{
		m_bodyLength = length;
		m_body.clear();
	}
	const size_t have = m_body.size();
	const int need = length - static_cast<int>(have);
	m_body.resize(static_cast<size_t>(length));
	const int got = m_socket->Recv(m_body.data() + have, need);
	QL_DEBUG_PRINTF("Recv result: %d \n", got);
	if (got == 1 && have == 0)
	{
		// no message is one byte long
		disconnect();
		return;
	}
	m_body.resize(have + static_cast<size_t>(got > 0 ? (got < need ? got : need) : 0));
	if (static_cast<int>(m_body.size()) < length)
		return;
	DataPacket* packet = newPacket();
	packet->setMessageBody(reinterpret_cast<unsigned char*>(m_body.data()), length);
	addIncomingPacket(packet);
	m_bodyLength = 0;
	m_body.clear();
	std::memset(m_recvBuffer, 0, 128);
}

void Connection::receiveData(int length) { collectBody(length); }

int Connection::receiveDataLen() { return receiveFrame(1, false); }

int Connection::receiveFrame(int lengthBytes, bool dropOnFailedRead)
{
	std::memset(m_recvBuffer, 0, 128);
	if (!m_socket)
		return 0;
	// a body announced in an earlier poll is completed before the next length
	if (m_bodyLength > 0)
	{
		receiveData(m_bodyLength);
		return 0;
	}
	const int selected = m_socket->Select(QSOCKET_SELECT_READ);
	if (selected < 0)
		return selected;
	if (!m_socket->IsReadyForRW())
		return 0;
	const int got = m_socket->Recv(m_recvBuffer, lengthBytes);
	QL_DEBUG_PRINTF("Recv result: %d \n", got);
	if (got == -1 && !dropOnFailedRead)
		return 0;
	if (got != lengthBytes)
	{
		disconnect();
		return 0;
	}
	int n = 0;
	for (int i = 0; i < lengthBytes; ++i)
		n = (n << 8) | static_cast<unsigned char>(m_recvBuffer[i]);
	// an empty frame carries no message
	if (n > 0)
		receiveData(n);
	return 0;
}

bool Connection::keepConnectionAlive()
{
	if (QL_API_GET_TIME() - m_lastSendTime <= kKeepAlivePeriod)
		return false;
	DataPacket* packet = newPacket();
	packet->addByte('g');
	packet->addByte('a');
	packet->packMessage();
	addOutgoingPacket(packet);
	return true;
}

void Connection::saveRetryData(DataPacket* packet)
{
	if (!packet)
		return;
	delete m_retry;
	m_retry = newPacket();
	m_retry->setMessageBody(reinterpret_cast<unsigned char*>(packet->getMessageBody()), packet->getMessageLen());
	m_lastRequestTime = QL_API_GET_TIME();
}

void Connection::sendRetryData()
{
	if (!m_retry)
		return;
	DataPacket* packet = newPacket();
	packet->setMessageBody(reinterpret_cast<unsigned char*>(m_retry->getMessageBody()), m_retry->getMessageLen());
	addOutgoingPacket(packet);
	m_lastRequestTime = QL_API_GET_TIME();
}

void Connection::cleanRetryData()
{
	delete m_retry;
	m_retry = nullptr;
}

void Connection::finishRequest(DataPacket* packet, bool retry)
{
	packet->packMessage();
	if (packet->getMessageLen() <= 0)
	{
		QL_DEBUG_OUT("%s: request not sent\n", className());
		delete packet;
		return;
	}
	if (retry)
		saveRetryData(packet);
	addOutgoingPacket(packet);
}

void Connection::sendEstablishConnectionPackage()
{
	const int r = QL_API_GET_RANDOM(m_name);
	QL_DEBUG_OUT("EstablishConnection random = %d\n", r);
	DataPacket* first = newPacket();
	first->addByte('s');
	first->addByte('w');
	first->addInt(r);
	addOutgoingPacket(first);
	DataPacket* second = newPacket();
	second->addByte('s');
	second->addByte('r');
	second->addInt(r);
	addOutgoingPacket(second);
	m_lastRequestTime = m_baseRequestTime = QL_API_GET_TIME();
}

void Connection::sendFinishConnectionPackage()
{
	DataPacket* packet = newPacket();
	packet->addByte('s');
	packet->addByte('x');
	addOutgoingPacket(packet);
	m_lastRequestTime = QL_API_GET_TIME();
}

DataPacket* Connection::beginLetter(unsigned char letter)
{
	DataPacket* packet = newPacket();
	packet->addByte('g');
	packet->addByte('r');
	packet->addByte(letter);
	return packet;
}

int Connection::textLength(const char* text, int max)
{
	const size_t n = text ? std::strlen(text) : 0;
	return n > static_cast<size_t>(max) ? max : static_cast<int>(n);
}

void Connection::sendLoginPackage(char* user)
{
	QL_DEBUG_OUT("%s::sendLoginPackage()\nuser=[%s]\n", className(), user);
	DataPacket* packet = beginLetter('i');
	addText(packet, user, textLength(user));
	finishRequest(packet, true);
}

void Connection::sendKickOutPlayerPackage(char* name)
{
	if (!name)
		return;
	DataPacket* packet = beginLetter('k');
	addText(packet, name, textLength(name));
	finishRequest(packet, true);
}

void Connection::sendUpdateSessionPackage(int value)
{
	DataPacket* packet = beginLetter('e');
	packet->addByte(static_cast<unsigned char>(value & 0xFF));
	finishRequest(packet, true);
}

void Connection::sendFinishGamePackage() { finishRequest(beginLetter('f'), true); }

void Connection::sendStartGamePackage() { finishRequest(beginLetter('s'), true); }

void Connection::sendListSessionsPackage(unsigned char c, int n)
{
	DataPacket* packet = beginLetter('l');
	packet->addByte(c);
	packet->addInt(n);
	finishRequest(packet, true);
}

void Connection::sendListSessionsAllPackage(unsigned char c, int n)
{
	DataPacket* packet = beginLetter('l');
	packet->addByte(c);
	packet->addInt(n);
	packet->addByte('a');
	finishRequest(packet, true);
}

void Connection::sendListSessionsByNamePackage(unsigned char c, int n, char* name)
{
	DataPacket* packet = beginLetter('l');
	packet->addByte(c);
	packet->addInt(n);
	packet->addByte('n');
	addText(packet, name, textLength(name));
	finishRequest(packet, true);
}

void Connection::sendListSessionsByDataPackage(unsigned char c, int n, char* data, int length)
{
	DataPacket* packet = beginLetter('l');
	packet->addByte(c);
	packet->addInt(n);
	packet->addByte('d');
	addText(packet, data, length);
	finishRequest(packet, true);
}

void Connection::sendLeaveSessionPackage() { finishRequest(beginLetter('q'), true); }

void Connection::sendJoinSessionPackage(char* name)
{
	DataPacket* packet = beginLetter('j');
	addText(packet, name, textLength(name));
	finishRequest(packet, true);
}

void Connection::sendQuickGamePackage() { finishRequest(beginLetter('u'), true); }

void Connection::sendCreateSessionPackage(char* name, char* data, int length)
{
	static const char blank[] = " ";
	DataPacket* packet = beginLetter('c');
	addText(packet, name, textLength(name));
	if (data)
		addText(packet, data, length);
	else
		addText(packet, blank, length > 1 ? 1 : length);
	finishRequest(packet, true);
}

QUILLON_NAMESPACE_END
