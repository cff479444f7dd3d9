// HUD message texts from the input: a format (the string tables' match and
// feed texts) and a name from the network, split at the first zero byte.
// Checks what the message writers promise: a text is formatted only when its
// conversions take the arguments given, the result always ends inside its
// buffer, and a feed line's names are at most 15 bytes, cut between characters.
#include "game/hud/MenuKillMessage.h"
#include "game/text/CheckedFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
void check(const char* out, size_t size)
{
	if (std::memchr(out, 0, size) == nullptr)
		std::abort();
}

// A name is a prefix of its source of at most 15 bytes, never cut inside a character.
void checkName(const char* name, const std::string& source)
{
	const size_t n = std::strlen(name);
	if (n > 15 || source.compare(0, n, name) != 0)
		std::abort();
	if (n == source.size() || n == 0)
		return;
	// cut before the lead byte of the character that did not fit
	if (((unsigned char)source[n] & 0xC0) == 0x80)
		std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string bytes((const char*)data, size);
	const size_t zero = bytes.find('\0');
	const std::string format = bytes.substr(0, zero);
	const std::string name = zero == std::string::npos ? std::string() : bytes.substr(zero + 1);
	const std::string cName = name.substr(0, name.find('\0'));

	char out[256];
	CheckedFormat(out, sizeof(out), format.c_str(), "s", cName.c_str());
	check(out, sizeof(out));
	CheckedFormat(out, sizeof(out), format.c_str(), "dd", 3, -4);
	check(out, sizeof(out));
	CheckedFormat(out, sizeof(out), format.c_str(), "sddd", cName.c_str(), 9, 2, 5);
	check(out, sizeof(out));
	CheckedFormat(out, sizeof(out), format.c_str(), "dsd", 5, cName.c_str(), 9);
	check(out, sizeof(out));
	char tiny[4];
	CheckedFormat(tiny, sizeof(tiny), format.c_str(), "s", cName.c_str());
	check(tiny, sizeof(tiny));

	KillMessage line(cName.c_str(), format.c_str(), (int)size - 3);
	checkName(line.killer, cName);
	checkName(line.victim, format);
	return 0;
}
