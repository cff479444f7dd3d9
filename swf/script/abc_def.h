#ifndef VQSWF_SCRIPT_ABC_DEF_H_INCLUDED
#define VQSWF_SCRIPT_ABC_DEF_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"

#include <cstdint>

namespace vqswf
{

class stream;
class player;
class movie_definition_sub;
class as_object;
class as_function;

//! A trait of a class instance: a named slot, constant, method or accessor.
struct traits_info
{
	enum kind
	{
		SLOT = 0,
		METHOD = 1,
		GETTER = 2,
		SETTER = 3,
		CLASS = 4,
		FUNCTION = 5,
		CONST = 6
	};

	int m_name = 0;
	uint8_t m_kind = SLOT;
	//! For methods, getters and setters; -1 otherwise.
	int m_method = -1;
};

struct instance_info
{
	int m_name = 0;
	int m_super_name = 0;
	array<traits_info> m_trait;
};

struct multiname
{
	uint8_t m_kind = 0;
	int m_ns = 0;
	//! Index into the string pool; 0 when the kind names no string.
	int m_name = 0;
};

//! An ActionScript 3 byte-code block of a DoABC tag: its constant pools, its
//! methods and its class instances with their traits.
class abc_def : public ref_counted
{
public:
	explicit abc_def(player* owner);
	~abc_def() override;

	//! Reads the block; every count is checked against the bytes its tag has
	//! left, and reading stops at the first that cannot fit.
	void read(stream* in, movie_definition_sub* m);

	int get_string_count() const { return m_string.size(); }
	//! Null for an index beyond the pool.
	const vq_string* get_string(int index) const;
	int get_multiname_count() const { return m_multiname.size(); }
	const multiname* get_multiname(int index) const;
	int get_method_count() const { return m_method.size(); }
	as_object* get_method(int index) const;
	int get_instance_count() const { return m_instance.size(); }
	const instance_info* get_instance(int index) const;

	//! The constructor of the named class; null while nothing runs the block.
	as_function* get_class_constructor(const vq_string& class_name) const;

private:
	void read_block(stream* in, int end);
	bool read_traits(stream* in, array<traits_info>* traits, int end);

	weak_ptr<player> m_player;
	array<vq_string> m_string;
	array<multiname> m_multiname;
	array<smart_ptr<as_object> > m_method;
	array<instance_info> m_instance;
};

} // namespace vqswf

#endif
