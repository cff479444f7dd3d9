#include "tools/writers/MpDatagramWriter.h"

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

} // namespace kvtest
