#include "swf/builtins/as_xmlsock.h"

#include "swf/builtins/as_builtins.h"
#include "swf/builtins/stream_socket.h"
#include "swf/playback/root.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"

namespace vqswf
{

namespace
{
as_xmlsock* this_socket(const fn_call& fn) { return static_cast<as_xmlsock*>(this_of_class(fn, CLASS_AS_XMLSOCK)); }
} // namespace

as_xmlsock::as_xmlsock(player* owner)
    : as_object(owner)
{
	builtin_member("connect", as_value(as_xmlsock_connect));
	builtin_member("close", as_value(as_xmlsock_close));
	builtin_member("send", as_value(as_xmlsock_send));
}

as_xmlsock::~as_xmlsock()
{
	close();
	delete m_connection;
	delete m_provider;
}

void as_xmlsock::set_provider(socket_provider* provider)
{
	if (provider == m_provider)
		return;
	delete m_provider;
	m_provider = provider;
}

void as_xmlsock::call_handler(const char* name, const as_value* arg)
{
	as_value handler;
	if (!get_member(name, &handler) || !handler.is_function())
		return;
	smart_ptr<as_object> self(this);
	as_environment env(get_player());
	if (arg)
		env.push(*arg);
	// handlers run without this (the number 0)
	call_method(handler, &env, as_value(0), arg ? 1 : 0, env.get_stack_size() - 1);
}

bool as_xmlsock::connect(const char* host, int port)
{
	// a new connection replaces (and ends) the one before
	stream_socket* connection = m_provider ? m_provider->connect(host, port) : nullptr;
	delete m_connection;
	m_connection = connection;
	const as_value connected(connection != nullptr);
	call_handler("onConnect", &connected);
	if (m_connection)
		if (root* r = get_root())
			r->get_listener().add(this);
	return m_connection != nullptr;
}

void as_xmlsock::send(const as_value& data)
{
	if (!m_connection)
		return;
	const vq_string text = data.to_vq_string();
	m_connection->write(text.c_str(), text.size(), 1.0f);
}

void as_xmlsock::close()
{
	if (root* r = get_root())
		r->get_listener().remove(this);
}

void as_xmlsock::advance(float)
{
	if (!m_connection || !m_connection->has_input())
		return;
	smart_ptr<as_object> self(this);
	vq_string line;
	m_connection->read_line(&line, kMaxLine, 1.0f);
	if (line.size() == 0)
	{
		close();
		call_handler("onClose", nullptr);
		return;
	}
	const as_value text(line);
	call_handler("onData", &text);
}

void as_global_xmlsock_ctor(const fn_call& fn)
{
	smart_ptr<as_xmlsock> socket = new (swf::SMH_DEFAULT) as_xmlsock(fn.get_player());
	if (fn.result)
		fn.result->set_as_object(socket.get_ptr());
}

void as_xmlsock_connect(const fn_call& fn)
{
	as_xmlsock* socket = this_socket(fn);
	bool connected = false;
	if (socket && fn.nargs == 2)
	{
		smart_ptr<as_object> hold(socket);
		const vq_string host = fn.arg_text(0);
		connected = socket->connect(host.c_str(), truncate_to_int(fn.arg(1).to_number()));
	}
	if (fn.result)
		fn.result->set_bool(connected);
}

void as_xmlsock_send(const fn_call& fn)
{
	as_xmlsock* socket = this_socket(fn);
	if (socket && fn.nargs == 1)
		socket->send(fn.arg(0));
}

void as_xmlsock_close(const fn_call& fn)
{
	if (as_xmlsock* socket = this_socket(fn))
		socket->close();
}

} // namespace vqswf
