#include "tests/online/support/WebRig.h"

#if !QUILLON_VIDO
#include "online/web/QuillonSereverConfig.h"
#endif

namespace QLT_NS
{

WebRig::WebRig() : serviceUrl(server.url("/svc/ws.php"))
{
#if QUILLON_VIDO
	folder.write("oconf.bar", "KGI: 77\nQuillonURL: " + serviceUrl + "\nQLPHPVerNo: 3\n");
#else
	folder.write("oconf.bar", "KGI: 77\n");
	folder.write("serverConfig.sav", "QuillonURL: " + serviceUrl + "\r\ntype: 1\r\nQLPHPVerNo: 3\r\n");
	QuillonSereverConfig::ResetForTests();
	QuillonSereverConfig::SetConfigURL(server.url("/ope/ServerConfig.php").c_str());
	QuillonSereverConfig config("1.1.0");
	EXPECT_EQ(config.loadConfigFromLocal(), 1);
#endif
	observer.calls.clear();
}

bool WebRig::settle(QuillonWebComponent& component, int timeoutMs)
{
	return pollUntil([&] { component.Update(); }, [&] { return !component.IsBusy(); }, timeoutMs);
}

std::string WebRig::lastRequest() const
{
	const size_t n = server.requestCount();
	return n ? server.decoded(n - 1) : std::string("<none>");
}

TestComponent::TestComponent()
{
#if !QUILLON_VIDO
	LoadConfig();
	MakeHttp(m_version.c_str());
#endif
}

} // namespace QLT_NS
