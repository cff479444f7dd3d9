// Reply bodies through the reply readers of the configuration and login
// components. The first byte picks the component, the function id, the kind and
// the status of the reply header; the rest is the payload.

#include "fuzz/online/OnlineHarness.h"
#include "fuzz/online/FuzzSetup.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonLogin.h"
#include "tests/online/support/QuietObserver.h"

#include <string>

#if QUILLON_VIDO
using namespace vido;
#endif

namespace
{
// Reads every byte it is handed, so that the sanitizers see a payload that
// runs past its buffer.
class TouchingObserver : public QuietObserver
{
public:
	unsigned sum = 0;
	void OnRequestSuccess(int fid, char* data, int length) override
	{
		for (int i = 0; data && i < length; ++i)
			sum += static_cast<unsigned char>(data[i]);
	}
};

// Hands a reply to a component as its HTTP object would, then lets it read it.
template <class Component>
class Fed : public Component
{
public:
	using Component::Component;
	void feed(std::string& reply)
	{
		this->m_http->SetResponseData(&reply[0], static_cast<int>(reply.size()));
		this->OnUpdateParse();
	}
};
} // namespace

void QLFUZZ_NS::WebReply(const uint8_t* data, size_t size)
{
	if (size == 0)
		return;
	InFolder folder;
	static TouchingObserver observer;
	static Fed<QuillonLogin>* login = [] {
		auto* c = new Fed<QuillonLogin>();
		c->RegisterObserver(&observer);
		return c;
	}();
#if !QUILLON_VIDO
	static Fed<QuillonSereverConfig>* config = [] {
		auto* c = new Fed<QuillonSereverConfig>("1.1.0");
		c->RegisterObserver(&observer);
		return c;
	}();
#endif
	static const int fids[] = {1, 15, 16, 17, 83, 95, 98, 107, 108, 2, 113, 0};
	const uint8_t pick = data[0];
	std::string reply;
	if (!(pick & 0x40))
	{
		reply = (pick & 0x80) ? "g|" : "f|";
		reply += std::to_string(fids[(pick >> 2) % (sizeof(fids) / sizeof(fids[0]))]);
		reply += (pick & 2) ? "|r|e|" : "|r|s|";
	}
	reply.append(reinterpret_cast<const char*>(data + 1), size - 1);
#if !QUILLON_VIDO
	if (pick & 1)
	{
		QuillonSereverConfig::ResetForTests();
		config->feed(reply);
		return;
	}
#endif
	login->feed(reply);
}
