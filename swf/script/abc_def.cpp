#include "swf/script/abc_def.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/membuf.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_definition.h"
#include "swf/script/as_3_function.h"

namespace vqswf
{

namespace
{
const uint8_t INSTANCE_PROTECTED_NS = 0x08;
const uint8_t ATTR_METADATA = 0x04;

// Every list of the file is read the same way: an element is kept only when
// it was read whole, so a count from the file never sizes more than the bytes
// that are there, and reading stops at the file's end.
template <class T>
void read_list(stream* in, abc_def* abc, array<smart_ptr<T> >* out)
{
	const int n = abc_def::read_count(in);
	for (int i = 0; i < n && !in->at_end(); ++i)
	{
		smart_ptr<T> element = new (swf::SMH_DEFAULT) T();
		element->read(in, abc);
		if (in->at_end())
			break;
		out->push_back(element);
	}
}

void read_indexes(stream* in, array<int>* out)
{
	const int n = abc_def::read_count(in);
	for (int i = 0; i < n && !in->at_end(); ++i)
	{
		const int index = static_cast<int>(in->read_vu32());
		if (in->at_end())
			break;
		out->push_back(index);
	}
}

// A pool: a count, then count - 1 entries after the implicit entry 0.
template <class T, class F>
void read_pool(stream* in, array<T>* pool, F read_entry)
{
	const int n = abc_def::read_count(in);
	if (n > 0)
		pool->resize(1);
	for (int i = 1; i < n && !in->at_end(); ++i)
	{
		const T entry = read_entry();
		if (in->at_end())
			break;
		pool->push_back(entry);
	}
}

const vq_string& empty_string()
{
	static const vq_string s_empty;
	return s_empty;
}
} // namespace

int read_vu30(int& value, const uint8_t* p)
{
	uint32_t v = p[0];
	int n = 1;
	if (v & 0x80)
	{
		v = (v & 0x7F) | static_cast<uint32_t>(p[1]) << 7;
		n = 2;
		if (v & 0x4000)
		{
			v = (v & 0x3FFF) | static_cast<uint32_t>(p[2]) << 14;
			n = 3;
			if (v & 0x200000)
			{
				v = (v & 0x1FFFFF) | static_cast<uint32_t>(p[3]) << 21;
				n = 4;
				if (v & 0x10000000)
				{
					v = (v & 0x0FFFFFFF) | static_cast<uint32_t>(p[4] & 0x0F) << 28;
					n = 5;
				}
			}
		}
	}
	value = static_cast<int>(v);
	return n;
}

int read_vu30(int& value, const uint8_t* p, const uint8_t* end)
{
	value = 0;
	if (!p || p >= end)
		return 0;
	int n = 1;
	while (n < 5 && (p[n - 1] & 0x80))
	{
		if (p + n >= end)
			return 0;
		++n;
	}
	return read_vu30(value, p);
}

int abc_def::read_count(stream* in)
{
	const int32_t n = static_cast<int32_t>(in->read_vu32());
	return n > 0 && !in->at_end() ? n : 0;
}

void abc_def::read_traits(stream* in, abc_def* abc, array<smart_ptr<traits_info> >* traits)
{
	read_list(in, abc, traits);
}

void traits_info::read(stream* in, abc_def* abc)
{
	m_name = static_cast<int>(in->read_vu32());
	const uint8_t b = in->read_u8();
	m_kind = b & 0x0F;
	m_attr = b >> 4;
	switch (m_kind)
	{
	case SLOT:
	case CONST:
		m_slot_id = static_cast<int>(in->read_vu32());
		m_index = static_cast<int>(in->read_vu32());
		m_vindex = static_cast<int>(in->read_vu32());
		if (m_vindex != 0)
			m_vkind = in->read_u8();
		break;
	case METHOD:
	case GETTER:
	case SETTER:
	case CLASS:
	case FUNCTION:
		m_slot_id = static_cast<int>(in->read_vu32());
		m_index = static_cast<int>(in->read_vu32());
		break;
	default:
		break;
	}
	if (m_attr & ATTR_METADATA)
		read_indexes(in, &m_metadata);
}

void except_info::read(stream* in, abc_def* abc)
{
	m_from = static_cast<int>(in->read_vu32());
	m_to = static_cast<int>(in->read_vu32());
	m_target = static_cast<int>(in->read_vu32());
	m_exc_type = static_cast<int>(in->read_vu32());
	m_var_name = static_cast<int>(in->read_vu32());
}

void metadata_info::read(stream* in, abc_def* abc)
{
	in->read_vu32(); // name
	const int items = abc_def::read_count(in);
	for (int i = 0; i < items && !in->at_end(); ++i)
	{
		in->read_vu32(); // key
		in->read_vu32(); // value
	}
}

void instance_info::read(stream* in, abc_def* abc)
{
	m_name = static_cast<int>(in->read_vu32());
	m_super_name = static_cast<int>(in->read_vu32());
	m_flags = in->read_u8();
	if (m_flags & INSTANCE_PROTECTED_NS)
		m_protected_ns = static_cast<int>(in->read_vu32());
	read_indexes(in, &m_interface);
	m_iinit = static_cast<int>(in->read_vu32());
	abc_def::read_traits(in, abc, &m_trait);
}

void class_info::read(stream* in, abc_def* abc)
{
	m_cinit = static_cast<int>(in->read_vu32());
	abc_def::read_traits(in, abc, &m_trait);
}

void script_info::read(stream* in, abc_def* abc)
{
	m_init = static_cast<int>(in->read_vu32());
	abc_def::read_traits(in, abc, &m_trait);
}

abc_def::abc_def(player* owner) {}

abc_def::~abc_def()
{
	m_script.resize(0);
	m_class.resize(0);
	m_instance.resize(0);
	m_metadata.resize(0);
	m_method.resize(0);
	m_multiname.resize(0);
	m_ns_set.resize(0);
	m_namespace.resize(0);
	m_string.resize(0);
	m_double.resize(0);
	m_uinteger.resize(0);
	m_integer.resize(0);
}

void abc_def::read(stream* in, movie_definition_sub* m)
{
	// The file is the rest of the tag, copied as far as the input really
	// holds it; its stream ends there, which bounds every read below.
	membuf block;
	in->read_rest_of_tag(&block);
	vq_file block_file(vq_file::memory_buffer, block.size(), block.data());
	stream block_in(&block_file, block.size());
	read_block(&block_in, m ? m->get_player() : nullptr);
}

void abc_def::read_cpool(stream* in)
{
	read_pool(in, &m_integer, [in] { return static_cast<int32_t>(in->read_vu32()); });
	read_pool(in, &m_uinteger, [in] { return in->read_vu32(); });
	read_pool(in, &m_double, [in] { return in->read_double(); });
	read_pool(in, &m_string, [in] {
		vq_string s;
		const uint32_t length = in->read_vu32();
		if (!in->at_end() && length > static_cast<uint32_t>(in->bytes_left_in_data()))
		{
			// a string that runs past the file: the file ends here
			in->set_position(in->get_data_end());
			in->read_u8();
		}
		else
			in->read_string_with_length(static_cast<int>(length), &s);
		return s;
	});
	read_pool(in, &m_namespace, [in] {
		namespac ns;
		ns.m_kind = in->read_u8();
		ns.m_name = static_cast<int>(in->read_vu32());
		return ns;
	});
	read_pool(in, &m_ns_set, [in] {
		array<int> set;
		read_indexes(in, &set);
		return set;
	});
	read_pool(in, &m_multiname, [in] {
		multiname mn;
		mn.m_kind = in->read_u8();
		switch (mn.m_kind)
		{
		case 0x07: // QName
		case 0x0D: // QNameA
			mn.m_ns = static_cast<int>(in->read_vu32());
			mn.m_name = static_cast<int>(in->read_vu32());
			break;
		case 0x0F: // RTQName
		case 0x10: // RTQNameA
			mn.m_name = static_cast<int>(in->read_vu32());
			break;
		case 0x09: // Multiname
		case 0x0E: // MultinameA
			mn.m_name = static_cast<int>(in->read_vu32());
			mn.m_ns_set = static_cast<int>(in->read_vu32());
			break;
		case 0x1B: // MultinameL
		case 0x1C: // MultinameLA
			mn.m_ns_set = static_cast<int>(in->read_vu32());
			break;
		default: // RTQNameL, RTQNameLA and unknown kinds carry nothing
			break;
		}
		return mn;
	});
}

void abc_def::read_block(stream* in, player* owner)
{
	in->read_u16(); // minor version
	in->read_u16(); // major version
	read_cpool(in);

	int n = read_count(in);
	for (int i = 0; i < n && !in->at_end(); ++i)
	{
		smart_ptr<as_3_function> f = new (swf::SMH_DEFAULT) as_3_function(this, i, owner);
		f->read(in);
		if (in->at_end())
			break;
		m_method.push_back(f);
	}
	read_list(in, this, &m_metadata);

	// instances and classes share one count
	n = read_count(in);
	for (int i = 0; i < n && !in->at_end(); ++i)
	{
		smart_ptr<instance_info> info = new (swf::SMH_DEFAULT) instance_info();
		info->read(in, this);
		if (in->at_end())
			break;
		m_instance.push_back(info);
	}
	for (int i = 0; i < m_instance.size() && !in->at_end(); ++i)
	{
		smart_ptr<class_info> info = new (swf::SMH_DEFAULT) class_info();
		info->read(in, this);
		if (in->at_end())
			break;
		m_class.push_back(info);
	}
	read_list(in, this, &m_script);

	n = read_count(in);
	for (int i = 0; i < n && !in->at_end(); ++i)
	{
		const int method = static_cast<int>(in->read_vu32());
		// a body of a method the file does not have is read and dropped
		as_3_function* f = get_method(method);
		smart_ptr<as_3_function> dropped;
		if (!f)
		{
			dropped = new (swf::SMH_DEFAULT) as_3_function(this, method, nullptr);
			f = dropped.get_ptr();
		}
		f->read_body(in);
	}
	if (in->at_end())
		log_error("abc_def: byte-code block ends before its tables\n");
}

const vq_string& abc_def::get_string(int index) const
{
	return index >= 0 && index < m_string.size() ? m_string[index] : empty_string();
}

const multiname* abc_def::get_multiname(int index) const
{
	return index >= 0 && index < m_multiname.size() ? &m_multiname[index] : nullptr;
}

const namespac* abc_def::get_namespace(int index) const
{
	return index >= 0 && index < m_namespace.size() ? &m_namespace[index] : nullptr;
}

const vq_string& abc_def::get_multiname_name(int index) const
{
	const multiname* mn = get_multiname(index);
	return mn ? get_string(mn->m_name) : empty_string();
}

as_3_function* abc_def::get_method(int index) const
{
	return index >= 0 && index < m_method.size() ? m_method[index].get_ptr() : nullptr;
}

instance_info* abc_def::get_instance(int index) const
{
	return index >= 0 && index < m_instance.size() ? m_instance[index].get_ptr() : nullptr;
}

as_function* abc_def::get_class_constructor(const vq_string& class_name) const
{
	const instance_info* info = find_instance(class_name);
	return info ? get_method(info->m_iinit) : nullptr;
}

instance_info* abc_def::find_instance(const vq_string& class_name) const { return get_instance(0); }

} // namespace vqswf
