#ifndef VQSWF_BUILTINS_AS_LOADVARS_H_INCLUDED
#define VQSWF_BUILTINS_AS_LOADVARS_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/script/as_object.h"

namespace vqswf
{

class socket_provider;
class stream_socket;

//! Name and value texts in URL-encoded form, the headers of a request and
//! the HTTP exchanges under way.
class as_loadvars : public as_object
{
public:
	//! Longest response line read at once.
	static const int kMaxLine = 100000;
	//! Response bytes one exchange reads in one frame, so a peer cannot hold it.
	static const int kMaxBytesPerFrame = 100000;
	//! Longest response body; a longer one ends the exchange as failed.
	static const int kMaxContent = 1 << 20;

	//! One exchange: it owns its provider and connection.
	struct request_data
	{
		socket_provider* provider = nullptr;
		stream_socket* connection = nullptr;
		weak_ptr<as_loadvars> target;
		int32_t state = 0;
		int32_t status = 0;
		vq_string content;
	};

	explicit as_loadvars(player* owner);
	~as_loadvars() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_LOADVARS || as_object::is(class_id); }
	bool set_member(const vq_stringi& name, const as_value& value) override;
	bool get_member(const vq_stringi& name, as_value* value) override;
	void advance(float delta_seconds) override;

	void decode(const vq_string& text);
	vq_string override_to_string() const;
	//! False (nothing set) for a name or value holding a line break.
	bool add_header(const vq_string& name, const vq_string& value);
	// start nothing: there is no exchange behind the script methods
	bool load(const char*) { return true; }
	bool send_and_load(const char*, as_object*, const vq_string&) { return true; }

	static bool parse_url(const char* url, vq_string* host, vq_string* path);
	vq_string create_header() const;
	//! The request text; empty for another method than GET and POST, or a
	//! path holding a line break.
	vq_string create_request(const vq_string& method, const vq_string& path, bool unused = false);
	void parse_request(const vq_string& line, request_data* request);
	void parse_header(const vq_string& line, request_data* request);
	void parse_content(const vq_string& line, request_data* request);

	//! Adds an exchange in state 0 (taking the provider and connection) and
	//! enters the root's per-frame list.
	void add_request(socket_provider* provider, stream_socket* connection, as_loadvars* target);
	int get_request_count() const { return m_requests.size(); }

	const string_hash<vq_string>& get_headers() const { return m_headers; }
	const string_hash<vq_string>& get_sent_values() const { return m_sent_values; }
	const string_hash<vq_string>& get_received_values() const { return m_received_values; }

private:
	void complete(int index);

	string_hash<vq_string> m_headers;
	string_hash<vq_string> m_sent_values;
	string_hash<vq_string> m_received_values;
	array<request_data*> m_requests;
};

void as_global_loadvars_ctor(const fn_call& fn);
void as_loadvars_addrequestheader(const fn_call& fn);
void as_loadvars_decode(const fn_call& fn);
void as_loadvars_getbytesloaded(const fn_call& fn);
void as_loadvars_getbytestotal(const fn_call& fn);
void as_loadvars_load(const fn_call& fn);
void as_loadvars_send(const fn_call& fn);
void as_loadvars_sendandload(const fn_call& fn);
void as_loadvars_tostring(const fn_call& fn);

} // namespace vqswf

#endif
