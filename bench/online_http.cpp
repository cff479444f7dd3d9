// GET requests of the online client beside libcurl (connection reuse off), one
// new connection per request, against the same local HTTP server answering a
// 2 KiB body. The client is polled in a tight loop that yields the processor
// between polls (libcurl waits in poll() instead): a loop that never yields keeps
// the client's own connect thread off a busy machine's processors. Times are
// wall-clock: the client connects on a thread of its own.
//
// With --parse=N the program instead reads N times a 2 KiB reply through the
// transaction's states and the component's reply reader, without a network, for
// counting instructions under callgrind:
//   valgrind --tool=callgrind bench_online_http --parse=1
//   valgrind --tool=callgrind bench_online_http --parse=1001
// (the difference of the two totals over 1000 is the cost of one reply).
#include "bench/support/RatioReporter.h"
#include "online/net/CRiruSocket.h"
#include "online/port/QuillonDebug.h"
#include "online/web/QuillonHttp.h"
#include "online/web/QuillonWebComponent.h"
#include "tests/online/support/MemorySocket.h"
#include "tests/online/support/QuietObserver.h"
#include "tests/support/HttpTestServer.h"

#include <curl/curl.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const std::string& replyBody()
{
	static const std::string body = [] {
		std::string s = "f|15|r|s|";
		for (int i = 0; s.size() < 2048; ++i)
			s += "key" + std::to_string(i) + "|value" + std::to_string(i * 31) + "|";
		s.resize(2048);
		return s;
	}();
	return body;
}

kvtest::HttpTestServer& server()
{
	static kvtest::HttpTestServer s;
	static const bool scripted = [] {
		s.setDefault(kvtest::HttpReply(replyBody()));
		return true;
	}();
	(void)scripted;
	return s;
}

const char kQuery[] = "b=ZJ1wEZJ3ljKiMq4lhQ1wAYF";

void getQuillon(benchmark::State& state)
{
	const std::string host = server().hostAndPort();
	const std::string url = server().url("/svc/ws.php");
	QuillonHttp http(host.c_str(), "3", "/svc/ws.php");
	for (auto _ : state)
	{
		http.sendByGet(url.c_str(), kQuery);
		while (http.IsInProgress())
		{
			http.UpdateRequest();
			sched_yield();
		}
		if (http.IsErrorOccurred() || http.GetResponseLen() != 2048)
			state.SkipWithError("no reply");
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

size_t discard(char*, size_t size, size_t count, void* received)
{
	*static_cast<size_t*>(received) += size * count;
	return size * count;
}

void getCurl(benchmark::State& state)
{
	const std::string url = server().url("/svc/ws.php") + "?" + kQuery + "&v=3";
	CURL* curl = curl_easy_init();
	size_t received = 0;
	curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
	curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
	curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
	curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
	for (auto _ : state)
	{
		received = 0;
		if (curl_easy_perform(curl) != CURLE_OK || received != 2048)
			state.SkipWithError("no reply");
	}
	curl_easy_cleanup(curl);
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

BENCHMARK(getQuillon)->Name("get_2k/quillon")->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(getCurl)->Name("get_2k/curl")->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The reply side of one transaction, as the HTTP object keeps it.
class ReplySide : public QuillonSocketObserver
{
public:
	std::string request = "GET /svc/ws.php HTTP/1.1\r\nHost: h\r\n\r\n";
	QuillonWebComponent* component = nullptr;

	char* GetRequestData() override { return &request[0]; }
	int GetRequestLength() override { return static_cast<int>(request.size()); }
	void SetResponseData(char* data, int length) override;
	void SetResponseLen(int) override {}
};

class ParsingComponent : public QuillonWebComponent
{
public:
	ParsingComponent() { MakeHttp(nullptr); }
	void read(char* data, int length)
	{
		m_http->SetResponseData(data, length);
		OnUpdateParse();
	}
};

void ReplySide::SetResponseData(char* data, int length) { static_cast<ParsingComponent*>(component)->read(data, length); }

class CountingObserver : public QuietObserver
{
public:
	long long bytes = 0;
	void OnRequestSuccess(int, char*, int length) override { bytes += length; }
};

int parseReplies(long count)
{
	const std::string response =
		"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2048\r\n\r\n" + replyBody();
	ParsingComponent component;
	CountingObserver observer;
	component.RegisterObserver(&observer);
	ReplySide side;
	side.component = &component;
	MemorySocket socket(reinterpret_cast<const uint8_t*>(response.data()), response.size(),
		QuillonSocket::kReceiveBufferSize, -1, false, &side);
	for (long i = 0; i < count; ++i)
	{
		socket.Rewind();
		socket.Start();
		while (socket.IsInProgress())
			socket.Run();
	}
	std::printf("%ld replies, %lld payload bytes\n", count, observer.bytes);
	return observer.bytes == count * static_cast<long long>(replyBody().size() - 9) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
	QL_DEBUG_SET_ENABLED(false);
	if (argc > 1 && std::strncmp(argv[1], "--parse=", 8) == 0)
		return parseReplies(std::atol(argv[1] + 8));
	CRiruSocket::Startup();
	curl_global_init(CURL_GLOBAL_DEFAULT);
	server();
	const int result = kvbench::runWithRatios(argc, argv, "quillon", true);
	curl_global_cleanup();
	return result;
}
