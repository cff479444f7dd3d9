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

	static std::string le32(uint32_t v);
	static std::string le16(uint16_t v);
};

} // namespace kvtest

#endif
