#ifndef KV_TESTS_SUPPORT_LOBBY_FRAME_WRITER_H_INCLUDED
#define KV_TESTS_SUPPORT_LOBBY_FRAME_WRITER_H_INCLUDED

// Writes lobby frames as they travel over TCP: a 16-bit big-endian length of
// the rest, the bytes 1 and 2, a 32-bit big-endian message type, then fields
// (integers big-endian, floats little-endian, texts and blobs with a 16-bit
// big-endian length). Shared by the lobby tests, the test server, the fuzz seed
// generator and the benchmark.

#include <cstdint>
#include <string>

namespace kvtest
{

class LobbyFrameWriter
{
public:
	//! A message of the given type; its header bytes are written at once.
	explicit LobbyFrameWriter(int32_t type);
	//! A message without the header bytes (raw fields only).
	LobbyFrameWriter() = default;

	LobbyFrameWriter& u8(uint8_t v);
	LobbyFrameWriter& i16(int16_t v);
	LobbyFrameWriter& i32(int32_t v);
	LobbyFrameWriter& f32(float v);
	//! 16-bit length, then the bytes.
	LobbyFrameWriter& text(const std::string& s);
	LobbyFrameWriter& raw(const std::string& bytes);

	//! The message (no length).
	const std::string& message() const { return m_body; }
	//! The frame: the 16-bit length of the message, then the message. The length
	//! is the message's size cut to 16 bits unless one is given.
	std::string frame() const;
	std::string frameWithLength(uint16_t length) const;

	//! A reply frame: the type and the 32-bit result code.
	static std::string reply(int32_t type, int32_t code) { return LobbyFrameWriter(type).i32(code).frame(); }
	//! A member record: name, text, status byte, parameter text.
	LobbyFrameWriter& member(const std::string& name, const std::string& text, uint8_t status, const std::string& param);

	//! A room of a list reply with game parameters: id, master name, second
	//! text, four bytes, players, last value, then the parameters as a blob.
	LobbyFrameWriter& lobby(int32_t id, const std::string& master, const std::string& second, const uint8_t (&bytes)[4],
		int32_t players, int32_t last, const std::string& params);
	//! A room of the by-name and by-friend replies: id, two texts, two bytes.
	LobbyFrameWriter& briefLobby(int32_t id, const std::string& master, const std::string& second, uint8_t a, uint8_t b);
	//! A push frame naming the game server of a launched lobby: host, TCP and UDP ports, lobby id.
	static std::string gameServerPush(const std::string& host, int16_t tcpPort, int16_t udpPort, int32_t lobby);
	//! A leave (21) or kick-out (32) push frame: the new master's name, then the leaver's.
	static std::string leavePush(int32_t type, const std::string& master, const std::string& leaver);
	//! A member push frame (17, 18, 47): one member record.
	static std::string memberPush(int32_t type, const std::string& name, const std::string& tag, uint8_t status,
		const std::string& param);

private:
	std::string m_body;
};

} // namespace kvtest

#endif
