#include "swf/script/abc_def.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/membuf.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/playback/player.h"
#include "swf/script/as_object.h"

namespace vqswf
{

namespace
{
// Reads from the block's tag and knows how many bytes the tag has left, so
// that no count from the block sizes an array or a loop it cannot back.
class abc_reader
{
public:
	abc_reader(stream* in, int end)
	    : m_in(in), m_end(end)
	{
	}

	bool ok() const { return m_ok && !m_in->at_end(); }
	int left() const
	{
		const int n = m_end - m_in->get_position();
		return n > 0 ? n : 0;
	}

	uint32_t u30() { return m_ok ? m_in->read_vu32() : 0; }
	uint8_t u8() { return m_ok ? m_in->read_u8() : 0; }
	uint16_t u16() { return m_ok ? m_in->read_u16() : 0; }

	//! A count of items of at least min_bytes each; 0 and a failure when the
	//! tag cannot hold them.
	int count(int min_bytes)
	{
		const uint32_t n = u30();
		if (!ok() || static_cast<int64_t>(n) * min_bytes > left())
			return fail();
		return static_cast<int>(n);
	}
	//! A pool count: the pool's size with its unused entry 0.
	int pool_count(int min_bytes)
	{
		const uint32_t n = u30();
		if (n == 0)
			return 1;
		if (!ok() || static_cast<int64_t>(n - 1) * min_bytes > left())
			return fail();
		return static_cast<int>(n);
	}

	void skip(int bytes)
	{
		if (bytes <= 0)
			return;
		if (!m_ok || bytes > left())
		{
			fail();
			return;
		}
		m_in->set_position(m_in->get_position() + bytes);
	}

	void read_string(vq_string* out)
	{
		const uint32_t size = u30();
		if (!ok() || size > static_cast<uint32_t>(left()))
		{
			fail();
			return;
		}
		m_in->read_string_with_length(static_cast<int>(size), out);
	}

	int fail()
	{
		m_ok = false;
		return 0;
	}

private:
	stream* m_in;
	int m_end;
	bool m_ok = true;
};

enum
{
	CONSTANT_QName = 0x07,
	CONSTANT_QNameA = 0x0D,
	CONSTANT_RTQName = 0x0F,
	CONSTANT_RTQNameA = 0x10,
	CONSTANT_RTQNameL = 0x11,
	CONSTANT_RTQNameLA = 0x12,
	CONSTANT_Multiname = 0x09,
	CONSTANT_MultinameA = 0x0E,
	CONSTANT_MultinameL = 0x1B,
	CONSTANT_MultinameLA = 0x1C,
	CONSTANT_TypeName = 0x1D
};

const uint8_t METHOD_HAS_OPTIONAL = 0x08;
const uint8_t METHOD_HAS_PARAM_NAMES = 0x80;
const uint8_t INSTANCE_PROTECTED_NS = 0x08;
const uint8_t ATTR_METADATA = 0x04;
} // namespace

abc_def::abc_def(player* owner)
    : m_player(owner)
{
}

abc_def::~abc_def() {}

bool abc_def::read_traits(stream* in, array<traits_info>* traits, int end)
{
	abc_reader r(in, end);
	const int n = r.count(3);
	traits->resize(n);
	for (int i = 0; i < n && r.ok(); ++i)
	{
		traits_info& t = (*traits)[i];
		t.m_name = static_cast<int>(r.u30());
		const uint8_t kind = r.u8();
		t.m_kind = kind & 0x0F;
		switch (t.m_kind)
		{
		case traits_info::SLOT:
		case traits_info::CONST:
		{
			r.u30(); // slot id
			r.u30(); // type name
			if (r.u30() != 0) // value index
				r.u8();
			break;
		}
		case traits_info::CLASS:
		case traits_info::FUNCTION:
			r.u30();
			r.u30();
			break;
		case traits_info::METHOD:
		case traits_info::GETTER:
		case traits_info::SETTER:
			r.u30(); // dispatch id
			t.m_method = static_cast<int>(r.u30());
			break;
		default:
			log_error("abc_def: unknown trait kind %d\n", t.m_kind);
			r.fail();
			break;
		}
		if ((kind >> 4) & ATTR_METADATA)
		{
			const int m = r.count(1);
			for (int k = 0; k < m; ++k)
				r.u30();
		}
	}
	return r.ok();
}

void abc_def::read(stream* in, movie_definition_sub* m)
{
	// The tables are read from the bytes the tag really holds: its length is
	// the file's word, and the counts below are weighed against what is left.
	membuf block;
	in->read_rest_of_tag(&block);
	vq_file block_file(vq_file::memory_buffer, block.size(), block.data());
	stream block_in(&block_file, block.size());
	read_block(&block_in, block.size());
}

void abc_def::read_block(stream* in, int end)
{
	abc_reader r(in, end);
	r.u16(); // minor version
	r.u16(); // major version

	// constant pools: integers, unsigned integers, doubles, strings
	int n = r.pool_count(1);
	for (int i = 1; i < n; ++i)
		r.u30();
	n = r.pool_count(1);
	for (int i = 1; i < n; ++i)
		r.u30();
	n = r.pool_count(8);
	r.skip((n - 1) * 8);
	n = r.pool_count(1);
	m_string.resize(n);
	for (int i = 1; i < n && r.ok(); ++i)
		r.read_string(&m_string[i]);

	// namespaces and namespace sets
	n = r.pool_count(2);
	for (int i = 1; i < n; ++i)
	{
		r.u8();
		r.u30();
	}
	n = r.pool_count(1);
	for (int i = 1; i < n && r.ok(); ++i)
	{
		const int k = r.count(1);
		for (int j = 0; j < k; ++j)
			r.u30();
	}

	n = r.pool_count(1);
	m_multiname.resize(n);
	for (int i = 1; i < n && r.ok(); ++i)
	{
		multiname& mn = m_multiname[i];
		mn.m_kind = r.u8();
		switch (mn.m_kind)
		{
		case CONSTANT_QName:
		case CONSTANT_QNameA:
			mn.m_ns = static_cast<int>(r.u30());
			mn.m_name = static_cast<int>(r.u30());
			break;
		case CONSTANT_RTQName:
		case CONSTANT_RTQNameA:
			mn.m_name = static_cast<int>(r.u30());
			break;
		case CONSTANT_RTQNameL:
		case CONSTANT_RTQNameLA:
			break;
		case CONSTANT_Multiname:
		case CONSTANT_MultinameA:
			mn.m_name = static_cast<int>(r.u30());
			r.u30(); // namespace set
			break;
		case CONSTANT_MultinameL:
		case CONSTANT_MultinameLA:
			r.u30();
			break;
		case CONSTANT_TypeName:
		{
			r.u30();
			const int k = r.count(1);
			for (int j = 0; j < k; ++j)
				r.u30();
			break;
		}
		default:
			log_error("abc_def: unknown multiname kind 0x%02X\n", mn.m_kind);
			r.fail();
			break;
		}
	}

	// methods: one script object each, for the traits that name them
	n = r.count(4);
	m_method.resize(n);
	for (int i = 0; i < n && r.ok(); ++i)
	{
		const int params = r.count(1);
		r.u30(); // return type
		for (int j = 0; j < params; ++j)
			r.u30();
		r.u30(); // name
		const uint8_t flags = r.u8();
		if (flags & METHOD_HAS_OPTIONAL)
		{
			const int options = r.count(2);
			for (int j = 0; j < options; ++j)
			{
				r.u30();
				r.u8();
			}
		}
		if (flags & METHOD_HAS_PARAM_NAMES)
			for (int j = 0; j < params; ++j)
				r.u30();
		m_method[i] = new (swf::SMH_DEFAULT) as_object(m_player.get_ptr());
	}

	// metadata
	n = r.count(2);
	for (int i = 0; i < n && r.ok(); ++i)
	{
		r.u30();
		const int items = r.count(2);
		for (int j = 0; j < items; ++j)
		{
			r.u30();
			r.u30();
		}
	}

	// instances, then the classes and scripts, whose traits are read and dropped
	const int classes = r.count(6);
	m_instance.resize(classes);
	for (int i = 0; i < classes && r.ok(); ++i)
	{
		instance_info& info = m_instance[i];
		info.m_name = static_cast<int>(r.u30());
		info.m_super_name = static_cast<int>(r.u30());
		const uint8_t flags = r.u8();
		if (flags & INSTANCE_PROTECTED_NS)
			r.u30();
		const int interfaces = r.count(1);
		for (int j = 0; j < interfaces; ++j)
			r.u30();
		r.u30(); // instance initialiser
		if (r.ok() && !read_traits(in, &info.m_trait, end))
			r.fail();
	}
	array<traits_info> dropped;
	for (int i = 0; i < classes && r.ok(); ++i)
	{
		r.u30(); // class initialiser
		if (r.ok() && !read_traits(in, &dropped, end))
			r.fail();
	}
	n = r.count(2);
	for (int i = 0; i < n && r.ok(); ++i)
	{
		r.u30(); // script initialiser
		if (r.ok() && !read_traits(in, &dropped, end))
			r.fail();
	}

	// method bodies: the code is skipped by its length
	n = r.count(7);
	for (int i = 0; i < n && r.ok(); ++i)
	{
		for (int j = 0; j < 5; ++j)
			r.u30();
		const int code_length = r.count(1);
		r.skip(code_length);
		const int exceptions = r.count(5);
		for (int j = 0; j < exceptions * 5; ++j)
			r.u30();
		if (r.ok() && !read_traits(in, &dropped, end))
			r.fail();
	}
	if (!r.ok())
		log_error("abc_def: byte-code block ends before its tables\n");
}

const vq_string* abc_def::get_string(int index) const
{
	return index >= 0 && index < m_string.size() ? &m_string[index] : nullptr;
}

const multiname* abc_def::get_multiname(int index) const
{
	return index >= 0 && index < m_multiname.size() ? &m_multiname[index] : nullptr;
}

as_object* abc_def::get_method(int index) const
{
	return index >= 0 && index < m_method.size() ? m_method[index].get_ptr() : nullptr;
}

const instance_info* abc_def::get_instance(int index) const
{
	return index >= 0 && index < m_instance.size() ? &m_instance[index] : nullptr;
}

as_function* abc_def::get_class_constructor(const vq_string& class_name) const
{
	// classes are made by the interpreter, which runs nothing yet
	return nullptr;
}

} // namespace vqswf
