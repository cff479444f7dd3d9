#ifndef VQSWF_SCRIPT_ACTION_BUFFER_H_INCLUDED
#define VQSWF_SCRIPT_ACTION_BUFFER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"
#include "swf/io/membuf.h"
#include "swf/script/decoded_actions.h"

namespace vqswf
{

class stream;
class player;
class as_environment;
class as_object;
class as_value;
struct with_stack_entry;

//! What every copy of an action block shares: its byte code, the strings of
//! its constant pool, and the code decoded when it first runs.
struct shared_code_block : public ref_counted
{
	membuf m_buffer;
	array<vq_stringi> m_dictionary;
	smart_ptr<decoded_block> m_decoded;
};

//! An action block: ActionScript 1/2 byte code as read from a movie, shared by
//! the script functions defined in it.
class action_buffer
{
public:
	action_buffer();
	action_buffer(const action_buffer& other);
	action_buffer& operator=(const action_buffer& other);
	~action_buffer();

	//! Appends records up to the end code at a record boundary; at the end of
	//! the movie data the block is closed with an end code.
	void read(stream* in);
	//! Fills the dictionary from the constant pool record at start_pc.
	void process_decl_dict(int start_pc, int stop_pc) const;

	//! Runs the whole block.
	void execute(as_environment* env) const;
	//! Runs exec_bytes bytes from start_pc; ActionReturn writes retval.
	void execute(as_environment* env, int start_pc, int exec_bytes, as_value* retval,
	             const array<with_stack_entry>& initial_with_stack, bool is_function2) const;

	//! Pushes null, then the enumerable member names of object.
	static void enumerate(as_environment* env, as_object* object);
	static as_object* load_as_plugin(player* p, const vq_string& name, const array<as_value>& params);

	//! Bytes in the block, the end action included.
	int get_length() const { return m_code->m_buffer.size(); }
	const unsigned char* get_bytes() const;
	int get_action_offset() const { return m_action_offset; }
	void set_action_offset(int offset) { m_action_offset = offset; }
	bool shares_code_with(const action_buffer& other) const { return m_code == other.m_code; }
	const array<vq_stringi>& get_dictionary() const { return m_code->m_dictionary; }
	int get_decl_dict_processed_at() const { return m_decl_dict_processed_at; }

private:
	smart_ptr<shared_code_block> m_code;
	mutable int m_decl_dict_processed_at = -1;
	int m_action_offset = 0;
};

} // namespace vqswf

#endif
