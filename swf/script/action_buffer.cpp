#include "swf/script/action_buffer.h"

#include "swf/base/vq_loadlib.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/playback/player.h"
#include "swf/script/action_codes.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_object.h"

#include <vector>

namespace vqswf
{

action_buffer::action_buffer()
    : m_code(new (swf::SMH_DEFAULT) shared_code_block())
{
}

action_buffer::action_buffer(const action_buffer& other)
    : m_code(other.m_code), m_decl_dict_processed_at(other.m_decl_dict_processed_at),
      m_action_offset(other.m_action_offset)
{
}

action_buffer& action_buffer::operator=(const action_buffer& other)
{
	m_code = other.m_code;
	m_decl_dict_processed_at = other.m_decl_dict_processed_at;
	m_action_offset = other.m_action_offset;
	return *this;
}

action_buffer::~action_buffer() {}

const unsigned char* action_buffer::get_bytes() const
{
	return static_cast<const unsigned char*>(m_code->m_buffer.data());
}

void action_buffer::read(stream* in)
{
	// gathered first and kept in one step: the buffer grows 256 bytes at a time,
	// so a byte at a time into it would copy a long block over and over
	std::vector<unsigned char> bytes;
	const int data_end = in->get_data_end();
	// blocks without an end code run on into the following tags, but never
	// past the movie data
	auto at_data_end = [&]() { return in->at_end() || in->get_position() >= data_end; };
	for (;;)
	{
		if (at_data_end())
		{
			log_error("error: action block runs past the end of the movie data\n");
			bytes.push_back(ACTION_END);
			break;
		}
		const uint8_t code = in->read_u8();
		if (m_action_offset == 0 && code != ACTION_CONSTANT_POOL)
			m_action_offset = in->get_position() - 1;
		bytes.push_back(code);
		if (code >= ACTION_FIRST_LONG)
		{
			const uint16_t length = in->read_u16();
			bytes.push_back(static_cast<unsigned char>(length & 0xFF));
			bytes.push_back(static_cast<unsigned char>(length >> 8));
			for (int i = 0; i < length && !at_data_end(); ++i)
				bytes.push_back(in->read_u8());
			continue;
		}
		if (code == ACTION_END)
			break;
	}
	m_code->m_buffer.append(bytes.data(), static_cast<int>(bytes.size()));
}

void action_buffer::process_decl_dict(int start_pc, int stop_pc) const
{
	if (m_decl_dict_processed_at == start_pc)
		return;
	if (m_decl_dict_processed_at != -1)
	{
		log_error("error: process_decl_dict(%d, %d): decl_dict was already processed at %d\n", start_pc, stop_pc,
		          m_decl_dict_processed_at);
		return;
	}
	m_decl_dict_processed_at = start_pc;
	array<vq_stringi>& dictionary = m_code->m_dictionary;
	const unsigned char* code = get_bytes();
	// the count and the strings are read inside the record only
	if (stop_pc > get_length())
		stop_pc = get_length();
	if (start_pc + 5 > stop_pc)
	{
		log_error("error: action buffer dict length exceeded\n");
		dictionary.resize(0);
		return;
	}
	const int count = code[start_pc + 3] | (code[start_pc + 4] << 8);
	dictionary.resize(count);
	int p = start_pc + 5;
	for (int k = 0; k < count; ++k)
	{
		const int begin = p;
		while (p < stop_pc && code[p] != 0)
			++p;
		if (p >= stop_pc)
		{
			log_error("error: action buffer dict length exceeded\n");
			for (int i = k; i < count; ++i)
				dictionary[i] = "<invalid>";
			return;
		}
		dictionary[k] = reinterpret_cast<const char*>(code + begin);
		// hashed once here: every push of the constant carries the hash to its lookups
		dictionary[k].get_hashi();
		++p;
	}
}

void action_buffer::execute(as_environment* env) const
{
	execute(env, 0, get_length(), nullptr, array<with_stack_entry>(), false);
}

void action_buffer::enumerate(as_environment* env, as_object* object)
{
	env->push(as_value(static_cast<as_object*>(nullptr)));
	if (object)
		object->enumerate(env);
}

as_object* action_buffer::load_as_plugin(player* p, const vq_string& name, const array<as_value>& params)
{
	hash<vq_string, vq_loadlib*>& libs = get_shared_libs();
	vq_loadlib* lib = nullptr;
	if (!libs.get(name, &lib))
	{
		lib = new (swf::SMH_DEFAULT) vq_loadlib(name.c_str());
		libs.add(name, lib);
	}
	typedef as_object* (*module_init)(player*, const array<as_value>&);
	module_init init = reinterpret_cast<module_init>(lib->get_function("vqswf_module_init"));
	return init ? init(p, params) : nullptr;
}

} // namespace vqswf
