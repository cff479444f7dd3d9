#ifndef KV_TESTS_ONLINE_SUPPORT_WEB_RIG_H_INCLUDED
#define KV_TESTS_ONLINE_SUPPORT_WEB_RIG_H_INCLUDED

#include "online/web/QuillonWebComponent.h"
#include "tests/online/support/OnlineTest.h"
#include "tests/online/support/RecordingObserver.h"
#include "tests/support/HttpTestServer.h"

#include <string>

namespace QLT_NS
{

//! A temporary working folder and a test server, with the configuration that
//! aims this build's web components at the server: for the game's build a
//! cached server configuration read back by the configuration component, for
//! the community UI's build "oconf.bar" itself. Game id 77, service version 3.
class WebRig
{
public:
	WebRig();

	TempFolder folder;
	kvtest::HttpTestServer server;
	const std::string serviceUrl;
	RecordingObserver observer;

	//! Updates the component until it is idle; false after timeoutMs.
	bool settle(QuillonWebComponent& component, int timeoutMs = 30000);
	//! The decoded text of the server's last request.
	std::string lastRequest() const;
};

//! A web component with nothing of its own, configured like the real ones.
class TestComponent : public QuillonWebComponent
{
public:
	TestComponent();
	using QuillonWebComponent::m_http;
};

} // namespace QLT_NS

#endif
