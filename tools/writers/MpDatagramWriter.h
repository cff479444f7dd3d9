#ifndef KV_TESTS_SUPPORT_MP_DATAGRAM_WRITER_H_INCLUDED
#define KV_TESTS_SUPPORT_MP_DATAGRAM_WRITER_H_INCLUDED

// Writes the multiplayer datagrams as they travel over UDP: the transport's
// discovery and connection datagrams, and message-layer messages (a 13-byte
// header: reliable flag, then little-endian sequence number, acknowledged
// number and acknowledgement bits; then the type byte and the body). Shared by
// the multiplayer tests and the fuzz seed generators.

#include <cstdint>
#include <string>

namespace kvtest
{

class MpDatagramWriter
{
public:
	// Transport datagrams
	//! The game tag 103209 as four little-endian bytes.
	static std::string discoveryRequest();
	static std::string discoveryAnswer(uint16_t reserved, const std::string& name);
	static std::string connectionRequest(uint16_t reserved, const std::string& name);

	// Message bodies (type byte first)
	static std::string ping(uint32_t counter, int32_t roundTrip);
	static std::string acknowledge(uint32_t next, uint32_t ack, uint32_t bits);
	static std::string idRequest();
	static std::string connectionId(uint8_t id);
	static std::string startMatch();
	//! Type 6, the length byte (payload size + 2, cut to 8 bits), the payload.
	static std::string custom(const std::string& payload);
	//! Type 6 with a length byte of one's choosing.
	static std::string customWithLength(uint8_t length, const std::string& payload);

	// Whole messages
	static std::string reliable(uint32_t seq, uint32_t ack, uint32_t bits, const std::string& body);
	//! Flag 0 and twelve zero bytes, then the body.
	static std::string unreliable(const std::string& body);

	// Match payloads (type byte first, little-endian fields)
	//! Type 1: match number, map index, match type, score limit, time limit, flag bits 0-2.
	static std::string matchSettings(int32_t matchNumber, int32_t mapIndex, int32_t matchType, int32_t scoreLimit,
		int32_t timeLimit, uint8_t flags);
	//! One pair of type 2: the network id, the name in 16 bytes (cut to 15 and terminated), model id, head flag.
	static std::string playerInfoPair(int8_t id, const std::string& name, int32_t modelId, uint8_t head = 0);
	//! Team, kills, head shots and deaths of one player of a match state.
	struct MatchStats
	{
		int32_t team, kills, headShots, deaths;
	};
	//! Type 3: four players' counters, time left, finished.
	static std::string matchState(const MatchStats (&players)[4], int32_t timeLeft, uint8_t finished);
	//! A character's 11-byte sync record: position x, z, yaw, floor, health times ten, the attacker
	//! and hit byte, the weapon and flag byte.
	static std::string characterRecord(int16_t x, int16_t z, int16_t yawDegrees, uint8_t floor, int16_t health10,
		uint8_t hitByte, uint8_t weaponByte);
	//! Type 11: the sender's connection id.
	static std::string matchDisconnect(uint8_t connectionId);
	//! Type 5: victim and attacker ids, damage in tenths, hit type.
	static std::string matchHit(int8_t victim, int8_t attacker, int16_t damage10, uint8_t hitType);
	//! Types 6 and 8: one network id.
	static std::string matchRequestRespawn(int8_t id);
	static std::string matchConfirmRespawn(int8_t id);
	//! Type 7: the id, position x, y, z and yaw in radians.
	static std::string matchRespawn(int8_t id, float x, float y, float z, float yaw);
	//! Type 9: grenade metatype, thrower id, position, velocity, fuse time in ms.
	static std::string matchThrowGrenade(int32_t metatype, int8_t thrower, const float (&position)[3],
		const float (&velocity)[3], int32_t fuseMs);
	//! Type 10: rocket metatype, shooter id, position, direction.
	static std::string matchThrowRocket(int32_t metatype, int8_t shooter, const float (&position)[3],
		const float (&direction)[3]);

	static std::string le32(uint32_t v);
	static std::string le16(uint16_t v);
	static std::string f32(float v);
};

} // namespace kvtest

#endif
