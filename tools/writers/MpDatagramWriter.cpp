#include "tools/writers/MpDatagramWriter.h"

#include <cstring>

namespace kvtest
{

std::string MpDatagramWriter::le32(uint32_t v)
{
	std::string s(4, '\0');
	for (int i = 0; i < 4; ++i)
		s[i] = static_cast<char>(v >> (8 * i));
	return s;
}

std::string MpDatagramWriter::le16(uint16_t v)
{
	return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string MpDatagramWriter::discoveryRequest() { return le32(103209); }

std::string MpDatagramWriter::discoveryAnswer(uint16_t reserved, const std::string& name)
{
	return discoveryRequest() + le16(reserved) + name;
}

std::string MpDatagramWriter::connectionRequest(uint16_t reserved, const std::string& name) { return le16(reserved) + name; }

std::string MpDatagramWriter::ping(uint32_t counter, int32_t roundTrip)
{
	return std::string(1, '\x01') + le32(counter) + le32(static_cast<uint32_t>(roundTrip));
}

std::string MpDatagramWriter::acknowledge(uint32_t next, uint32_t ack, uint32_t bits)
{
	return std::string(1, '\x02') + le32(next) + le32(ack) + le32(bits);
}

std::string MpDatagramWriter::idRequest() { return std::string(1, '\x03'); }

std::string MpDatagramWriter::connectionId(uint8_t id) { return std::string{'\x04', static_cast<char>(id)}; }

std::string MpDatagramWriter::startMatch() { return std::string(1, '\x05'); }

std::string MpDatagramWriter::custom(const std::string& payload)
{
	return customWithLength(static_cast<uint8_t>(payload.size() + 2), payload);
}

std::string MpDatagramWriter::customWithLength(uint8_t length, const std::string& payload)
{
	return std::string{'\x06', static_cast<char>(length)} + payload;
}

std::string MpDatagramWriter::reliable(uint32_t seq, uint32_t ack, uint32_t bits, const std::string& body)
{
	return std::string(1, '\x01') + le32(seq) + le32(ack) + le32(bits) + body;
}

std::string MpDatagramWriter::unreliable(const std::string& body) { return std::string(13, '\0') + body; }

std::string MpDatagramWriter::matchSettings(int32_t matchNumber, int32_t mapIndex, int32_t matchType,
	int32_t scoreLimit, int32_t timeLimit, uint8_t flags)
{
	return std::string(1, '\x01') + le32((uint32_t)matchNumber) + le32((uint32_t)mapIndex) + le32((uint32_t)matchType) +
		le32((uint32_t)scoreLimit) + le32((uint32_t)timeLimit) + std::string(1, (char)flags);
}

std::string MpDatagramWriter::playerInfoPair(int8_t id, const std::string& name, int32_t modelId, uint8_t head)
{
	std::string field = name.substr(0, 15);
	field.resize(16, '\0');
	return std::string(1, (char)id) + field + le32((uint32_t)modelId) + std::string(1, (char)head);
}

std::string MpDatagramWriter::matchState(const MatchStats (&players)[4], int32_t timeLeft, uint8_t finished)
{
	std::string s(1, '\x03');
	for (const MatchStats& p : players)
		s += le32((uint32_t)p.team) + le32((uint32_t)p.kills) + le32((uint32_t)p.headShots) + le32((uint32_t)p.deaths);
	return s + le32((uint32_t)timeLeft) + std::string(1, (char)finished);
}

std::string MpDatagramWriter::characterRecord(int16_t x, int16_t z, int16_t yawDegrees, uint8_t floor, int16_t health10,
	uint8_t hitByte, uint8_t weaponByte)
{
	return le16((uint16_t)x) + le16((uint16_t)z) + le16((uint16_t)yawDegrees) + std::string(1, (char)floor) +
		le16((uint16_t)health10) + std::string{(char)hitByte, (char)weaponByte};
}

std::string MpDatagramWriter::matchDisconnect(uint8_t connectionId) { return std::string{'\x0b', (char)connectionId}; }

std::string MpDatagramWriter::matchHit(int8_t victim, int8_t attacker, int16_t damage10, uint8_t hitType)
{
	return std::string{'\x05', (char)victim, (char)attacker} + le16((uint16_t)damage10) + std::string(1, (char)hitType);
}

std::string MpDatagramWriter::matchRequestRespawn(int8_t id) { return std::string{'\x06', (char)id}; }

std::string MpDatagramWriter::matchRespawn(int8_t id, float x, float y, float z, float yaw)
{
	return std::string{'\x07', (char)id} + f32(x) + f32(y) + f32(z) + f32(yaw);
}

std::string MpDatagramWriter::matchConfirmRespawn(int8_t id) { return std::string{'\x08', (char)id}; }

std::string MpDatagramWriter::matchThrowGrenade(int32_t metatype, int8_t thrower, const float (&position)[3],
	const float (&velocity)[3], int32_t fuseMs)
{
	std::string s = std::string(1, '\x09') + le32((uint32_t)metatype) + std::string(1, (char)thrower);
	for (float v : position)
		s += f32(v);
	for (float v : velocity)
		s += f32(v);
	return s + le32((uint32_t)fuseMs);
}

std::string MpDatagramWriter::matchThrowRocket(int32_t metatype, int8_t shooter, const float (&position)[3],
	const float (&direction)[3])
{
	std::string s = std::string(1, '\x0a') + le32((uint32_t)metatype) + std::string(1, (char)shooter);
	for (float v : position)
		s += f32(v);
	for (float v : direction)
		s += f32(v);
	return s;
}

std::string MpDatagramWriter::f32(float v)
{
	uint32_t bits = 0;
	std::memcpy(&bits, &v, 4);
	return le32(bits);
}

} // namespace kvtest
