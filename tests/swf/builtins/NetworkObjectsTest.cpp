// LoadVars with its URL coding and HTTP exchange, and XMLSocket, over
// loopback connections to servers the tests start.

#include "swf/builtins/as_loadvars.h"
#include "swf/builtins/as_xmlsock.h"
#include "swf/builtins/url_coding.h"
#include "swf/playback/player.h"
#include "swf/script/as_function.h"
#include "swf/script/script_limits.h"
#include "tests/support/LineTestServer.h"
#include "tests/swf/support/PosixSockets.h"
#include "tests/swf/support/ScriptExpr.h"
#include "tests/swf/support/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <uriparser/Uri.h>

using namespace kvtest;
using namespace kvtest::expr;
using vqswf::as_value;
using vqswf::smart_ptr;
using vqswf::vq_string;

namespace
{
std::string encode(const std::string& text)
{
	vq_string s(text.c_str());
	vqswf::url_encode(&s);
	return s.c_str();
}

std::string decode(const std::string& text)
{
	vq_string s(text.c_str());
	vqswf::url_decode(&s);
	return s.c_str();
}

// handlers that trace what they receive, as the movie's variables h_<name>
const Code kHandlers =
    set("h_status", function({"s"}, trace(str("status ") + var("s") + Code{SwfAsm().add2().bytes(false)}))) +
    set("h_load", function({"ok"}, trace(str("load ") + var("ok") + Code{SwfAsm().add2().bytes(false)}))) +
    set("h_data", function({"d"}, trace(str("data ") + var("d") + Code{SwfAsm().add2().bytes(false)}))) +
    set("h_connect", function({"ok"}, trace(str("connect ") + var("ok") + Code{SwfAsm().add2().bytes(false)}))) +
    set("h_close", function({}, trace(str("close"))));

smart_ptr<vqswf::as_loadvars> loadVars(ScriptMovie& m)
{
	smart_ptr<vqswf::as_loadvars> lv = new (swf::SMH_DEFAULT) vqswf::as_loadvars(m.Files.Player.get_ptr());
	lv->set_member("onHttpStatus", m.var("h_status"));
	lv->set_member("onLoad", m.var("h_load"));
	lv->set_member("onData", m.var("h_data"));
	return lv;
}

// advances the movie until the object has no exchange left (or 5 s pass)
void runExchange(ScriptMovie& m, vqswf::as_loadvars* lv)
{
	for (int i = 0; i < 500 && lv->get_request_count() > 0; ++i)
	{
		m.Root->advance(0.01f, false);
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
}

std::string text(const vq_string& s) { return s.c_str(); }
} // namespace

TEST(UrlCoding, EncodesAndDecodesAsSpecified)
{
	EXPECT_EQ(encode("\xc3\xa9"), "%c3%a9");
	EXPECT_EQ(encode("a/b c"), "a%2fb%20c");
	EXPECT_EQ(encode("-_.;!*()'"), "-_.;!*()'");
	EXPECT_EQ(encode("$&+,/:=?@ \"<>#%{}|\\^~[]`"),
	          "%24%26%2b%2c%2f%3a%3d%3f%40%20%22%3c%3e%23%25%7b%7d%7c%5c%5e%7e%5b%5d%60");
	EXPECT_EQ(decode("%41%4a"), "AJ");
	EXPECT_EQ(decode("%4G"), "%4G");
	EXPECT_EQ(decode("100%"), "100%");
	EXPECT_EQ(decode("1%4"), "1%4");
	EXPECT_EQ(decode("%c3%a9"), "\xc3\xa9");
	EXPECT_EQ(decode("a%00b"), "ab");
	EXPECT_EQ(decode("a+b"), "a b");
}

TEST(UrlCoding, RandomBytesRoundTripBesideLiburiparser)
{
	std::mt19937 random(7);
	for (int round = 0; round < 200; ++round)
	{
		std::string bytes(random() % 64, '\0');
		for (char& c : bytes)
			c = static_cast<char>(1 + random() % 255);
		const std::string ours = encode(bytes);
		EXPECT_EQ(decode(ours), bytes);
		// the library reads our escapes back, and we read its
		std::string theirs(ours);
		theirs.push_back('\0');
		uriUnescapeInPlaceExA(&theirs[0], URI_FALSE, URI_BR_DONT_TOUCH);
		EXPECT_EQ(std::string(theirs.c_str()), bytes);
		std::vector<char> escaped(bytes.size() * 6 + 1);
		uriEscapeExA(bytes.data(), bytes.data() + bytes.size(), escaped.data(), URI_FALSE, URI_FALSE);
		EXPECT_EQ(decode(escaped.data()), bytes);
	}
}

TEST(ScriptLoadVars, DecodingAssignmentAndMethods)
{
	ScriptMovie m(program(kHandlers));
	smart_ptr<vqswf::as_loadvars> lv = loadVars(m);
	struct Case
	{
		const char* text;
		std::vector<std::pair<std::string, std::string>> values;
	} cases[] = {
	    {"x=a+b%21", {{"x", "a b!"}}},
	    {"a=1&junk&b=2", {{"a", "1"}}},
	    {"&&a=1&", {{"a", "1"}}},
	    {"a=1=2", {{"a", "1=2"}}},
	    {"=5", {{"", "5"}}},
	};
	for (const Case& c : cases)
	{
		smart_ptr<vqswf::as_loadvars> one = new (swf::SMH_DEFAULT) vqswf::as_loadvars(m.Files.Player.get_ptr());
		one->decode(c.text);
		EXPECT_EQ(one->get_received_values().size(), static_cast<int>(c.values.size())) << c.text;
		for (const auto& v : c.values)
		{
			vq_string got;
			EXPECT_TRUE(one->get_received_values().get(v.first.c_str(), &got)) << c.text;
			EXPECT_EQ(text(got), v.second) << c.text;
		}
	}
	lv->decode("s=x y");
	EXPECT_EQ(text(lv->override_to_string()), "s=x%20y");
	lv->set_member("n", as_value(5));
	as_value n;
	ASSERT_TRUE(lv->get_member("n", &n));
	EXPECT_TRUE(n.is_string());
	EXPECT_EQ(text(lv->override_to_string()), "s=x%20y");
	as_value upper;
	EXPECT_FALSE(lv->get_member("S", &upper));
	as_value handler;
	lv->set_member("onload", m.var("h_load"));
	ASSERT_TRUE(lv->get_member("onLoad", &handler));
	EXPECT_TRUE(handler.is_function());
}

TEST(ScriptLoadVars, TheTextOfManyLongValuesStopsAtTheStringCap)
{
	// each space encodes as three bytes: two values of 300,000 spaces make
	// one text of 1.8 MB
	ScriptMovie m(program(kHandlers));
	smart_ptr<vqswf::as_loadvars> lv = loadVars(m);
	const std::string spaces(300000, ' ');
	lv->decode(("a=" + spaces + "&b=" + spaces).c_str());
	ASSERT_EQ(lv->get_received_values().size(), 2);
	const vq_string all = lv->override_to_string();
	EXPECT_LE(all.size(), vqswf::kMaxScriptString);
	EXPECT_EQ(all.size(), 2 + 3 * 300000);
	EXPECT_EQ(m.Log.countContaining("passes the cap"), 1);
}

TEST(ScriptLoadVars, ScriptMethodsCheckTheirArguments)
{
	const Code lv = var("lv");
	const Code script =
	    drop(method(lv, "addRequestHeader", {str("X-A"), num(7)})) +
	    drop(method(lv, "addRequestHeader", {str("X-B"), str("1")})) +
	    drop(method(lv, "addRequestHeader", {str("X-B"), str("2")})) +
	    drop(method(lv, "addRequestHeader", {str("X-C"), str("1\r\nEvil: yes")})) +
	    drop(method(lv, "addRequestHeader", {str("X-D\n"), str("1")})) + drop(method(lv, "decode", {str("a=1")})) +
	    trace(method(lv, "toString")) + trace(method(lv, "load")) + trace(method(lv, "load", {null()})) +
	    trace(method(lv, "load", {str("http://127.0.0.1/x")})) + trace(method(lv, "sendAndLoad", {str("u")})) +
	    trace(method(lv, "sendAndLoad", {str("u"), var("o")})) + trace(method(lv, "getBytesLoaded")) +
	    setMember(var("o"), "d", member(lv, "decode")) + drop(method(var("o"), "d", {str("z=1")})) +
	    setMember(var("o"), "t", member(lv, "toString")) + trace(method(var("o"), "t")) +
	    trace(method(lv, "toString"));
	ScriptMovie m(program(set("check", function({}, script))));
	smart_ptr<vqswf::as_loadvars> object = new (swf::SMH_DEFAULT) vqswf::as_loadvars(m.Files.Player.get_ptr());
	m.env()->set_variable("lv", as_value(object.get_ptr()), vqswf::array<vqswf::with_stack_entry>());
	m.env()->set_variable("o", as_value(new (swf::SMH_DEFAULT) vqswf::as_object(m.Files.Player.get_ptr())),
	                      vqswf::array<vqswf::with_stack_entry>());
	vqswf::call_method(m.env(), m.movie(), "check", nullptr, 0);
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"a=1", "false", "false", "true", "false", "true", "undefined",
	                                                 "undefined", "a=1"}));
	vq_string value;
	EXPECT_FALSE(object->get_headers().get("X-A", &value));
	ASSERT_TRUE(object->get_headers().get("X-B", &value));
	EXPECT_EQ(text(value), "2");
	EXPECT_FALSE(object->get_headers().get("X-C", &value));
	EXPECT_FALSE(object->get_headers().get("X-D\n", &value));
	EXPECT_EQ(object->get_headers().size(), 4);
}

TEST(LoadVarsExchange, UrlsAndRequestTexts)
{
	struct UrlCase
	{
		const char* url;
		bool ok;
		const char* host;
		const char* path;
	} urls[] = {{"http://example.org/a/b", true, "example.org", "/a/b"},
	            {"example.org:8080/x", true, "example.org:8080", "/x"},
	            {"http://example.org", false, "", ""},
	            {"HTTP://h/p", true, "HTTP:", "//h/p"}};
	for (const UrlCase& c : urls)
	{
		vq_string host, path;
		EXPECT_EQ(vqswf::as_loadvars::parse_url(c.url, &host, &path), c.ok) << c.url;
		if (c.ok)
		{
			EXPECT_EQ(text(host), c.host) << c.url;
			EXPECT_EQ(text(path), c.path) << c.url;
		}
	}

	MovieFiles files;
	smart_ptr<vqswf::as_loadvars> lv = new (swf::SMH_DEFAULT) vqswf::as_loadvars(files.Player.get_ptr());
	lv->set_member("a", as_value("b c"));
	const std::string get = text(lv->create_request("GET", "/p"));
	EXPECT_EQ(get.substr(0, get.find("\r\n")), "GET /p?a=b%20c HTTP/1.1");
	EXPECT_NE(get.find("\r\nUser-Agent: vqswf\r\n"), std::string::npos);
	EXPECT_EQ(get.substr(get.size() - 4), "\r\n\r\n");
	EXPECT_EQ(get.find("Content-Length"), std::string::npos);

	lv->set_member("x", as_value(1));
	const std::string body = "a=b%20c&x=1";
	const std::string bodyOther = "x=1&a=b%20c";
	lv->create_request("POST", "/p");
	const std::string post = text(lv->create_request("POST", "/p"));
	EXPECT_EQ(post.substr(0, post.find("\r\n")), "POST /p HTTP/1.1");
	EXPECT_NE(post.find("\r\nContent-Length: 11\r\n"), std::string::npos);
	EXPECT_EQ(post.find("Content-Length"), post.rfind("Content-Length"));
	const std::string sent = post.substr(post.find("\r\n\r\n") + 4);
	EXPECT_TRUE(sent == body || sent == bodyOther) << sent;

	EXPECT_EQ(text(lv->create_request("PUT", "/p")), "");
	EXPECT_EQ(text(lv->create_request("GET", "/p HTTP/1.1\r\nEvil: yes\r\nX: ")), "");
}

TEST(LoadVarsExchange, ResponsesOverLoopbackReachTheHandlers)
{
	struct Case
	{
		const char* name;
		const char* method;
		std::string reply;
		std::vector<std::string> traces;
		const char* x;
	} cases[] = {
	    {"not found", "GET", "HTTP/1.1 404 Not Found\r\nServer: t\r\n\r\nx=1\n",
	     {"status 404", "load true", "data x=1\n"}, "1"},
	    {"ok, two body lines", "POST", "HTTP/1.1 200 OK\r\n\r\nx=a+b\ny=2",
	     {"status 200", "load true", "data x=a+b\ny=2"}, "a b"},
	    {"bad status line", "GET", "garbage\r\n\r\nx=1\n", {"status 0", "load false", "data "}, nullptr},
	};
	for (const Case& c : cases)
	{
		LineTestServer server(true, c.reply);
		ScriptMovie m(program(kHandlers));
		smart_ptr<vqswf::as_loadvars> lv = loadVars(m);
		lv->set_member("q", as_value("a b"));
		PosixSocketProvider* provider = new PosixSocketProvider;
		vqswf::stream_socket* connection = provider->connect("127.0.0.1", server.port());
		ASSERT_TRUE(connection) << c.name;
		const vq_string request = lv->create_request(c.method, "/form");
		connection->write(request.c_str(), request.size(), 1.0f);
		lv->add_request(provider, connection, lv.get_ptr());
		EXPECT_EQ(m.Root->get_listener().size(), 1) << c.name;
		const std::string got = server.received();
		if (std::string(c.method) == "GET")
			EXPECT_EQ(got.substr(0, got.find("\r\n")), "GET /form?q=a%20b HTTP/1.1") << c.name;
		else
		{
			EXPECT_EQ(got.substr(got.find("\r\n\r\n")), "\r\n\r\nq=a%20b") << c.name;
			EXPECT_NE(got.find("\r\nContent-Length: 7\r\n"), std::string::npos) << c.name;
		}
		runExchange(m, lv.get_ptr());
		EXPECT_EQ(lv->get_request_count(), 0) << c.name;
		EXPECT_EQ(m.traces(), c.traces) << c.name;
		vq_string x;
		EXPECT_EQ(lv->get_received_values().get("x", &x), c.x != nullptr) << c.name;
		if (c.x)
		{
			EXPECT_EQ(text(x), c.x) << c.name;
		}
		EXPECT_EQ(m.Root->get_listener().size(), 0) << c.name;
	}
}

TEST(LoadVarsExchange, RecordsOutliveTheirTargetAndShareTheObject)
{
	ScriptMovie m(program(kHandlers));
	smart_ptr<vqswf::as_loadvars> lv = loadVars(m);
	smart_ptr<vqswf::as_loadvars> gone = loadVars(m);
	auto* first = new MemoryStreamSocket("HTTP/1.1 200 OK\r\n\r\na=1\n");
	auto* second = new MemoryStreamSocket("HTTP/1.1 200 OK\r\n\r\nb=2\n");
	lv->add_request(nullptr, first, gone.get_ptr());
	lv->add_request(nullptr, second, lv.get_ptr());
	gone = nullptr;
	m.Files.Player->clear_garbage();
	m.Root->advance(0.01f, false);
	// the first exchange ended without a target; the object stays listed
	EXPECT_TRUE(m.traces().empty());
	EXPECT_EQ(lv->get_request_count(), 1);
	EXPECT_EQ(m.Root->get_listener().size(), 1);
	m.Root->advance(0.01f, false);
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"status 200", "load true", "data b=2\n"}));
	EXPECT_EQ(m.Root->get_listener().size(), 0);

	// pending records go with their object
	smart_ptr<vqswf::as_loadvars> pending = loadVars(m);
	pending->add_request(new PosixSocketProvider, new MemoryStreamSocket(""), pending.get_ptr());
	pending = nullptr;
}

TEST(LoadVarsExchange, LongBodiesEndTheExchangeAndFramesAreBounded)
{
	ScriptMovie m(program(kHandlers));
	smart_ptr<vqswf::as_loadvars> lv = loadVars(m);
	std::string reply = "HTTP/1.1 200 OK\r\n\r\n";
	const std::string line = std::string(999, 'a') + "\n";
	while (reply.size() < (2u << 20))
		reply += line;
	auto* socket = new MemoryStreamSocket(reply);
	lv->add_request(nullptr, socket, lv.get_ptr());
	m.Root->advance(0.01f, false);
	EXPECT_LE(socket->At, static_cast<size_t>(vqswf::as_loadvars::kMaxBytesPerFrame + 1000));
	for (int i = 0; i < 40 && lv->get_request_count() > 0; ++i)
		m.Root->advance(0.01f, false);
	EXPECT_EQ(lv->get_request_count(), 0);
	ASSERT_EQ(m.traces().size(), 3u);
	EXPECT_EQ(m.traces()[1], "load false");
	EXPECT_LE(m.traces()[2].size(), static_cast<size_t>(vqswf::as_loadvars::kMaxContent + 5));
}

TEST(ScriptXmlSocket, LinesArriveOnePerFrameUntilThePeerCloses)
{
	LineTestServer server(false, "hello\nworld\n");
	ScriptMovie m(program(kHandlers));
	smart_ptr<vqswf::as_xmlsock> socket = new (swf::SMH_DEFAULT) vqswf::as_xmlsock(m.Files.Player.get_ptr());
	socket->set_member("onConnect", m.var("h_connect"));
	socket->set_member("onData", m.var("h_data"));
	socket->set_member("onClose", m.var("h_close"));
	socket->set_provider(new PosixSocketProvider);
	ASSERT_TRUE(socket->connect("127.0.0.1", server.port()));
	EXPECT_EQ(m.traces(), std::vector<std::string>{"connect true"});
	EXPECT_EQ(m.Root->get_listener().size(), 1);
	server.received(); // sent and closed
	const std::vector<std::vector<std::string>> frames = {{"data hello\n"}, {"data world\n"}, {"close"}, {}};
	for (const auto& expected : frames)
	{
		m.Log.clear();
		m.Root->advance(0.01f, false);
		EXPECT_EQ(m.traces(), expected);
	}
	EXPECT_EQ(m.Root->get_listener().size(), 0);
}

TEST(ScriptXmlSocket, SendWritesTextAndCloseStopsReading)
{
	LineTestServer server(false, "late\n", false);
	ScriptMovie m(program(kHandlers + set("check", function({}, drop(method(var("s"), "send", {num(12)})) +
	                                                              drop(method(var("s"), "send", {str("x"), str("y")})) +
	                                                              drop(method(var("s"), "close"))))));
	{
		smart_ptr<vqswf::as_xmlsock> socket = new (swf::SMH_DEFAULT) vqswf::as_xmlsock(m.Files.Player.get_ptr());
		socket->set_member("onData", m.var("h_data"));
		socket->set_member("onClose", m.var("h_close"));
		socket->set_provider(new PosixSocketProvider);
		ASSERT_TRUE(socket->connect("127.0.0.1", server.port()));
		m.env()->set_variable("s", as_value(socket.get_ptr()), vqswf::array<vqswf::with_stack_entry>());
		vqswf::call_method(m.env(), m.movie(), "check", nullptr, 0);
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		for (int i = 0; i < 3; ++i)
			m.Root->advance(0.01f, false);
		EXPECT_TRUE(m.traces().empty());
		m.env()->set_variable("s", as_value(), vqswf::array<vqswf::with_stack_entry>());
	}
	m.Files.Player->clear_garbage();
	// the connection goes with the object: the server sees the end
	EXPECT_EQ(server.received(), "12");
}

TEST(ScriptXmlSocket, FailedConnectionsAndWrongCalls)
{
	ScriptMovie m(program(kHandlers + set("check", function({}, trace(method(var("s"), "connect", {str("127.0.0.1")})) +
	                                                              trace(method(var("s"), "connect",
	                                                                           {str("127.0.0.1"), num(1e10)})) +
	                                                              setMember(var("o"), "c", member(var("s"), "connect")) +
	                                                              trace(method(var("o"), "c",
	                                                                           {str("127.0.0.1"), num(1)}))))));
	smart_ptr<vqswf::as_xmlsock> socket = new (swf::SMH_DEFAULT) vqswf::as_xmlsock(m.Files.Player.get_ptr());
	socket->set_member("onConnect", m.var("h_connect"));
	m.env()->set_variable("s", as_value(socket.get_ptr()), vqswf::array<vqswf::with_stack_entry>());
	m.env()->set_variable("o", as_value(new (swf::SMH_DEFAULT) vqswf::as_object(m.Files.Player.get_ptr())),
	                      vqswf::array<vqswf::with_stack_entry>());
	// no provider: a failed connection
	vqswf::call_method(m.env(), m.movie(), "check", nullptr, 0);
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"false", "connect false", "false", "false"}));
	// a provider that is refused (nothing listens on the port)
	m.Log.clear();
	PosixSocketProvider* provider = new PosixSocketProvider;
	socket->set_provider(provider);
	EXPECT_FALSE(socket->connect("127.0.0.1", 1));
	EXPECT_FALSE(socket->connect("10.0.0.1", 80)); // not loopback: never tried
	EXPECT_EQ(m.traces(), (std::vector<std::string>{"connect false", "connect false"}));
	EXPECT_EQ(m.Root->get_listener().size(), 0);
}
