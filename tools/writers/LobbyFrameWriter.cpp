#include "tools/writers/LobbyFrameWriter.h"

#include <cstring>

namespace kvtest
{

LobbyFrameWriter::LobbyFrameWriter(int32_t type)
{
	u8(1);
	u8(2);
	i32(type);
}

LobbyFrameWriter& LobbyFrameWriter::u8(uint8_t v)
{
	m_body += static_cast<char>(v);
	return *this;
}

LobbyFrameWriter& LobbyFrameWriter::i16(int16_t v)
{
	const uint16_t u = static_cast<uint16_t>(v);
	u8(static_cast<uint8_t>(u >> 8));
	return u8(static_cast<uint8_t>(u));
}

LobbyFrameWriter& LobbyFrameWriter::i32(int32_t v)
{
	const uint32_t u = static_cast<uint32_t>(v);
	i16(static_cast<int16_t>(u >> 16));
	return i16(static_cast<int16_t>(u & 0xFFFF));
}

LobbyFrameWriter& LobbyFrameWriter::f32(float v)
{
	uint32_t u;
	std::memcpy(&u, &v, 4);
	for (int i = 0; i < 4; ++i)
		u8(static_cast<uint8_t>(u >> (8 * i)));
	return *this;
}

LobbyFrameWriter& LobbyFrameWriter::text(const std::string& s)
{
	i16(static_cast<int16_t>(s.size()));
	return raw(s);
}

LobbyFrameWriter& LobbyFrameWriter::raw(const std::string& bytes)
{
	m_body += bytes;
	return *this;
}

LobbyFrameWriter& LobbyFrameWriter::member(const std::string& name, const std::string& text_, uint8_t status,
	const std::string& param)
{
	text(name);
	text(text_);
	u8(status);
	return text(param);
}

LobbyFrameWriter& LobbyFrameWriter::lobby(int32_t id, const std::string& master, const std::string& second,
	const uint8_t (&bytes)[4], int32_t players, int32_t last, const std::string& params)
{
	i32(id).text(master).text(second);
	for (uint8_t b : bytes)
		u8(b);
	return i32(players).i32(last).text(params);
}

LobbyFrameWriter& LobbyFrameWriter::briefLobby(int32_t id, const std::string& master, const std::string& second,
	uint8_t a, uint8_t b)
{
	return i32(id).text(master).text(second).u8(a).u8(b);
}

std::string LobbyFrameWriter::gameServerPush(const std::string& host, int16_t tcpPort, int16_t udpPort, int32_t lobby)
{
	return LobbyFrameWriter(50).text(host).i16(tcpPort).i16(udpPort).i32(lobby).frame();
}

std::string LobbyFrameWriter::leavePush(int32_t type, const std::string& master, const std::string& leaver)
{
	return LobbyFrameWriter(type).text(master).text(leaver).frame();
}

std::string LobbyFrameWriter::memberPush(int32_t type, const std::string& name, const std::string& tag, uint8_t status,
	const std::string& param)
{
	return LobbyFrameWriter(type).member(name, tag, status, param).frame();
}

std::string LobbyFrameWriter::frame() const { return frameWithLength(static_cast<uint16_t>(m_body.size())); }

std::string LobbyFrameWriter::frameWithLength(uint16_t length) const
{
	std::string out;
	out += static_cast<char>(length >> 8);
	out += static_cast<char>(length & 0xFF);
	return out + m_body;
}

} // namespace kvtest
