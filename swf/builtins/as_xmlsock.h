#ifndef VQSWF_BUILTINS_AS_XMLSOCK_H_INCLUDED
#define VQSWF_BUILTINS_AS_XMLSOCK_H_INCLUDED

#include "swf/script/as_object.h"

namespace vqswf
{

class socket_provider;
class stream_socket;

//! A line connection to a host: each line received goes to "onData", one
//! per frame, while the object is in its root's per-frame list.
class as_xmlsock : public as_object
{
public:
	//! The longest line read at once.
	static const int kMaxLine = 102400;

	explicit as_xmlsock(player* owner);
	~as_xmlsock() override;

	bool is(int class_id) const override { return class_id == CLASS_AS_XMLSOCK || as_object::is(class_id); }
	void advance(float delta_seconds) override;

	//! Takes the provider that connect goes through (owned).
	void set_provider(socket_provider* provider);
	bool connect(const char* host, int port);
	void send(const as_value& data);
	void close();

private:
	void call_handler(const char* name, const as_value* arg);

	socket_provider* m_provider = nullptr;
	stream_socket* m_connection = nullptr;
};

void as_global_xmlsock_ctor(const fn_call& fn);
void as_xmlsock_connect(const fn_call& fn);
void as_xmlsock_send(const fn_call& fn);
void as_xmlsock_close(const fn_call& fn);

} // namespace vqswf

#endif
