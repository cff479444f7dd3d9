// Bytes as URL-encoded form text: decoded into a LoadVars object's values and
// by url_decode alone, then encoded again; decoding that text must give the
// same values.
#include "swf/base/vq_string.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_loadvars.h"
#include "swf/builtins/url_coding.h"
#include "swf/playback/player.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace vqswf;

namespace
{
void quiet(bool, const char*) {}

vq_string textOf(const uint8_t* data, size_t size)
{
	vq_string text;
	text.resize(static_cast<int>(size));
	if (size)
		std::memcpy(text.get_buffer(), data, size);
	text.invalidate_hashes();
	return text;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	register_log_callback(quiet);
	// texts hold no zero byte: the player's strings end there
	const size_t length = strnlen(reinterpret_cast<const char*>(data), size);
	const vq_string text = textOf(data, length);

	vq_string alone(text);
	url_decode(&alone);
	vq_string again(alone);
	url_encode(&again);
	url_decode(&again);
	if (again != alone)
		std::abort();

	smart_ptr<player> p = new player(nullptr);
	smart_ptr<as_loadvars> first = new as_loadvars(p.get_ptr());
	first->decode(text);
	smart_ptr<as_loadvars> second = new as_loadvars(p.get_ptr());
	second->decode(first->override_to_string());
	const string_hash<vq_string>& a = first->get_received_values();
	const string_hash<vq_string>& b = second->get_received_values();
	// names that decode to nothing but "=" and "&" do not survive a second
	// reading; every value read the first time does
	for (string_hash<vq_string>::iterator it = a.begin(); it != a.end(); ++it)
	{
		vq_string value;
		if (!b.get(it->first, &value) || value != it->second)
			std::abort();
	}
	if (a.size() != b.size())
		std::abort();
	return 0;
}
