#ifndef KV_TESTS_ONLINE_SUPPORT_COMPONENT_RIG_H_INCLUDED
#define KV_TESTS_ONLINE_SUPPORT_COMPONENT_RIG_H_INCLUDED

// A web component of the build under test aimed at the rig's server, logged in
// as user "42", with every exchange polled to its end.

#include "tests/online/support/WebRig.h"

#include <string>

namespace QLT_NS
{

template <class Component>
struct ComponentRig : WebRig
{
	Component component;

	ComponentRig()
	{
		component.RegisterObserver(&observer);
		component.SetUID("42");
	}

	//! Runs what send() asks for with reply as the service's answer; returns
	//! "GET <decoded request>", "POST <decoded request>", or "refused <fid>"
	//! when the component reported -100 and sent nothing.
	template <class Send>
	std::string exchange(const std::string& reply, Send send)
	{
		server.setDefault(kvtest::HttpReply(reply));
		const size_t before = server.requestCount();
		const size_t calls = observer.calls.size();
		const int result = send();
		if (!result)
		{
			if (server.requestCount() != before || component.IsBusy() || observer.calls.size() != calls + 1)
				return "<unexpected>";
			const std::string& last = observer.calls.back();
			return last.size() > 13 && last.compare(last.size() - 5, 5, " -100") == 0
				? "refused " + last.substr(8, last.size() - 13)
				: "<unexpected " + last + ">";
		}
		EXPECT_TRUE(settle(component));
		if (server.requestCount() == before)
			return "<none>";
		const std::string raw = server.requests().back();
		return raw.substr(0, raw.find(' ')) + " " + lastRequest();
	}

	//! Lets the component read reply as the answer to a request it did not make.
	void receive(const std::string& reply)
	{
		exchange(reply, [&] {
			char request[] = "f|1|i|77|u|42|";
			return component.SendByGet(request);
		});
	}
};

} // namespace QLT_NS

#endif
