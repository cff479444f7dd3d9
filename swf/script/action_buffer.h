#ifndef VQSWF_SCRIPT_ACTION_BUFFER_H_INCLUDED
#define VQSWF_SCRIPT_ACTION_BUFFER_H_INCLUDED

#include "swf/base/ref_counted.h"
#include "swf/io/membuf.h"

namespace vqswf
{

class stream;
class as_environment;

//! The bytes of an action block, shared by the functions made over it.
struct action_bytes : public ref_counted
{
	membuf m_bytes;
};

//! An action block: a shared buffer of action records and the offset of its
//! first action other than a constant pool.
class action_buffer
{
public:
	//! Reads action records up to and including the end action, never beyond
	//! the end of the tag being read.
	void read(stream* in);
	void execute(as_environment* env) const;

	//! Bytes in the block, the end action included.
	int get_length() const { return m_buffer ? m_buffer->m_bytes.size() : 0; }
	const unsigned char* get_bytes() const;
	int get_action_offset() const { return m_action_offset; }
	void set_action_offset(int offset) { m_action_offset = offset; }

private:
	smart_ptr<action_bytes> m_buffer;
	int m_action_offset = -1;
};

} // namespace vqswf

#endif
