#ifndef KV_TESTS_COMMUNITY_VIDOSCREENTEST_H_INCLUDED
#define KV_TESTS_COMMUNITY_VIDOSCREENTEST_H_INCLUDED

// The community root on headless GL with its web service on a loopback HTTP
// test server: the Login screen made the shared components; screens under test
// are pushed over it and driven frame by frame, with touches in UI points.

#include "community/graphics/Base64.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonLogin.h"
#include "tests/community/support/VidoRootTest.h"
#include "tests/support/HttpTestServer.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kvtest
{

//! Base64 of bytes, as the service sends pictures and message texts.
inline std::string b64(const std::string& bytes)
{
	char* out = nullptr;
	int length = 0;
	vido::base64_encode(bytes.data(), static_cast<int>(bytes.size()), out, length);
	std::string text(out ? out : "", out && length > 0 ? static_cast<size_t>(length) : 0);
	delete[] out;
	return text;
}

class VidoScreenTest : public VidoRootTest
{
protected:
	void SetUp() override
	{
		vido::QL_DEBUG_SET_ENABLED(false);
		VidoState::m_iKeepFailedCount = 0;
		Language = 0;
		VidoRootTest::SetUp();
		if (!R)
			return;
		Dir->write("oconf.bar", "KGI: 77\nQuillonURL: " + Http.url("/service") + "\nQLPHPVerNo: 3\n" + Chat);
		R->Update();
		ASSERT_NE(VidoState::m_gl_login, nullptr);
		VidoState::m_gl_login->SetUID("42");
	}

	//! Frames of the root until done() holds; false after timeoutMs. The limit
	//! only stops a hang: on a loaded machine software GL draws slowly.
	template <class Done> bool frames(Done done, int timeoutMs = 60000)
	{
		const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
		while (!done())
		{
			if (std::chrono::steady_clock::now() > end)
				return false;
			R->Update();
		}
		return true;
	}
	void frames(int n)
	{
		for (int i = 0; i < n; ++i)
			R->Update();
	}
	//! A finger's tap, held for some frames (the click of a menu item comes later).
	void tap(int x, int y) { fingerTap(x, y); }
	//! The decoded request texts from index from on.
	std::string requestsFrom(size_t from) const
	{
		std::string all;
		for (size_t i = from; i < Http.requestCount(); ++i)
			all += Http.decoded(i) + "\n";
		return all;
	}

	//! The function ids of the requests from index from on, in order.
	std::vector<int> functionIds(size_t from) const
	{
		std::vector<int> ids;
		for (size_t i = from; i < Http.requestCount(); ++i)
		{
			const std::string text = Http.decoded(i);
			if (text.compare(0, 2, "f|") == 0)
				ids.push_back(std::atoi(text.c_str() + 2));
		}
		return ids;
	}
	static bool exists(const std::string& path)
	{
		struct stat st;
		return stat(path.c_str(), &st) == 0;
	}

	HttpTestServer Http;
	std::string Chat;
};

} // namespace kvtest

#endif
