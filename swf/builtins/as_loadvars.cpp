#include "swf/builtins/as_loadvars.h"

#include "swf/builtins/as_builtins.h"
#include "swf/builtins/stream_socket.h"
#include "swf/builtins/url_coding.h"
#include "swf/playback/root.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"
#include "swf/script/script_limits.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vqswf
{

namespace
{
as_loadvars* this_loadvars(const fn_call& fn)
{
	return static_cast<as_loadvars*>(this_of_class(fn, CLASS_AS_LOADVARS));
}

bool has_line_break(const vq_string& text) { return std::strpbrk(text.c_str(), "\r\n") != nullptr; }

vq_string encoded(const vq_string& text)
{
	vq_string out(text);
	url_encode(&out);
	return out;
}

vq_string slice(const char* from, const char* to) { return vq_string(from, static_cast<int>(to - from)); }

// "name=value" pairs joined with "&", each part URL-encoded; built in one
// growing buffer, as the player's string grows by copying
vq_string encode_pairs(const string_hash<vq_string>& table)
{
	std::string out;
	for (string_hash<vq_string>::iterator it = table.begin(); it != table.end(); ++it)
	{
		const vq_string name = encoded(it->first);
		const vq_string value = encoded(it->second);
		// encoding triples a text at most: many long members would make one
		// text past the cap, outside the storage the memory bound sees
		if (!script_text_fits(static_cast<int64_t>(out.size()) + 2 + name.size() + value.size()))
			break;
		if (!out.empty())
			out += '&';
		out += name.c_str();
		out += '=';
		out += value.c_str();
	}
	return slice(out.data(), out.data() + out.size());
}
} // namespace

as_loadvars::as_loadvars(player* owner)
    : as_object(owner)
{
	m_headers.set("Content-Type", "application/x-www-form-urlencoded");
	m_headers.set("Cache-Control", "no-cache");
	m_headers.set("User-Agent", "vqswf");
	// stored past this class's set_member, which would take them as values
	struct method
	{
		const char* name;
		as_c_function_ptr func;
	};
	static const method kMethods[] = {{"addRequestHeader", as_loadvars_addrequestheader},
	                                  {"decode", as_loadvars_decode},
	                                  {"getBytesLoaded", as_loadvars_getbytesloaded},
	                                  {"getBytesTotal", as_loadvars_getbytestotal},
	                                  {"load", as_loadvars_load},
	                                  {"send", as_loadvars_send},
	                                  {"sendAndLoad", as_loadvars_sendandload},
	                                  {"toString", as_loadvars_tostring}};
	for (const method& m : kMethods)
	{
		as_value value(m.func);
		value.set_flags(as_value::DONT_ENUM);
		as_object::set_member(m.name, value);
	}
}

as_loadvars::~as_loadvars()
{
	// pending exchanges own their connections and providers
	for (int i = 0; i < m_requests.size(); ++i)
	{
		delete m_requests[i]->connection;
		delete m_requests[i]->provider;
		delete m_requests[i];
	}
	m_requests.resize(0);
}

bool as_loadvars::set_member(const vq_stringi& name, const as_value& value)
{
	if (name == "onData" || name == "onHTTPStatus" || name == "onLoad")
		return as_object::set_member(name, value);
	m_sent_values.set(name, value.to_vq_string());
	return true;
}

bool as_loadvars::get_member(const vq_stringi& name, as_value* value)
{
	vq_string text;
	if (m_sent_values.get(name, &text) || m_received_values.get(name, &text))
	{
		value->set_vq_string(text);
		return true;
	}
	return as_object::get_member(name, value);
}

void as_loadvars::decode(const vq_string& text)
{
	const char* p = text.c_str();
	const char* const end = p + text.size();
	while (p < end)
	{
		const char* amp = static_cast<const char*>(std::memchr(p, '&', static_cast<size_t>(end - p)));
		const char* segment_end = amp ? amp : end;
		if (segment_end > p)
		{
			const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(segment_end - p)));
			if (!eq)
				return;
			vq_string name = slice(p, eq);
			vq_string value = slice(eq + 1, segment_end);
			url_decode(&name);
			url_decode(&value);
			m_received_values.set(name, value);
		}
		p = segment_end + 1;
	}
}

vq_string as_loadvars::override_to_string() const { return encode_pairs(m_received_values); }

bool as_loadvars::add_header(const vq_string& name, const vq_string& value)
{
	// a line break would start a header line of the script's choosing
	if (has_line_break(name) || has_line_break(value))
		return false;
	m_headers.set(name, value);
	return true;
}

bool as_loadvars::parse_url(const char* url, vq_string* host, vq_string* path)
{
	const char* p = url;
	if (std::strncmp(p, "http://", 7) == 0)
		p += 7;
	const char* slash = std::strchr(p, '/');
	if (!slash)
	{
		std::fprintf(stderr, "invalid url '%s'\n", url);
		return false;
	}
	*host = slice(p, slash);
	*path = slash;
	return true;
}

vq_string as_loadvars::create_header() const
{
	vq_string out;
	for (string_hash<vq_string>::iterator it = m_headers.begin(); it != m_headers.end(); ++it)
	{
		out += it->first;
		out += ": ";
		out += it->second;
		out += "\r\n";
	}
	return out;
}

vq_string as_loadvars::create_request(const vq_string& method, const vq_string& path, bool)
{
	// a line break in the path would end the request line early
	if (has_line_break(path))
		return vq_string();
	const vq_string query = encode_pairs(m_sent_values);
	vq_string out;
	if (method == "POST")
	{
		char length[16];
		std::snprintf(length, sizeof(length), "%i", query.size());
		m_headers.set("Content-Length", length);
		out += "POST ";
		out += path;
		out += " HTTP/1.1\r\n";
		out += create_header();
		out += "\r\n";
		out += query;
	}
	else if (method == "GET")
	{
		out += "GET ";
		out += path;
		out += "?";
		out += query;
		out += " HTTP/1.1\r\n";
		out += create_header();
		out += "\r\n";
	}
	return out;
}

void as_loadvars::parse_request(const vq_string& line, request_data* request)
{
	const char* space = std::strchr(line.c_str(), ' ');
	if (space && space != line.c_str())
	{
		const long status = std::strtol(space + 1, nullptr, 10);
		request->status = truncate_to_int(static_cast<double>(status));
		request->state = 1;
	}
	else
		request->state = 3;
}

void as_loadvars::parse_header(const vq_string& line, request_data* request)
{
	if (line == "\r\n")
		request->state = 2;
}

void as_loadvars::parse_content(const vq_string& line, request_data* request)
{
	// a body beyond the cap ends the exchange as failed
	if (request->content.size() + line.size() > kMaxContent)
	{
		request->state = 3;
		return;
	}
	request->content += line;
	// the line end is no part of the last value
	int length = line.size();
	while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
		--length;
	if (as_loadvars* target = request->target.get_ptr())
		target->decode(slice(line.c_str(), line.c_str() + length));
}

void as_loadvars::add_request(socket_provider* provider, stream_socket* connection, as_loadvars* target)
{
	request_data* request = new (swf::SMH_DEFAULT) request_data;
	request->provider = provider;
	request->connection = connection;
	request->target = target;
	m_requests.push_back(request);
	if (root* r = get_root())
		r->get_listener().add(this);
}

void as_loadvars::complete(int index)
{
	request_data* request = m_requests[index];
	if (as_loadvars* target = request->target.get_ptr())
	{
		smart_ptr<as_object> hold(target);
		const as_value args[3] = {as_value(request->status), as_value(request->state != 3),
		                          as_value(request->content)};
		const char* names[3] = {"onHttpStatus", "onLoad", "onData"};
		for (int i = 0; i < 3; ++i)
		{
			as_value handler;
			if (!target->get_member(names[i], &handler))
				continue;
			as_environment env(get_player());
			env.push(args[i]);
			call_method(handler, &env, as_value(target), 1, env.get_stack_size() - 1);
		}
	}
	// handlers may have run anything: find the record again
	for (int i = 0; i < m_requests.size(); ++i)
		if (m_requests[i] == request)
		{
			for (int k = i + 1; k < m_requests.size(); ++k)
				m_requests[k - 1] = m_requests[k];
			m_requests.resize(m_requests.size() - 1);
			delete request->connection;
			delete request->provider;
			delete request;
			break;
		}
	// stays listed while other exchanges wait for their answers
	if (m_requests.size() == 0)
		if (root* r = get_root())
			r->get_listener().remove(this);
}

void as_loadvars::advance(float)
{
	if (m_requests.size() == 0)
		return;
	smart_ptr<as_object> self(this);
	for (int i = 0; i < m_requests.size(); ++i)
	{
		request_data* request = m_requests[i];
		int bytes = 0;
		while (bytes < kMaxBytesPerFrame && request->connection && request->connection->has_input())
		{
			vq_string line;
			const int32_t read = request->connection->read_line(&line, kMaxLine, 0.0f);
			if (read == -1 || request->state == 3)
			{
				complete(i);
				return;
			}
			bytes += line.size() > 0 ? line.size() : 1;
			switch (request->state)
			{
			case 0:
				parse_request(line, request);
				break;
			case 1:
				parse_header(line, request);
				break;
			default:
				parse_content(line, request);
				if (request->state == 3)
				{
					complete(i);
					return;
				}
				break;
			}
		}
	}
}

void as_global_loadvars_ctor(const fn_call& fn)
{
	smart_ptr<as_loadvars> vars = new (swf::SMH_DEFAULT) as_loadvars(fn.get_player());
	if (fn.result)
		fn.result->set_as_object(vars.get_ptr());
}

void as_loadvars_addrequestheader(const fn_call& fn)
{
	as_loadvars* vars = this_loadvars(fn);
	if (vars && fn.nargs == 2 && fn.arg(0).is_string() && fn.arg(1).is_string())
		vars->add_header(fn.arg_text(0), fn.arg_text(1));
}

void as_loadvars_decode(const fn_call& fn)
{
	as_loadvars* vars = this_loadvars(fn);
	if (vars && fn.nargs >= 1)
		vars->decode(fn.arg_text(0));
}

void as_loadvars_tostring(const fn_call& fn)
{
	as_loadvars* vars = this_loadvars(fn);
	if (vars && fn.result)
		fn.result->set_vq_string(vars->override_to_string());
}

void as_loadvars_getbytesloaded(const fn_call&) {}
void as_loadvars_getbytestotal(const fn_call&) {}
void as_loadvars_send(const fn_call&) {}

void as_loadvars_load(const fn_call& fn)
{
	as_loadvars* vars = this_loadvars(fn);
	const bool ok = vars && fn.nargs >= 1 && !fn.arg(0).is_null();
	if (ok)
		vars->load(fn.arg_text(0).c_str());
	if (fn.result)
		fn.result->set_bool(ok);
}

void as_loadvars_sendandload(const fn_call& fn)
{
	as_loadvars* vars = this_loadvars(fn);
	const bool ok = vars && fn.nargs >= 2;
	if (ok)
		vars->send_and_load(fn.arg_text(0).c_str(), fn.arg(1).to_object(),
		                    fn.nargs == 3 ? fn.arg_text(2) : vq_string("POST"));
	if (fn.result)
		fn.result->set_bool(ok);
}

} // namespace vqswf
